/*
 * Turns a stream of bytes into cells on the text screen, inside a movable window. Cursor and cell
 * arguments are window-relative and start at 1; the offsets set by Window are added just before a
 * display call. Putch places a character or obeys a control byte, cursor changes go through
 * GotoXY, which clamps them, and DisplayLineFeed scrolls with MoveRect and ClrEol. A file-wide
 * pointer holds the current console.
 */
#include "console/AlphaManager.h"

#include <vector>

#include "device/screen/DisplayFunctions.h"

namespace {

AlphaManager* currentConsole = nullptr;

MPoint Point(int row, int col)
{
    MPoint p;
    p.v = int16_t(row);
    p.h = int16_t(col);
    return p;
}

}  // namespace

AlphaManager::AlphaManager(OSServices* os) : os_(os)
{
    // home_ comes first because ResetWindow ends by moving the cursor there.
    home_ = Point(1, 1);
    ResetWindow();
    lcd_set_attrib(deNormal);
    lcd_setcursortype(ctUnderline);
    currentConsole = this;
}

AlphaManager::~AlphaManager()
{
    // A newer console may have taken over; destroying an older one must not unset it.
    if (currentConsole == this)
        currentConsole = nullptr;
}

AlphaManager* AlphaManager::Current()
{
    return currentConsole;
}

OSServices* AlphaManager::CurrentOS()
{
    return currentConsole ? currentConsole->os_ : nullptr;
}

MPoint AlphaManager::SizeLimit() const
{
    return Point(height_, width_);
}

void AlphaManager::Putch(short c)
{
    const uint8_t b = static_cast<uint8_t>(c & 0xFF);
    switch (b) {
    case 0x80:
    case 0x81:
    case 0x82:
    case 0x83:
        SetAttr(static_cast<DispEnhance>(b - 0x80));
        break;
    case 8:
        // GotoXY clamps the result, so a backspace in column 1 stays there; no cell is erased.
        cursor_.h = int16_t(cursor_.h - 1);
        GotoXY(&cursor_);
        break;
    case 10:
        DisplayLineFeed();
        GotoXY(&cursor_);
        break;
    case 12:
        Clear();
        break;
    case 13:
        cursor_.h = home_.h;
        GotoXY(&cursor_);
        break;
    default: {
        MPoint cell = cursor_;
        AbsolutePoint(&cell);
        lcd_putch_xy(&cell, b);
        // Tested before the cursor advances: at width 80 a character in column 80 is drawn, the
        // column becomes 81, and the line feed at once replaces it with column 1. Filling the
        // bottom-right cell therefore scrolls the window, unless scrolling is locked.
        const bool atRightEdge = cursor_.h >= width_;
        cursor_.h = int16_t(cursor_.h + 1);
        if (atRightEdge)
            DisplayLineFeed();
        GotoXY(&cursor_);
        break;
    }
    }
    if (tap_)
        tap_(b);
}

void AlphaManager::DisplayLineFeed()
{
    if (cursor_.v < height_) {
        cursor_ = Point(cursor_.v + 1, home_.h);
    } else if (scroll_) {
        // Rows 2 to the bottom move up one. In a one-row window MoveRect clamps this to row 1
        // itself, which ClrEol then blanks.
        const MRect below = MakeMRect(1, 2, width_, height_);
        MoveRect(&below, &home_);
        // ClrEol clears from the cursor, so the cursor must be on the bottom row first.
        cursor_ = Point(height_, home_.h);
        ClrEol();
    } else {
        cursor_ = home_;
    }
}

bool AlphaManager::GotoXY(const MPoint* p)
{
    cursor_.v = int16_t(ClampCoordinate(p->v, 1, height_));
    cursor_.h = int16_t(ClampCoordinate(p->h, 1, width_));
    MPoint cell = cursor_;
    AbsolutePoint(&cell);
    return lcd_cursor_xy(&cell);
}

bool AlphaManager::GotoXY(int x, int y)
{
    const MPoint p = Point(y, x);
    return GotoXY(&p);
}

void AlphaManager::WhereCursor(MPoint* out) const
{
    *out = cursor_;
}

void AlphaManager::WhereCursorAbs(CursType& type, int& col, int& row) const
{
    type = cursorType_;
    col = cursor_.h + colOffset_;
    row = cursor_.v + rowOffset_;
}

bool AlphaManager::Window(const MRect* r)
{
    window_ = *r;
    // Columns 11 to 50 give width 40 and offset 10, so relative column 1 lands on absolute column
    // 11.
    width_ = short(r->right - r->left + 1);
    height_ = short(r->bottom - r->top + 1);
    colOffset_ = short(r->left - 1);
    rowOffset_ = short(r->top - 1);
    return GotoXY(&home_);
}

