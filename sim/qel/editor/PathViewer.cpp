/*
 * Runs a read-only view of a path as a loop that waits for a key on the soft-key bar, lets Process
 * act on it and stops at an exit key. Prep must accept the path first; afterwards the read
 * position, line number and line text tell the caller where the user stopped. A menu can, and the
 * file view does, run the same loop in a window of its own, with the caller's window put back at
 * the end.
 */
#include "editor/PathViewer.h"

#include <memory>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/KeyInput.h"
#include "console/SoftKeys.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "values/RuntimeError.h"

PathViewer::PathViewer(OSServices* os) : BaseEditor(true, os) {}

PathViewer::~PathViewer() = default;

bool PathViewer::Prep(IOPath* p)
{
    switch (PathGetType(p)) {
    case ptCharArray:
    case ptBuffer:
    case ptFileRead:
    case ptFileRW:
        // A null path ends in the same error as a wrong type, whatever type is reported for it.
        if (p) {
            path = p;
            return true;
        }
        break;
    default:
        break;
    }
    QELruntime_error(qeIllegalPathType, rtNotFatal);
    return false;
}

int PathViewer::BuildSoftkeys(bool menu)
{
    labels.clear();
    if (PathGetType(path) == ptFileRead)
        labels.push_back({" Print", eoPrintAll});
    else
        labels.push_back({" Sort", eoSortAsk});
    labels.push_back({" Find", eoFind});
    labels.push_back({" ReFind", eoFindAgain});
    if (menu) {
        labels.push_back({" CANCEL", eoExitCancel});
        labels.push_back({" SELECT", eoExitSelect});
    } else {
        labels.push_back({" JumpTo", eoJumpAsk});
        labels.push_back({" OK", eoExitCancel});
    }
    return int(labels.size());
}

void PathViewer::Process(short key)
{
    if (!arrow_keys(key))
        StdSoftExec(key);
    ErrorReport();
}

short PathViewer::Execute(IOPath* p, const char* title)
{
    if (!Prep(p))
        return 0;
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return 0;
    WindowState saved;
    console->GetWindow(&saved);
    std::unique_ptr<TSoftKeys> ownBar;
    SoftKeys* bar = softKeyBar;
    if (auto* textBar = dynamic_cast<TSoftKeys*>(bar)) {
        textBar->AdjustForWindow(saved.window.bottom);
    } else if (bar) {
        bar->Paint();
    } else {
        // Without a bar from the caller, one with the labels of the current mode is made for this
        // run only.
        ownBar = std::make_unique<TSoftKeys>(BuildSoftkeys(menuMode), 1, true, false, false);
        bar = ownBar.get();
        LabelSoft(ownBar.get(), saved.window.bottom);
    }
    Show();
    if (menuMode)
        blockAttr = short(blockAttr ^ 2);
    if (title)
        DefineBanner(bannerType, title);

    short key;
    for (;;) {
        // The row mark is switched on for the wait and off again before the key acts, so a cursor
        // move leaves no highlight on the old row.
        if (menuMode)
            ProgEditOp(eoToggleLineMark);
        key = bar->WaitForAnyKey(0, false);
        if (menuMode)
            ProgEditOp(eoToggleLineMark);
        if (key == KeyCode::NoKey) {
            key = KeyCode::Escape;  // no key can come
            break;
        }
        // Only the command this key performed may turn it into an exit.
        lastOp = eoNone;
        Process(key);
        // SELECT becomes Enter and so ends the view only if exitKeys holds Enter; CANCEL and OK
        // become Escape, which always ends it.
        if (lastOp == eoExitSelect)
            key = KeyCode::Enter;
        else if (lastOp == eoExitCancel)
            key = KeyCode::Escape;
        if (key == KeyCode::Escape || (exitKeys && FindKey(key, exitKeys)))
            break;
    }
    if (selectWholeLine)
        ProgEditOp(eoLineStart);
    ownBar.reset();

    PathSetEmpty(path, cursorOffset, srStart, true);
    selectedLine = short(TextRow());
    // Scanning the line can move the read position, so it is noted here and put back for the
    // caller.
    const unsigned long noted = PathGetEmpty(path);
    if (!selectWholeLine)
        ProgEditOp(eoLineStart);
    selectedText.clear();
    PathScanStringEOL(path, selectedText);
    PathSetEmpty(path, long(noted), srStart, true);
    console->PutWindow(&saved);
    return key;
}

// The overload with a window would hide the inherited Execute in this class, so the short form is
// given again; menuMode is left to the caller.
short StdMenu::Execute(IOPath* p, const char* title)
{
    return PathViewer::Execute(p, title);
}

short StdMenu::Execute(WindInfo& window, IOPath* p, const char* title)
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return 0;
    WindowState saved;
    console->GetWindow(&saved);
    // Keeps the rectangle the caller asked for, so that the same WindInfo can open the window
    // again whatever opening does to it.
    const MRect asked = window.rect;
    OpenAlphaWindow(&window);
    window.rect = asked;
    const short key = PathViewer::Execute(p, title);
    console->PutWindow(&saved);
    return key;
}

short StdFileView::Execute(IOPath* p, const char* title)
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return 0;
    // Drops any list the caller set, so Enter cannot end the view.
    exitKeys = nullptr;
    bannerType = BannerType(btCentredTitle | btPositionMark | btCursorOffset);
    WindowState saved;
    console->GetWindow(&saved);
    WindInfo window;
    window.rect = saved.window;
    // Leaves the top row to the banner: a window starting at row 1 shows text from row 2.
    window.rect.top = int16_t(window.rect.top + 1);
    OpenAlphaWindow(&window);
    const short key = PathViewer::Execute(p, title);
    console->PutWindow(&saved);
    return key;
}
