/*
 * Runs a modal pick list over borrowed text lines. Execute marks the cursor row, waits for a key
 * through the soft-key bar, removes the mark and hands the key to _ProcessKey, which finds the
 * bound command for StdOps to carry out. The moves change the cursor, top line or column offset
 * and call _Paint when the shown lines have to change. Height and width come from the current
 * console window, so ReadSize has to run before moves and drawing depend on them.
 */
#include "console/ListBox.h"

#include <algorithm>
#include <climits>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/MessageBox.h"
#include "device/screen/GrphFunctions.h"
#include "values/JStrings.h"

namespace {

// The list-box key table every list starts with.
struct KeyBinding {
    short key;
    EditOpCode op;
};
constexpr KeyBinding kListKeys[] = {
    {KeyCode::Escape, eoExitCancel},
    {KeyCode::Enter, eoExitSelect},
    {MakeKeyCode(KeyNumber::PageUp), eoPageUp},
    {MakeKeyCode(KeyNumber::PageDown), eoPageDown},
    {MakeKeyCode(KeyNumber::End), eoTextEnd},
    {MakeKeyCode(KeyNumber::Home), eoTextStart},
    {MakeKeyCode(KeyNumber::Left), eoPageLeft},
    {MakeKeyCode(KeyNumber::Left, KeyModifier::Shift), eoLineStart},
    {MakeKeyCode(KeyNumber::Up), eoUp},
    {MakeKeyCode(KeyNumber::Right), eoPageRight},
    {MakeKeyCode(KeyNumber::Right, KeyModifier::Shift), eoLineEnd},
    {MakeKeyCode(KeyNumber::Down), eoDown},
};

MPoint ListBoxCell(int row, int col)
{
    MPoint p;
    p.v = int16_t(row);
    p.h = int16_t(col);
    return p;
}

}  // namespace

ListBox::ListBox(JStrings* lines, short numKeys, short rows) : HasTSoftKeys(numKeys, rows), lines_(lines)
{
    for (const KeyBinding& b : kListKeys)
        AddKey(b.key, b.op);
}

ListBox::~ListBox() = default;

std::string& ListBox::Target()
{
    static std::string target;
    return target;
}

int ListBox::Count() const
{
    return lines_ ? int(std::min<uint32_t>(lines_->Count(), uint32_t(INT_MAX))) : 0;
}

void ListBox::ReadSize()
{
    const AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    const MRect& w = console->WindowRect();
    height_ = std::max(0, w.bottom - w.top + 1);
    width_ = std::max(0, w.right - w.left + 1);
}

void ListBox::CursorToRow()
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    console->GotoXY(1, cursor_ - firstShown_ + 1);
}

// ---- running ---------------------------------------------------------------------

short ListBox::Execute(bool once)
{
    if (!drawn_)
        Paint();
    ReadSize();
    _Paint();
    short key = KeyCode::NoKey;
    for (;;) {
        // The mark is a toggle, so the same row must be toggled again after the wait; the cursor
        // and top line have to stay put in between.
        if (highlight_)
            StdOps(eoToggleLineMark);
        if (markCursor_)
            MarkCursor(markChar_);
        Special();
        // Taken after Special, so only a move made by the key counts for endOnMove_.
        const int before = cursor_;
        key = bar_.WaitForAnyKey(0, stopOnEvent_);
        if (highlight_)
            StdOps(eoToggleLineMark);
        if (markCursor_)
            MarkCursor(' ');
        // A wait without time-out gives no key only when no key can ever
        // come (no thread object): end the run as if escaped rather than
        // waiting again for ever.
        if (key == KeyCode::NoKey && !stopOnEvent_)
            key = KeyCode::Escape;
        // Folded before the lookup, so letter keys have to be bound in upper case.
        if (key >= 'a' && key <= 'z')
            key = short(key - 'a' + 'A');
        _ProcessKey(key);
        if ((endOnMove_ && cursor_ != before) || once || IsExitCode(lastOp_) ||
            (stopOnEvent_ && key == KeyCode::NoKey))
            break;
    }
    bar_.Blank();
    return key;
}