void AlphaManager::ResetWindow()
{
    const MRect whole = MakeMRect(1, 1, lcd_width(), lcd_height());
    Window(&whole);
}

void AlphaManager::Clear()
{
    lcd_block_clear(&window_);
    GotoXY(&home_);
}

void AlphaManager::ClrEol()
{
    MRect rest = MakeMRect(cursor_.h, cursor_.v, width_, cursor_.v);
    AbsoluteRect(&rest);
    lcd_block_clear(&rest);
}

void AlphaManager::SetAttr(DispEnhance a)
{
    attribute_ = a;
    lcd_set_attrib(a);
}

AlphaManager& AlphaManager::Cursor(CursType t)
{
    lcd_setcursortype(t);
    cursorType_ = t;
    return *this;
}

void AlphaManager::ScrollLock(short on)
{
    scroll_ = (on == 0);
}

CursType AlphaManager::GetWindow(WindowState* out) const
{
    out->window = window_;
    out->cursor = cursor_;
    out->attribute = attribute_;
    out->cursorType = cursorType_;
    return cursorType_;
}

void AlphaManager::PutWindow(const WindowState* s)
{
    const WindowState state = *s;  // s may point into this console's own use
    // Window homes the cursor, so the saved position can only be put back after it, clamped to the
    // restored size.
    Window(&state.window);
    GotoXY(&state.cursor);
    SetAttr(static_cast<DispEnhance>(state.attribute));
    Cursor(static_cast<CursType>(state.cursorType));
}

void AlphaManager::PutchNC(const MPoint* p, char c)
{
    MPoint cell = *p;
    AbsolutePoint(&cell);
    lcd_putch_xy(&cell, static_cast<uint8_t>(c));
}

void AlphaManager::GetchNC(const MPoint* p, unsigned char& c) const
{
    MPoint cell = *p;
    AbsolutePoint(&cell);
    const MRect one = MakeMRect(cell.h, cell.v, cell.h, cell.v);
    uint8_t byte = 0;
    lcd_gettext(&one, &byte, 1);
    c = byte;
}

bool AlphaManager::MoveRect(const MRect* r, const MPoint* to)
{
    MRect block = *r;
    MPoint dest = *to;
    const MPoint limit = SizeLimit();
    RectBoundCheck(&block, &limit);
    PointCheck(&dest, &limit);
    const int blockWidth = block.right - block.left + 1;
    const int blockHeight = block.bottom - block.top + 1;
    // A block that would cross the right edge is shifted left, not cut: 20 columns aimed at column
    // 70 of 80 start at 61 and end at 80.
    if (dest.h + blockWidth > width_ + 1)
        dest.h = int16_t(width_ - blockWidth + 1);
    if (dest.v + blockHeight > height_ + 1)
        dest.v = int16_t(height_ - blockHeight + 1);
    AbsoluteRect(&block);
    AbsolutePoint(&dest);
    return lcd_movetext(&block, &dest);
}

void AlphaManager::BlockAttribToggle(const MRect* r, short mask)
{
    MRect block = *r;
    AbsoluteRect(&block);
    const int cells = RectSize(block);
    // Leaves before the count becomes a size_t, where a negative one would turn huge.
    if (cells <= 0 || block.right < block.left || block.bottom < block.top)
        return;
    std::vector<uint8_t> attrs(static_cast<size_t>(cells));
    lcd_getattr(&block, attrs.data(), attrs.size());
    for (uint8_t& a : attrs)
        a = static_cast<uint8_t>(a ^ (mask & 0xFF));
    lcd_putattr(&block, attrs.data(), attrs.size());
}

void AlphaManager::AbsolutePoint(MPoint* p) const
{
    p->h = int16_t(p->h + colOffset_);
    p->v = int16_t(p->v + rowOffset_);
}

void AlphaManager::AbsoluteRect(MRect* r) const
{
    r->left = int16_t(r->left + colOffset_);
    r->right = int16_t(r->right + colOffset_);
    r->top = int16_t(r->top + rowOffset_);
    r->bottom = int16_t(r->bottom + rowOffset_);
}

void AlphaManager::PointCheck(MPoint* p, const MPoint* limit)
{
    p->h = int16_t(ClampCoordinate(p->h, 1, limit->h));
    p->v = int16_t(ClampCoordinate(p->v, 1, limit->v));
}

void AlphaManager::RectBoundCheck(MRect* r, const MPoint* limit)
{
    // Right and bottom are clamped first because they cap left and top: columns 90 to 100 against
    // a limit of 80 become 80 to 80, so one cell remains.
    r->right = int16_t(ClampCoordinate(r->right, 1, limit->h));
    r->left = int16_t(ClampCoordinate(r->left, 1, r->right));
    r->bottom = int16_t(ClampCoordinate(r->bottom, 1, limit->v));
    r->top = int16_t(ClampCoordinate(r->top, 1, r->bottom));
}
