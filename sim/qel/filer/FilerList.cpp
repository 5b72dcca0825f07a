/*
 * Shows a directory entry list as rows of a console text window and moves a cursor and highlight
 * bar over it. Three values go together: top_ is the entry on the first row, current_ the chosen
 * entry and cursor_.v its row counted from 1, so on a filled list current_ equals top_ + cursor_.v
 * - 1. The navigation methods change them in step and skip the repaint when the top entry stays
 * put under a short move. SetWindow has to run before anything is drawn; without a window the
 * drawing methods return at once, though the positions still move.
 */
#include "filer/FilerList.h"

#include <algorithm>
#include <cstdio>

#include "console/MessageBox.h"
#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "editor/Catalog.h"

namespace {

constexpr char kTaggedMark = 0x10;  // drawn as a right-pointing triangle
constexpr char kDoneMark = '-';
constexpr char kSeparator = char(0xB3);
// With the separator the column takes ten cells, which is where the width - 10 in RowText comes
// from.
constexpr int kAuxWidth = 9;

const char* const kMonths[] = {"", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* MonthName(int month)
{
    // Month 0 and numbers outside the table give an empty text, so a bad date never indexes past
    // kMonths.
    return month >= 0 && month <= 12 ? kMonths[month] : "";
}

// One display update around a drawing, however it ends.
class DisplayBatch {
public:
    DisplayBatch() { GrphBeginUpdate(); }
    ~DisplayBatch() { GrphEndUpdate(false); }
    DisplayBatch(const DisplayBatch&) = delete;
    DisplayBatch& operator=(const DisplayBatch&) = delete;
};

}  // namespace

FilerList::FilerList()
{
    Reset();
}

void FilerList::SetWindow(WindInfo* window)
{
    OpenAlphaWindow(window);
    if (AlphaManager* console = AlphaManager::Current())
        console->GetWindow(&state_);
    const MRect& r = state_.window;
    windowLeft_ = r.left;
    windowTop_ = r.top;
    page_ = r.bottom - r.top;
    // Only the bar's columns are fixed here; MenuBar fills in its row from the cursor each time.
    bar_.left = r.left;
    bar_.right = r.right;
}

void FilerList::Reset()
{
    top_ = 0;
    current_ = Count() > 0 ? 0 : Count();
    cursor_.v = 1;
    cursor_.h = 1;
}

short FilerList::Scan(int kinds, const std::string& pattern, int tagValue)
{
    const short added = FileDirInfoList::Scan(kinds, pattern, tagValue);
    Reset();
    return added;
}

void FilerList::Clear()
{
    FileDirInfoList::Clear();
    top_ = current_ = Count();
    cursor_.v = 1;
    cursor_.h = 1;
}

void FilerList::Sort(char key, bool ascending)
{
    FileDirInfoList::Sort(key, ascending);
    Home();
}

void FilerList::Sort()
{
    FileDirInfoList::Sort();
    Home();
}

FileDirectoryInfo* FilerList::CurrEntry()
{
    return Entry(current_);
}

// ---- drawing --------------------------------------------------------------------

std::string FilerList::AuxText(const FileDirectoryInfo& entry, int mode)
{
    char text[64] = "";
    switch (mode) {
    case 1:
        std::snprintf(text, sizeof text, " %7ld ", static_cast<long>(entry.size));
        break;
    case 2:
        std::snprintf(text, sizeof text, "%02d %s %02d", entry.day, MonthName(entry.month),
                      TwoDigitYear(entry.year));
        break;
    case 3:
        std::snprintf(text, sizeof text, " %02d:%02d:%02d", entry.hour, entry.minute, entry.second);
        break;
    default:
        return std::string();
    }
    std::string aux(text);
    // Brings each mode to exactly nine cells: 5 March 2024 gives "05 Mar 24", which fills them,
    // while a date without a month name is padded with blanks.
    aux.resize(kAuxWidth, ' ');
    return aux;
}

std::string FilerList::RowText(const FileDirectoryInfo* entry, int width, int auxMode)
{
    if (width < 1)
        return std::string();
    std::string row(size_t(width), ' ');
    const int separator = width - 10;
    if (entry) {
        row[0] = entry->tag == 1 ? kTaggedMark : entry->tag == 2 ? kDoneMark : ' ';
        std::string name = entry->name;
        // Keeps the first 6 characters and the last width - 10 around the dots, which makes width
        // - 1 in all. At width 20 that is 6 + 3 + 10 = 19 cells after the tag mark. At width 10 or
        // less there is no room for this and the name is cut at the right.
        if (int(name.size()) > width - 1 && width > 10)
            name = name.substr(0, 6) + "..." + name.substr(name.size() - size_t(width - 10));
        row.replace(1, std::min(name.size(), size_t(width - 1)), name, 0, size_t(width - 1));
    }
    // Comes after the name because it is laid over the last ten cells of the row, replacing any
    // part of the name there. At width 40 the separator stands at index 30 and the text fills 31
    // to 39.
    if (auxMode != 0 && separator >= 0) {
        row[size_t(separator)] = kSeparator;
        if (entry)
            row.replace(size_t(separator + 1), size_t(kAuxWidth), AuxText(*entry, auxMode), 0,
                        size_t(width - 1 - separator));
    }
    row.resize(size_t(width), ' ');
    return row;
}

void FilerList::write_entry(const FileDirectoryInfo* entry, int screenRow)
{
    const MRect& r = state_.window;
    const int width = r.right - r.left + 1;
    if (!HasWindow() || width < 1)
        return;
    const std::string row = RowText(entry, width, auxMode_);
    const MRect cells = MakeMRect(r.left, short(screenRow), r.right, short(screenRow));
    DisplayBatch batch;
    lcd_puttext(&cells, reinterpret_cast<const uint8_t*>(row.data()), row.size());
}

void FilerList::Paint()
{
    if (!HasWindow())
        return;
    DisplayBatch batch;
    // Runs up to and including page_, since page_ is one less than the rows: a window from row 3
    // to row 12 has page_ 9 and ten rows. Rows past the last entry are drawn blank.
    for (int row = 0; row <= page_; ++row)
        write_entry(Entry(top_ + row), windowTop_ + row);
}

void FilerList::PaintCurrent()
{
    if (HasWindow())
        write_entry(CurrEntry(), windowTop_ + cursor_.v - 1);
}

// Both calls work on the row the cursor is on now, so the bar has to be taken off before the
// cursor moves; afterwards the old row can no longer be found from cursor_.
void FilerList::MenuBar(bool on)
{
    if (!HasWindow())
        return;
    bar_.top = bar_.bottom = int16_t(windowTop_ + cursor_.v - 1);
    if (on) {
        if (AlphaManager* console = AlphaManager::Current()) {
            // The list's window goes back first, because cursor_ counts from that window's corner
            // and not from the screen's.
            console->PutWindow(&state_);
            console->GotoXY(&cursor_);
        }
        lcd_block_attrib(&bar_, deEnhanced1);
    } else {
        lcd_block_attrib(&bar_, deNormal);
    }
}

void FilerList::FollowCursor()
{
    if (AlphaManager* console = AlphaManager::Current())
        console->GotoXY(&cursor_);
}

// ---- navigation -------------------------------------------------------------------

void FilerList::_move(int& position, int n) const
{
    const int count = Count();
    if (n >= 1) {
        // Going forward stops at the last entry: with 10 entries, 8 + 5 is held to 10 and then
        // becomes 9. An empty list stays at 0.
        position = std::min(position + n, count);
        if (position == count && count > 0)
            position = count - 1;
    } else {
        position = std::max(std::min(position, count) + n, 0);
    }
}

// Relies on top_ and current_ having been moved already. The search leaves out the window's last
// row, page_ + 1, so an entry standing there also loses the cursor to the top entry.
void FilerList::_adjustCursor()
{
    for (int row = 1; row <= page_; ++row) {
        if (top_ + row - 1 == current_ && current_ < Count()) {
            cursor_.v = int16_t(row);
            return;
        }
    }
    cursor_.v = 1;
    current_ = top_;
}

void FilerList::UpArrow()
{
    if (Count() == 0 || current_ <= 0)
        return;
    --current_;
    // On the first row the view moves instead of the cursor: top_ goes back with current_, and the
    // row number stays right.
    if (cursor_.v <= 1) {
        ScrollDn();
        Paint();
    } else {
        --cursor_.v;
        cursor_.h = 1;
        FollowCursor();
    }
}

void FilerList::DnArrow()
{
    if (Count() == 0 || current_ >= Count() - 1)
        return;
    ++current_;
    // The cursor may go down to row page_ + 1, the window's last, before the list scrolls.
    if (cursor_.v > page_) {
        ScrollUp();
        Paint();
    } else {
        ++cursor_.v;
        FollowCursor();
    }
}

void FilerList::PageDn()
{
    // Both indices move by the same step, so the cursor keeps its row until one is stopped at an
    // end. With 12 entries, page_ 5, top 8 and current 9, both stop at 11 and the cursor goes to
    // row 1.
    _move(current_, page_);
    _move(top_, page_);
    _adjustCursor();
    Paint();
}

void FilerList::PageUp()
{
    _move(current_, -page_);
    _move(top_, -page_);
    _adjustCursor();
    Paint();
}

void FilerList::Home()
{
    Reset();
    Paint();
}

void FilerList::End()
{
    const int count = Count();
    if (count == 0)
        return;
    current_ = count - 1;
    if (count < page_) {
        cursor_.v = int16_t(count);
        // A view scrolled away from the first entry would leave the cursor
        // on a row without its entry: show the list from the start.
        if (top_ != 0) {
            top_ = 0;
            Paint();
        }
        return;
    }
    // A one-row window has page_ 0; taking 1 keeps the cursor on row 1. With 30 entries and page_
    // 5 the top becomes 25, entry 29 stands on row 5, and the row below it is blank.
    const int page = std::max(page_, 1);
    cursor_.v = int16_t(page);
    top_ = current_ - (page - 1);
    Paint();
}

void FilerList::ScrollUp()
{
    _move(top_, 1);
}

void FilerList::ScrollDn()
{
    _move(top_, -1);
}

void FilerList::NextAux(int direction)
{
    // Adding 3 modulo 4 steps back by one without going negative: 0 becomes 3.
    auxMode_ = direction > 0 ? (auxMode_ + 1) % 4 : (auxMode_ + 3) % 4;
    Paint();
    cursor_.h = 1;
    FollowCursor();
}
