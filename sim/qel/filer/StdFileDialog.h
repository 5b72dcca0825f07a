#pragma once

#include <memory>
#include <string>

#include "filer/FileListViewer.h"

class FileNameEditor;
class IOPath;
class OSServices;
class TSoftKeys;

// The dialog through which the system asks the user for a file to read or
// to write. It fills the console: the current directory on row 1, in write
// mode a name line under it ("File:"), the current filter when there are
// named filters, and a framed list of the directory's files with soft keys
// to change directory, cycle the filters, change the list's format, sort,
// show the help text, cancel and select.
//
// Mode bits as the file path takes them: 1 read, 2 write, 4 replace (a
// write without it appends). Without bit 2 the dialog picks an existing file
// from the list (read mode); with it the user types or picks a name, which
// gets the default extension; an existing file then asks "Overwrite,
// Append, or Cancel?" or, with bit 4, "Replace it?" (not when it is the start
// file itself), and a protected one is refused.
//
// A dialog may run several times: it keeps its filters, format and sort
// order, and starts each run from fileSpec, which every run leaves holding
// the full path it last built (also after a cancel). A run leaves the
// current directory, the console contents and the console state as they
// were, however it ends. No run-time error is raised. Language thread only.
//
// The folders it changes to are picked from the directory tree of the OS it
// runs under (null: none).
class StdFileDialog {
public:
    StdFileDialog(OSServices* os, unsigned char mode, const std::string& writeConversion,
                  const std::string& readConversion);
    ~StdFileDialog();
    StdFileDialog(const StdFileDialog&) = delete;
    StdFileDialog& operator=(const StdFileDialog&) = delete;

    // A named filter the user can cycle through; the first one added is
    // current.
    void AddFilter(const std::string& name, const std::string& pattern);
    // Files matching the pattern are left out of every list.
    void AddExcludeFilter(const std::string& pattern);

    // Runs the dialog and opens the file chosen with the conversion strings;
    // null when the user cancels or a read-mode open fails.
    std::unique_ptr<IOPath> Execute(const std::string& title);
    // Runs the dialog the same way but opens nothing, for a caller that
    // writes the file itself: true when a file was chosen (fileSpec names
    // it), openMode then holding the mode the user settled on (bit 4
    // replace, else append).
    bool Choose(const std::string& title, unsigned char* openMode);

    // Set by the caller before a run; fileSpec is read back after it.
    std::string helpText;
    std::string fileSpec;
    std::string defaultExtension;

    // How an existing file is tested for protection (file_IsProtected, which
    // never reports one in the simulator); tests put their own test here.
    static short (*protectionTest)(const char* path);

private:
    struct Outcome {
        std::unique_ptr<IOPath> path;
        bool chosen = false;
        unsigned char openMode = 0;
    };
    Outcome Run(const std::string& title, bool open);

    void AddViewerSoftKeys();
    void ShowCurrentDirectory();
    void ShowCurrentFilter();
    short FilterRow() const;
    void SetEntryWindow();
    short ReadOnlyAction();
    short ReadWriteAction(std::string& name);
    void BuildSoftkeys(TSoftKeys& bar);
    void DropDown(FileNameEditor& editor);
    bool PickDir();
    void SortFiles();
    bool FinalCheck(const std::string& name, unsigned char* openMode, bool changed);

    OSServices* os_;
    unsigned char mode;
    std::string writeConversion;
    std::string readConversion;
    bool readOnly;
    FileListViewer viewer;
};
