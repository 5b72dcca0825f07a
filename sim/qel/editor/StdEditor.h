#pragma once

#include <string>

#include "editor/PathEditor.h"

class IOPath;
class OSServices;

// The full-screen text editor: edits the text of an in-memory text path in
// the console window with twenty soft keys in four levels, shows the file's
// name in a banner, and on Escape offers the exit menu (update the file,
// store the text as a new file, quit, run the text as a program). Every key
// but Escape is handled as in the path editor.
class StdEditor : public PathEditor {
public:
    // The OS (null when none) runs the text as a program.
    explicit StdEditor(OSServices* os);
    ~StdEditor() override;

    // Fills the twenty soft-key labels; their count.
    virtual int BuildSoftkeys();
    // The exit menu: true to go on editing, false to quit.
    virtual bool Exit();
    // Edits the path in place until Escape (without the menu) or until the
    // menu's Quit (with it). The path's read position is left at the cursor.
    virtual void Execute(IOPath* path, bool withMenu);

    // Asks for a file name (name offered first, the chosen one stored back)
    // and writes the text from the read position into that file, replacing
    // it or appending as the user answers; the file takes the new content
    // whole or not at all. True when stored.
    bool StoreAsNew(std::string& name, IOPath* path);
    // Runs the text as a program on a cleared screen and puts the screen back.
    void ExecExternal(IOPath* path);

    // The file the text belongs to: set by the caller, replaced by "Store as
    // new file", read back by the caller.
    std::string fileName;
};
