/*
 * Runs a full-screen edit of an in-memory path as a loop over keys inside a loop over exit menus.
 * Execute borrows the console window, sets up the soft keys and gives keys to the inherited
 * Process until Escape or a wait without a key; with a menu, Exit then decides whether the key
 * loop starts again. The menu can update a file, store a new one or run the text. These steps
 * share the path's read position and the changed flag, so Exit rewinds the path on every round.
 */
#include "editor/StdEditor.h"

#include <memory>
#include <vector>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/MessageBox.h"
#include "console/SoftKeys.h"
#include "console/WindowContent.h"
#include "device/fs/HostFileSystem.h"
#include "program/RunQEL.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "io/StagedFile.h"

namespace {

// The console state the editor found, given back however the edit ends.
class ConsoleStateKeeper {
public:
    explicit ConsoleStateKeeper(AlphaManager& console) : console_(console) { console_.GetWindow(&state_); }
    ~ConsoleStateKeeper() { console_.PutWindow(&state_); }
    ConsoleStateKeeper(const ConsoleStateKeeper&) = delete;
    ConsoleStateKeeper& operator=(const ConsoleStateKeeper&) = delete;
    const WindowState& State() const { return state_; }

private:
    AlphaManager& console_;
    WindowState state_;
};

}  // namespace

StdEditor::StdEditor(OSServices* os) : PathEditor(os) {}

StdEditor::~StdEditor() = default;

int StdEditor::BuildSoftkeys()
{
    // With five labels to a level, entries 6 to 10 and 11 to 15 are the two block levels. Block
    // start and end appear in both, so a block can be marked from either.
    labels = {
        {"DelLn", eoDeleteLine},    {"ClrEnd", eoClearToEnd}, {"DelChar", eoDeleteChar}, {"CapLock", eoToggleCaps},
        {"AnyChar", eoAnyChar},     {"BlkSTRT", eoBlockStart}, {"BlkEND", eoBlockEnd},    {"BlkCPY", eoBlockCopy},
        {"BlkMVE", eoBlockMove},    {"BlkDEL", eoBlockDelete}, {"BlkSTRT", eoBlockStart}, {"BlkEND", eoBlockEnd},
        {"BlkSORT", eoBlockSort},   {"BlkWRIT", eoBlockWrite}, {"BlkREAD", eoBlockRead},  {"Print", eoPrintAll},
        {" JumpTo", eoJumpAsk},     {" Sort", eoSortAsk},      {" Find", eoFind},         {" ReFind", eoFindAgain},
    };
    return int(labels.size());
}

void StdEditor::Execute(IOPath* p, bool withMenu)
{
    if (!Prep(p))
        return;
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    TSoftKeys bar(BuildSoftkeys(), 1, true, false, false);
    // Declared after the bar and so destroyed before it: the console state is put back while the
    // bar still exists.
    ConsoleStateKeeper keeper(*console);
    LabelSoft(&bar, keeper.State().window.bottom);
    if (withMenu) {
        WindInfo window;
        window.rect = keeper.State().window;
        // The edit window starts one row lower than the window found, which leaves that top row
        // free: rows 1 to 8 become 2 to 8.
        window.rect.top = int16_t(window.rect.top + 1);
        OpenAlphaWindow(&window);
        LabelSoft(&bar, console->WindowRect().bottom);
    }
    Show();
    for (;;) {
        // Defined again on every round, because the exit menu may have changed fileName by storing
        // under a new name.
        if (withMenu)
            DefineBanner(BannerType(btCentredTitle | btPositionMark | btCursorOffset), fileName.c_str());
        for (;;) {
            const short key = bar.WaitForAnyKey(0, false);
            // A wait that ends without a key means that none can come.
            if (key == KeyCode::Escape || key == KeyCode::NoKey)
                break;
            Process(key);
        }
        if (!withMenu || !Exit())
            break;
    }
    // Exit leaves the read position away from the cursor, so the cursor's offset is written back
    // last.
    PathSetEmpty(path, cursorOffset, srStart, true);
}

bool StdEditor::Exit()
{
    for (;;) {
        // StoreAsNew copies from the read position and moves it, so every round of the menu starts
        // again at 0.
        PathSetEmpty(path, 0, srStart, true);
        std::vector<short> accepted = {'S', 'Q'};
        // Worked out anew each round: a file just created by "Store as new file" can be updated
        // from the next menu.
        const bool offerUpdate =
            !fileName.empty() && file_exists(fileName.c_str()) == 1 && file_IsProtected(fileName.c_str()) == 0;
        if (offerUpdate)
            accepted.push_back('U');
        unsigned long at = 0;
        const bool offerRun = path->Find(":fct", 0, at);
        if (offerRun)
            accepted.push_back('X');
        // ConMess receives a bare pointer without a length, so the list must end with 0.
        accepted.push_back(0);

        std::string text = "<esc> - Resume editing\n";
        if (offerUpdate)
            text += "U - Update file " + fileName + "\n";
        text += "S - Store as new file\nQ - Quit editor";
        if (offerRun)
            text += "\nX - eXecute";
        const short key = ConMess(text.c_str(), "Exit Menu", ltTopCentre, nullptr, ltNone, 1, accepted.data(), 0);

        switch (key) {
        case KeyCode::Escape:
            ProgEditOp(eoRepaint);
            return true;
        case 'Q': {
            if (!changed)
                return false;
            short yesNo[] = {'Y', 'N', 0};
            if (ConMess("Abandon changes?", "Y/N", ltBottomRight, nullptr, ltNone, 1, yesNo, 0) == 'N')
                continue;
            return false;
        }
        case 'U': {
            const std::string all = GetString(path, 0, PathGetFill(path));
            if (file_update(fileName.c_str(), all.data(), long(all.size())) == 1) {
                changed = false;
                continue;
            }
            // When the update fails, the user is asked for another file. The changed flag is
            // cleared only after a successful write, so Quit still asks about text that was not
            // stored.
            if (StoreAsNew(fileName, path))
                changed = false;
            continue;
        }
        case 'S':
            if (StoreAsNew(fileName, path))
                changed = false;
            continue;
        case 'X':
            ExecExternal(path);
            continue;
        default:
            // No key can come (the wait ended without one): quit.
            return false;
        }
    }
}

bool StdEditor::StoreAsNew(std::string& name, IOPath* p)
{
    const auto& choose = Prompts().chooseFile;
    std::string fileSpec = name;
    unsigned char openMode = 0;
    if (!choose || !choose(os_, "Store as", fileSpec, &openMode))
        return false;
    // The file is replaced by the whole new text, or left as it was.
    StagedFile file(fileSpec, openMode, "e");
    // Copies from the current read position onwards, so the caller must rewind the path to store
    // the whole text.
    PathToPath(p, &file);
    if (!file.Commit()) {
        ConsoleMessage(("Cannot write " + fileSpec).c_str());
        return false;
    }
    // The name changes only after the commit; a cancelled prompt or a failed write leaves the old
    // one in place.
    name = fileSpec;
    return true;
}

void StdEditor::ExecExternal(IOPath* p)
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    WindowCS saved;
    // The screen must be saved before the reset and the clear, or the blank screen would be what
    // comes back.
    saved.GetContent();
    console->ResetWindow();
    console->Clear();
    // The program is read from offset 0, so the position found is noted and set again afterwards.
    const unsigned long noted = PathGetEmpty(p);
    PathSetEmpty(p, 0, srStart, true);
    RunQEL(os_, p);
    PathSetEmpty(p, long(noted), srStart, true);
    saved.PutContent();
}
