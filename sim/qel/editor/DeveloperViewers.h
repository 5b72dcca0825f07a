#pragma once

#include <functional>
#include <string>
#include <vector>

class IOPath;
class OSServices;
class QelApp;
struct WindInfo;

// The developer tools' viewers, over the editor's pick menu and file viewer.
// Language thread only.

// The error viewer: the error text of a failed build as a pick menu, from
// which soft key 1 (View) opens the source file at the error, soft key 3
// (Debug, only with a program) browses the program's symbols, and soft key 5
// or Escape leave; the console window is then the whole display, cleared.
void ViewErrors(OSServices* os, IOPath* errors, QelApp* app);
// Reads, from the path's read position on, through the next "Module: "
// (any case), then the source file's name (in double quotes) and the byte
// position; false when any of the three is missing.
bool ReadErrorSource(IOPath* errors, std::string& file, unsigned long& position);
// The symbol browser on the program, shown with its OS's views.
void ExecDebug(QelApp* app);

// What the viewers show their lists and files with: one set among the OS's
// services (a standard set without an OS). By default the editor's pick menu
// (StdMenu) and no file viewer, which the OS installs (DoStdFileView); while
// the pick menu is missing, the viewers show nothing.
struct ToolViews {
    ToolViews();

    // A pick menu in select mode: opens the window with its frame and labels,
    // lists the path's text and gives the key that ended it, Escape or one of
    // the 0-ended exit keys; afterwards the path's read position is at the
    // start of the highlighted line. softKeys, when not empty, are the labels
    // of f1 to f5 to show in place of the menu's own.
    std::function<short(WindInfo& window, IOPath* text, const short* exitKeys,
                        const std::vector<std::string>& softKeys)>
        pickMenu;
    // The file viewer: the device file, read-only, from the byte position.
    std::function<void(const std::string& file, unsigned long position)> fileView;
};

// ---- keywords ----------------------------------------------------------------
void ExecDebugWord(QelApp& app);  // DEBUG
void ExecDebugV(QelApp& app);     // DEBUGV ( errors -- )