void ListBox::_ProcessKey(short& key)
{
    short hot = 0;
    // key is a reference: the replacement is what gets looked up and what Execute finally returns.
    if (HotKeyOf(key, &hot))
        key = hot;
    EditOpCode op = eoNone;
    if (BoundOp(key, &op)) {
        // StdOps gets the low byte alone, while lastOp_ keeps the whole command for the exit test
        // in Execute.
        StdOps(EditOpCode(op & 0xFF));
        lastOp_ = op;
    } else {
        // Clearing it keeps an earlier key's command from being taken for that of an unbound key.
        lastOp_ = 0;
    }
}

void ListBox::StdOps(EditOpCode op)
{
    switch (op) {
    case eoToggleLineMark: {
        const int row = cursor_ - firstShown_ + 1;
        AlphaManager* console = AlphaManager::Current();
        // An empty list (cursor -1) or a cursor off the shown rows has no
        // row to mark.
        if (console && cursor_ >= 0 && cursor_ < Count() && row >= 1 && row <= height_ && width_ > 0) {
            const MRect line = MakeMRect(1, short(row), short(width_), short(row));
            console->BlockAttribToggle(&line, 1);
        }
        break;
    }
    case eoUp: _UpArrow(); break;
    case eoDown: _DnArrow(); break;
    case eoPageLeft: _PageLeft(); break;
    case eoPageRight: _PageRight(); break;
    case eoPageUp: _PgUp(); break;
    case eoPageDown: _PgDn(); break;
    case eoTextStart: _Home(); break;
    case eoTextEnd: _End(); break;
    case eoLineStart: _HomeLine(); break;
    case eoLineEnd: _EndLine(); break;
    case eoFind: _Find(); break;
    case eoFindAgain: _FindAgain(); break;
    default:
        if (op >= 160 && op <= 167)
            _NodeAction(op);
        break;
    }
    CursorToRow();
}

// ---- moves ----------------------------------------------------------------------

void ListBox::_DnArrow()
{
    cursor_ = std::min(cursor_ + 1, Count() - 1);
    // Scrolls by one once the cursor passes the last row: height 10, top 0 and cursor 10 give row
    // 11, so the top becomes 1.
    if (cursor_ - firstShown_ + 1 > height_) {
        ++firstShown_;
        _Paint();
    }
}

void ListBox::_UpArrow()
{
    if (cursor_ > 0)
        --cursor_;
    if (cursor_ < firstShown_) {
        firstShown_ = cursor_;
        _Paint();
    }
}

void ListBox::_Home()
{
    cursor_ = 0;
    firstShown_ = 0;
    _Paint();
}

void ListBox::_End()
{
    const int n = Count();
    cursor_ = n > 0 ? n - 1 : 0;
    // Fills the window with the last lines: 25 lines and height 10 give cursor 24 and top 15; a
    // list that fits starts at 0.
    firstShown_ = height_ < n ? cursor_ - height_ + 1 : 0;
    _Paint();
}

void ListBox::_PgUp()
{
    cursor_ -= height_;
    firstShown_ -= height_;
    if (cursor_ < 0) {
        cursor_ = 0;
        firstShown_ = 0;
    } else if (firstShown_ < 0) {
        firstShown_ = 0;
    }
    _Paint();
}

void ListBox::_PgDn()
{
    const int n = Count();
    cursor_ += height_;
    firstShown_ += height_;
    // Overshooting falls back to the last page: with 25 lines, height 10, cursor 23 and top 20,
    // the cursor would be 33, so _End sets 24 and 15.
    if (firstShown_ >= n || cursor_ >= n)
        _End();
    else
        _Paint();
}

void ListBox::_HomeLine()
{
    offset_ = 0;
    _Paint();
}

void ListBox::_EndLine()
{
    if (cursor_ < 0 || cursor_ >= Count())
        return;
    const int length = int(std::min<size_t>(lines_->Strings(uint32_t(cursor_)).size(), size_t(INT_MAX)));
    // Leaves the tail in the left third of the window: length 100 and width 30 give offset 90, so
    // ten characters show. A shorter line keeps the offset as it is.
    if (length >= width_) {
        offset_ = length - width_ / 3;
        _Paint();
    }
}

void ListBox::_PageLeft()
{
    offset_ = std::max(0, offset_ - width_ / 2);
    _Paint();
}

void ListBox::_PageRight()
{
    // longest_ covers the rows last painted, not the whole list. With longest 100 and width 40 the
    // offset goes 20, 40, 60, 80 and stops there, as only 20 are left.
    if (longest_ - offset_ >= width_) {
        offset_ += width_ / 2;
        _Paint();
    }
}

