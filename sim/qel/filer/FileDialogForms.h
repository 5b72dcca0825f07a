#pragma once

#include "filer/StdFileDialog.h"

// The two ready-made forms of the file dialog for the system's own files,
// both opening files with the line-end conversion ("e") both ways. The
// caller sets the start file (and, if it likes, a help text), runs the
// dialog with its title and stores fileSpec again when a file was chosen.
// Each runs under the OS it is given (StdFileDialog).

// Read mode (mode 1): Enter opens the file under the cursor.
class ReadFileDialog : public StdFileDialog {
public:
    explicit ReadFileDialog(OSServices* os);
};

// Write mode. WriteFileDialog(true) (mode 2): an existing file asks
// "Overwrite, Append, or Cancel?". WriteFileDialog(false) (mode 6): an
// existing file asks "Replace it?", except the start file itself, which is
// replaced without a question.
class WriteFileDialog : public StdFileDialog {
public:
    WriteFileDialog(OSServices* os, bool appendOrReplace);
};
