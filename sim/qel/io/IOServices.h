#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class IOPath;
class OSServices;

// What the file dialog of OPEN_FILE_ASK is given, and what it gives back.
struct FileDialogRequest {
    OSServices* os = nullptr;   // the OS the dialog runs under (its directory tree)
    unsigned char mode = 1;     // bits: 1 read, 2 write, 4 ask replace or append
    std::string dfcIn;          // write-side conversion of the file it opens
    std::string dfcOut;         // read-side conversion
    std::string title;
    std::string help;           // non-empty: the dialog offers a Help key
    std::string name;           // the initial name; the full name settled on, out
    std::string defaultExt;     // appended to a typed name that lacks it
    std::vector<std::pair<std::string, std::string>> filters;   // (name, pattern)
    std::vector<std::string> excludes;                          // patterns left out
};

// The services of other subsystems that the I/O keywords ask the user
// through. The subsystem that provides each one installs it; until then the
// keyword behaves as when the service fails: OPEN_FILE_ASK pushes 1 as for a
// cancelled dialog, and keyboard input reads nothing as for an escaped line.
struct IOServices {
    // The file dialog (StdFileDialog): runs it and gives the opened file
    // path (the caller owns it) or null when the user cancels; the request's
    // name then holds the full name settled on.
    std::function<IOPath*(FileDialogRequest& request)> fileDialog;
    // The one-line editor (StdLineEditor) through which ENTER, SENTER and
    // READLINE read the keyboard; without it nothing is read from there.
    std::function<bool(IOPath* line)> lineEditor;

    // The services installed for every program.
    static IOServices& Installed();
};
