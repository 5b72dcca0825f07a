#pragma once

class IOPath;

// The one-line editor: lets the user edit one line of text in the given
// path (ENTER, SENTER and READLINE from the keyboard pass an empty buffer
// path and true). Execute gives true when the line is accepted and false
// when the user escapes; the accepted text is in the path, ready to be read
// from its start.
//
// The editor subsystem defines it. The I/O keywords reach it through a
// LineEditor function (io/FormatIn.h), for example
//     [](IOPath* line) { StdLineEditor editor; return editor.Execute(line, true); }
class StdLineEditor {
public:
    StdLineEditor();
    ~StdLineEditor();
    StdLineEditor(const StdLineEditor&) = delete;
    StdLineEditor& operator=(const StdLineEditor&) = delete;

    bool Execute(IOPath* path, bool fresh);
};