void ListBox::_Find()
{
    StringDialog dialog;
    if (dialog.Execute("Enter target", Target()))
        _FindAgain();
}

void ListBox::_FindAgain()
{
    // Starting one line further lets a repeated search move on from its last hit; the cursor stays
    // put when nothing is found.
    const long found = lines_ ? lines_->FindIn(Target(), uint32_t(std::max(0, cursor_ + 1))) : -1;
    if (found >= 0) {
        cursor_ = int(found);
        _Paint();
    } else {
        ConsoleMessage("Target not found");
    }
}

void ListBox::_NodeAction(EditOpCode) {}

// ---- positions --------------------------------------------------------------------

void ListBox::StartingIndex(int i)
{
    const int n = Count();
    cursor_ = std::max(i, 0);
    // In an empty list n - 1 is -1, so this bound has to come after the lower one.
    if (cursor_ >= n)
        cursor_ = n - 1;
    if (firstShown_ < 0)
        firstShown_ = 0;
}

void ListBox::FirstShown(int i, bool paint)
{
    const int n = Count();
    firstShown_ = i;
    if (firstShown_ >= n)
        firstShown_ = n - 1;
    if (firstShown_ < 0)
        firstShown_ = 0;  // an empty list or a negative request shows from the top
    // Painting lets the cursor win: if its line is off the rows counted from the new top, _Paint
    // moves the top to it.
    if (paint)
        Paint();
}

// ---- drawing ------------------------------------------------------------------------

void ListBox::Paint()
{
    DrawFrame();
    ReadSize();
    if (const AlphaManager* console = AlphaManager::Current())
        bar_.AdjustForWindow(console->WindowRect().bottom);
    _Paint();
}

void ListBox::Erase()
{
    bar_.Blank();
    Restore();
}

void ListBox::_Paint()
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    // Brings an off-screen cursor into view by making its line the top row; a search hit and
    // StartingIndex rely on this to scroll.
    if (cursor_ - firstShown_ + 1 > height_ || cursor_ < firstShown_)
        firstShown_ = cursor_;
    if (firstShown_ < 0)
        firstShown_ = 0;  // the empty list's cursor -1 has no line to show
    const int n = Count();
    longest_ = 0;
    GrphBeginUpdate();
    for (int row = 1; row <= height_; ++row) {
        const int i = firstShown_ + row - 1;
        if (i >= 0 && i < n) {
            const std::string& text = lines_->Strings(uint32_t(i));
            _ShowLine(row, text);
            longest_ = std::max(longest_, int(std::min<size_t>(text.size(), size_t(INT_MAX))));
        } else {
            console->GotoXY(1, row);
            console->ClrEol();
        }
    }
    const int row = cursor_ - firstShown_ + 1;
    console->GotoXY(1, row >= 1 && row <= height_ ? row : 1);
    GrphEndUpdate(false);
}

void ListBox::_ShowLine(int row, const std::string& text)
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    console->SetAttr(deNormal);
    console->GotoXY(1, row);
    console->ClrEol();
    int col = 2;
    for (int k = 1; k <= width_ - 1; ++k) {
        // p walks the bytes while col walks the cells; a skipped byte uses up a position but no
        // cell, so such a row ends early.
        const size_t p = size_t(offset_) + size_t(k - 1);
        console->GotoXY(col, row);
        console->ClrEol();
        bool advance = true;
        const MPoint cell = ListBoxCell(row, col);
        if (p >= text.size()) {
            console->PutchNC(&cell, ' ');
        } else {
            const auto b = static_cast<unsigned char>(text[p]);
            if (b == 10) {
                advance = false;
            } else if (b >= 0x80 && b <= 0x83) {
                // With the setting off nothing is written and the cell stays as cleared, but col
                // still advances.
                if (attributeCodes_) {
                    console->SetAttr(static_cast<DispEnhance>(b - 0x80));
                    advance = false;
                }
            } else {
                console->PutchNC(&cell, char(b));
            }
        }
        if (advance)
            ++col;
    }
    console->SetAttr(deNormal);
}

void ListBox::MarkCursor(char c)
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    MPoint p;
    // Painting and StdOps both leave the console cursor in column 1, so during a run the character
    // lands in the mark column.
    console->WhereCursor(&p);
    console->PutchNC(&p, c);
}
