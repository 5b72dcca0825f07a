#pragma once

#include <string>
#include <vector>

#include "console/ListBox.h"
#include "console/MessageBox.h"
#include "console/WindowContent.h"
#include "values/JStrings.h"

class DirectoryList;
class OSServices;
struct DirAuxInfo;

// The dialog that picks a folder of the device file system from the OS's
// directory tree, shown as an indented tree with connector lines or as a
// list of full paths; folders open and close, and the user can make, rename
// and remove folders, empty a trash folder and eject the flash card while it
// is open. The file dialog's Dir key and the filer use it.
//
// The lines are rebuilt from the tree after every action. Each view line is
// a marker (31 for an open folder or one without subfolders, 16 for a closed
// one with subfolders) and the text, and carries as its tag the tree line it
// shows. Whether a folder is open lives in the tree, so it lasts across runs
// until the tree is scanned again. Language thread only.
class DirectoryDialog : public ListBox {
public:
    // target: the folder to start from, and the folder picked. A null title
    // gives "Select a Directory". The tree shown is the OS's (null: none).
    DirectoryDialog(OSServices* os, std::string& target, const char* title);
    ~DirectoryDialog() override;

    // 1 when a folder was picked and written into the target, 0 when the
    // user left with Escape (the target unchanged). The window runs from the
    // dialog's left and top (1, 1 unless set) to the display's right edge
    // and the row above the soft keys.
    short Execute() override;
    short Execute(bool once) override;

    // A folder that may not be picked (the filer's copy or move source).
    void Source(const std::string& folder) { source = folder; }

    // The record of tree line i; null out of range.
    DirAuxInfo* TreeInfo(int i) const;
    // Opens line i and all its ancestors.
    void _OpenToTarget(int i);
    // The view lines of the tree lines whose folders are shown (closed
    // folders hide their subtrees), each marker and text i of lines; the
    // view row of tree line index, 0 when it is hidden.
    int _BuildView(JStrings& view, JStrings& lines, int index);
    // One text per tree line: the volumes and the root as full paths, every
    // deeper folder as connector columns and its last component.
    void TreeView(JStrings& lines);
    int _TreeViewEntry(int i, JStrings& lines);
    // For the first child i of a folder: the end of that folder's subtree,
    // and its children after i.
    int _FindSiblings(int i, std::vector<int>& siblings);

    // The folder actions; the first two change path to the new folder.
    bool add_path(std::string& path);
    bool rename_path(std::string& path);
    // True when something was removed (a folder, the trash's content, the
    // flash card).
    bool remove_path(const std::string& path);

    // A framed window over rows 1 to 4 for the questions of an action.
    void MakeAuxWindow(const char* title);
    void DumpAuxWindow();

    // Takes the first component off an absolute path and gives it; any other
    // path is given whole and left as it is.
    static std::string Next(std::string& path);

private:
    DirectoryList* Tree() const;

    OSServices* os_;
    std::string& target;
    WindowCS auxContent;
    WindInfo auxWindow;
    std::string title;
    std::string source;
    JStrings view_;
    bool treeView_ = true;
};
