#pragma once

#include <string>

#include "console/MessageBox.h"
#include "editor/BaseEditor.h"

class IOPath;
class OSServices;
class SoftKeys;
class TSoftKeys;

// Shows the text of a path read-only in the console window, lets the user
// move through it, search it and run its soft keys, and gives the key that
// ended the view with the line under the cursor. In menu mode it is a pick
// menu: the cursor's row is highlighted and the soft keys offer CANCEL and
// SELECT. Accepts in-memory text paths and file paths (read or read-write).
//
// The caller sets the public fields before Execute; after it, the path's read
// position is at the chosen place (the start of the cursor's line with
// selectWholeLine, else the cursor), and selectedLine and selectedText hold
// the cursor's line number and the text from there to the end of the line.
class PathViewer : public BaseEditor {
public:
    // The OS the viewer runs under (BaseEditor); null when none.
    explicit PathViewer(OSServices* os = nullptr);
    ~PathViewer() override;

    // Fills the soft-key labels; their count (5).
    virtual int BuildSoftkeys(bool menu);
    // Runs the view; the final key (Escape or an exit key; SELECT counts as
    // Enter and CANCEL as Escape), 0 when the path is refused.
    virtual short Execute(IOPath* path, const char* title);

    // The cursor keys, then the soft keys; typing never changes the text.
    void Process(short key) override;
    // In-memory text paths and file paths opened for reading or both.
    bool Prep(IOPath* path) override;

    bool selectWholeLine = false;
    bool menuMode = false;
    BannerType bannerType = btNoBanner;
    const short* exitKeys = nullptr;  // 0-ended; not owned
    short selectedLine = 0;
    std::string selectedText;
    // The caller's bar; not owned. A text bar is fitted to the window; any
    // other (a graph's bar on its graphics port) is painted as it is.
    SoftKeys* softKeyBar = nullptr;
};

// A pick menu, in the current console window or in a window of its own.
class StdMenu : public PathViewer {
public:
    using PathViewer::PathViewer;
    short Execute(IOPath* path, const char* title) override;
    // Opens the (framed) window, runs the menu in it and gives the console
    // window back; the screen under the frame is not restored.
    virtual short Execute(WindInfo& window, IOPath* path, const char* title);
};

// A file viewer in the current console window less its top row, which shows
// the title, the position marker and the cursor offset; only Escape and the
// OK soft key end it.
class StdFileView : public PathViewer {
public:
    using PathViewer::PathViewer;
    short Execute(IOPath* path, const char* title) override;
};
