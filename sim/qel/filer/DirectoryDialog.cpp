/*
 * Runs a modal loop in which each turn brings the tree up to date, finds the selected path in it,
 * builds the visible rows and lets the list box wait for a key. What carries over between turns is
 * a path, since a rescan can renumber the tree's lines. Folder actions mark the tree stale, so the
 * next turn scans again before anything is drawn. The connector columns are put together
 * separately, by recursion over parent lines and subtree sizes.
 */
#include "filer/DirectoryDialog.h"

#include <algorithm>

#include "console/AlphaManager.h"
#include "console/Frames.h"
#include "console/KeyCodes.h"
#include "console/SoftKeys.h"
#include "console/TextDialogs.h"
#include "device/screen/DisplayFunctions.h"
#include "device/fs/HostFileSystem.h"
#include "device/QelThread.h"
#include "filer/DirectoryList.h"
#include "filer/TrashTool.h"

namespace {

constexpr char kOpenMark = 31;    // drawn as a down-pointing triangle
constexpr char kClosedMark = 16;  // drawn as a right-pointing triangle
// Every connector is two columns wide, like the two spaces used below a last child, so names of
// one depth line up.
constexpr const char* kTee = " \xC3";
constexpr const char* kCorner = " \xC0";
constexpr const char* kBar = " \xB3";

int Slashes(const std::string& path)
{
    return int(std::count(path.begin(), path.end(), '/'));
}

std::string LastComponent(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void MarkTreeStale(DirectoryList* tree)
{
    if (tree)
        tree->MarkNotReady();
}

}  // namespace

// The target is held by reference, so the caller's string must outlive the dialog.
DirectoryDialog::DirectoryDialog(OSServices* os, std::string& t, const char* frameTitle)
    : ListBox(&view_, 10, 1), os_(os), target(t), title(frameTitle ? frameTitle : "Select a Directory")
{
    // Folders the PC link makes while the dialog waits show up at once.
    StopOnEvent(true);
}

DirectoryDialog::~DirectoryDialog() = default;

DirectoryList* DirectoryDialog::Tree() const
{
    return FilerDirList(os_);
}

short DirectoryDialog::Execute(bool)
{
    return Execute();
}

short DirectoryDialog::Execute()
{
    // Without a tree or a console there is nothing to show, and the result is the same 0 as for
    // Escape.
    DirectoryList* tree = Tree();
    if (!tree || !AlphaManager::Current())
        return 0;
    treeView_ = true;
    Border(FrameInfo(btDouble, ltTopCentre, title.c_str()));
    Window(left_, top_, lcd_width(), short(lcd_height() - 1));
    const char openClose[] = {' ', ' ', kOpenMark, '/', kClosedMark, 0};
    // The letters given here come back as keys and must match the cases of the switch below.
    AddSoftKey(1, openClose, eoExitSelect, 'O');
    AddSoftKey(2, " Add", eoExitSelect, 'A');
    AddSoftKey(3, " Purge", eoExitSelect, 'P');
    AddSoftKey(4, " CANCEL", eoExitCancel, KeyCode::Escape);
    AddSoftKey(5, " SELECT", eoExitSelect, KeyCode::Enter);
    AddSoftKey(6, " Find", eoFind, 'F');
    AddSoftKey(7, "fnd Nxt", eoFindAgain, 'N');
    AddSoftKey(8, " Currnt", eoExitSelect, 'C');
    AddSoftKey(9, " View", eoExitSelect, 'V');
    AddSoftKey(10, " Rename", eoExitSelect, 'R');
    Paint();

    // Work goes on in a copy; the caller's string is written only when Enter accepts a folder.
    std::string selection = target;
    for (;;) {
        tree->Scan();
        const long found = tree->Lines().Find(selection, 0);
        const int line = found < 0 ? 0 : int(found);
        // Only the ancestors are opened, so the selected folder keeps its own open or closed
        // state. For the root the parent is -1, which has no record, and nothing happens.
        if (const DirAuxInfo* info = TreeInfo(line))
            _OpenToTarget(info->parent);
        JStrings texts;
        if (treeView_)
            TreeView(texts);
        else
            texts = tree->Lines();
        StartingIndex(_BuildView(view_, texts, line));

        short key = ListBox::Execute(false);
        // Lower-case letters are folded so that the switch needs one case per command.
        if (key >= 'a' && key <= 'z')
            key = short(key - 'a' + 'A');
        // Without a thread object no key can ever come: leave as escaped
        // rather than rebuilding for ever.
        if (key == KeyCode::NoKey && !TheQELThread)
            key = KeyCode::Escape;
        if (key == KeyCode::Escape) {
            Erase();
            return 0;
        }
        // The cursor counts view rows, which skip hidden folders; the row's tag leads back to the
        // tree line.
        const int shown = CursorIndex() >= 0 ? int(view_.GetIntValue(uint32_t(CursorIndex()))) : 0;
        selection = tree->Entry(shown);
        switch (key) {
        case 'O':
            if (DirAuxInfo* info = TreeInfo(shown)) {
                info->open = !info->open;
                // A folder opened on the last visible row would have its children below the
                // window, so its row is made the first one shown.
                if (info->open && CursorIndex() == LastShown())
                    FirstShown(CursorIndex(), false);
            }
            break;
        case 'A':
            add_path(selection);
            break;
        case 'P': {
            MakeAuxWindow("Remove Directory");
            const bool wasCurrent = selection == file_getcwd();
            const std::string above = tree->Entry(shown - 1);
            if (remove_path(selection)) {
                selection = above;
                // The current folder must not stay on a path that has just been removed.
                if (wasCurrent)
                    file_chdir(selection.c_str());
            }
            DumpAuxWindow();
            break;
        }
        case 'R':
            rename_path(selection);
            break;
        case 'V':
            treeView_ = !treeView_;
            break;
        // Goes back to the folder the dialog was started with, as the target has not been written
        // yet.
        case 'C':
            selection = target;
            break;
        case KeyCode::Enter:
            if (source.empty() || source != selection) {
                target = selection;
                Erase();
                return 1;
            }
            ConsoleMessage("The Destination cannot also be the source.");
            break;
        default:
            break;  // key 0 after the OS served events: the next turn rebuilds
        }
    }
}

// ---- the tree and its view -------------------------------------------------------------

DirAuxInfo* DirectoryDialog::TreeInfo(int i) const
{
    DirectoryList* tree = Tree();
    return tree ? tree->Info(i) : nullptr;
}

void DirectoryDialog::_OpenToTarget(int i)
{
    // Parents come before their children, so the walk ends at the root.
    while (DirAuxInfo* info = TreeInfo(i)) {
        info->open = true;
        // A parent line that is not smaller than its child would keep the walk from ending, so it
        // stops here.
        if (info->parent >= i)
            break;
        i = info->parent;
    }
}

int DirectoryDialog::_BuildView(JStrings& view, JStrings& lines, int index)
{
    view.Clear();
    int row = 0;
    for (int i = 0; i < int(lines.Count()); ++i) {
        const DirAuxInfo* info = TreeInfo(i);
        if (!info)
            break;
        // A folder without children gets the open mark, as there is nothing to unfold.
        const char marker = info->open || info->childCount == 0 ? kOpenMark : kClosedMark;
        view.AddObject(std::string(1, marker) + lines.Strings(uint32_t(i)), nullptr, i);
        if (i == index)
            row = int(view.Count()) - 1;
        if (!info->open)
            i += std::max(0, info->descendants);
    }
    return row;
}

void DirectoryDialog::TreeView(JStrings& lines)
{
    DirectoryList* tree = Tree();
    lines.Clear();
    if (!tree)
        return;
    const int count = tree->Count();
    // All rows must exist, still empty, before the columns are added, because one call appends to
    // many rows.
    for (int i = 0; i < count; ++i)
        lines.AddObject("", tree->Lines().GetJObject(uint32_t(i)), 0);
    int j = 0;
    while (j < count) {
        const std::string path = tree->Entry(j);
        // "/" and "/User" have one slash and keep their full path; "/User/Data" has two and starts
        // a branch.
        if (Slashes(path) < 2) {
            lines.Strings(uint32_t(j)) = path;
            ++j;
        } else {
            // The call fills in the whole subtree of the folder's parent and returns its end, so
            // no row gets its columns twice.
            j = std::max(j + 1, _TreeViewEntry(j, lines));
        }
    }
}

int DirectoryDialog::_TreeViewEntry(int i, JStrings& lines)
{
    DirectoryList* tree = Tree();
    const std::string path = tree->Entry(i);
    const int depth = Slashes(path);
    std::vector<int> siblings;
    const int end = std::min(_FindSiblings(i, siblings), tree->Count());

    lines.Strings(uint32_t(i)) += (siblings.empty() ? kCorner : kTee) + LastComponent(path);
    for (int k = i + 1; k < end; ++k) {
        std::string& text = lines.Strings(uint32_t(k));
        if (siblings.empty()) {
            // Below the last sibling no line runs on, so blanks keep the column's width.
            text += "  ";
        } else if (k == siblings.front()) {
            siblings.erase(siblings.begin());
            text += (siblings.empty() ? kCorner : kTee) + LastComponent(tree->Entry(k));
        } else {
            text += kBar;
        }
    }
    // This pass must come after the one above, because text is only appended: outer columns have
    // to be in place before inner ones.
    for (int k = i + 1; k < end;) {
        if (Slashes(tree->Entry(k)) > depth)
            k = std::max(k + 1, _TreeViewEntry(k, lines));
        else
            ++k;
    }
    return end;
}

int DirectoryDialog::_FindSiblings(int i, std::vector<int>& siblings)
{
    siblings.clear();
    const DirAuxInfo* first = TreeInfo(i);
    const DirAuxInfo* parent = first ? TreeInfo(first->parent) : nullptr;
    if (!parent)
        return i + 1;
    const int end = first->parent + parent->descendants + 1;
    for (int k = i + 1; k < end; ++k) {
        const DirAuxInfo* info = TreeInfo(k);
        // Deeper folders lie in the same range but name another parent line.
        if (info && info->parent == first->parent)
            siblings.push_back(k);
    }
    return end;
}

// ---- folder actions -----------------------------------------------------------------------

bool DirectoryDialog::add_path(std::string& path)
{
    // The prompt starts with the selected folder and a slash, so the user only adds the new name.
    std::string edited = path + "/";
    StringDialog prompt;
    if (prompt.Execute("Make New Directory", edited) != 1)
        return false;
    if (file_makedir(edited.c_str()) != 0) {
        ConsoleMessage("Cannot add this path");
        return false;
    }
    // The caller's selection becomes the new path, which the next scan can then find.
    path = edited;
    MarkTreeStale(Tree());
    return true;
}

bool DirectoryDialog::rename_path(std::string& path)
{
    std::string edited = path;
    StringDialog prompt;
    if (prompt.Execute("Rename Directory", edited) != 1)
        return false;
    if (file_rename(path.c_str(), edited.c_str()) != 0) {
        ConsoleMessage("Cannot rename this path");
        return false;
    }
    path = edited;
    MarkTreeStale(Tree());
    return true;
}

bool DirectoryDialog::remove_path(const std::string& path)
{
    // Trash and flash card are tested first because they are emptied or ejected, not deleted as
    // folders.
    if (TrashTool::IsTrash(path, nullptr)) {
        TrashTool trash(os_);
        return trash.WantToEmpty(path);
    }
    if (DirectoryList::IsFlash(path))
        return DirectoryList::AskUnmountFlash();
    if (AlphaManager* console = AlphaManager::Current()) {
        console->GotoXY(1, 1);
        console->ClrEol();
    }
    PrintOnDisplay("Remove " + path + " ? (Y/N)");
    if (yes_no_soft() != 'Y')
        return false;
    short result = file_killdir(path.c_str(), 0);
    // Result 2 means the folder has contents; only a second Y repeats the call with the flag that
    // removes them too.
    if (result == 2) {
        PrintOnDisplay("\rDir not empty. Remove anyway ? (Y/N)");
        if (yes_no_soft() == 'Y')
            result = file_killdir(path.c_str(), 1);
    }
    if (result == 0) {
        MarkTreeStale(Tree());
        return true;
    }
    ConsoleMessage("Cannot remove this path");
    return false;
}

void DirectoryDialog::MakeAuxWindow(const char* frameTitle)
{
    // The screen below must be saved before the window is drawn over it, as DumpAuxWindow puts
    // back just this content.
    auxContent.GetContent(1, 1, lcd_width(), 4);
    SetMRect(&auxWindow.rect, 1, 1, lcd_width(), 4);
    auxWindow.frame = FrameInfo(btDouble, ltTopCentre, frameTitle);
    OpenAlphaWindow(&auxWindow);
    if (AlphaManager* console = AlphaManager::Current())
        console->Clear();
}

void DirectoryDialog::DumpAuxWindow()
{
    auxContent.PutContent();
}

// "/User/Data" gives "User" and leaves "/Data"; a further call gives "Data" and leaves an empty
// string.
std::string DirectoryDialog::Next(std::string& path)
{
    if (path.empty() || path[0] != '/')
        return path;
    const size_t slash = path.find('/', 1);
    if (slash == std::string::npos) {
        std::string first = path.substr(1);
        path.clear();
        return first;
    }
    std::string first = path.substr(1, slash - 1);
    path.erase(0, slash);
    return first;
}
