/*
 * Holds what the editors share: a text kept in a path, a table of where each window row starts in
 * it, drawing, block marks, the banner and the mapping of keys to edit operations. Prep must set
 * the path before Show, which sizes the row table and draws the first page. Searches for line ends
 * fill the table, and drawing and cursor offsets are worked out from it. Insertions and removals
 * move the bytes, the fill, the block marks and the later row starts together. Drawing and finding
 * new line starts are separate steps that the caller adds.
 */
#include "editor/BaseEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/SoftKeys.h"
#include "device/screen/DisplayFunctions.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "values/RuntimeError.h"

namespace {

// The banner's fill byte: the console's double horizontal line.
constexpr uint8_t kBannerLine = 205;

// Shared by all editors and kept between runs: the shift the banner was last
// drawn for and the column of the position marker.
long prevShift = -1;
// The value -1 is no column, so the first update draws a mark and finds no old one to clear.
int prevMarker = -1;

// The index of the first or the last byte that passes the test; -1 when
// none does. The searches read the text in place: a line end is found at
// memory speed however far it lies.
long FirstByteThatPasses(std::string_view bytes, ByteTest test)
{
    if (bytes.empty())
        return -1;
    // The test is recognised by its address. Another function that accepts only line feeds would
    // give the same result through the slower loop below.
    if (test == EolTest) {
        const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
        return lf ? long(static_cast<const char*>(lf) - bytes.data()) : -1;
    }
    for (size_t i = 0; i < bytes.size(); ++i)
        if (test(bytes[i]))
            return long(i);
    return -1;
}

long LastByteThatPasses(std::string_view bytes, ByteTest test)
{
    if (bytes.empty())
        return -1;
    if (test == EolTest) {
        // memrchr is a GNU extension, the backward counterpart of memchr.
        const void* lf = memrchr(bytes.data(), '\n', bytes.size());
        return lf ? long(static_cast<const char*>(lf) - bytes.data()) : -1;
    }
    // The index is compared before it is lowered, so the body sees size - 1 down to 0 and the
    // unsigned value is never used after wrapping.
    for (size_t i = bytes.size(); i-- > 0;)
        if (test(bytes[i]))
            return long(i);
    return -1;
}

// A text that lies in a file is read a piece at a time: a search reads as
// far as it goes, never the whole text up to the cursor at once.
constexpr unsigned long kPiece = 4096;

// Whether the path's bytes at an offset are those a read from the start
// would give there: a store read in place, or a file read without a
// conversion.
bool ReadsInPieces(IOPath* path)
{
    std::string conversion;
    PathGetConvertIn(path, conversion);
    return conversion.empty();
}

long FirstInPieces(IOPath* path, unsigned long start, unsigned long count, ByteTest test)
{
    // The result counts from start, not from the beginning of the text. A match 5000 bytes on is
    // missed in the first piece and found at 904 in the second, giving 4096 + 904.
    for (unsigned long done = 0; done < count;) {
        const unsigned long n = std::min(kPiece, count - done);
        const std::string bytes = GetString(path, start + done, n);
        const long i = FirstByteThatPasses(bytes, test);
        if (i >= 0)
            return long(done) + i;
        // A piece shorter than asked for means the path has no more bytes, so the search stops.
        if (bytes.size() < n)
            return -1;
        done += n;
    }
    return -1;
}

long LastInPieces(IOPath* path, unsigned long count, ByteTest test)
{
    // Pieces are taken from the end: a count of 10000 reads 5904 to 9999, then 1808 to 5903, then
    // 0 to 1807. As the text begins at 0, the result is an offset in the text itself.
    for (unsigned long end = count; end > 0;) {
        const unsigned long begin = end > kPiece ? end - kPiece : 0;
        const long i = LastByteThatPasses(GetString(path, begin, end - begin), test);
        if (i >= 0)
            return long(begin) + i;
        end = begin;
    }
    return -1;
}

}  // namespace

int EolTest(char c)
{
    return c == '\n';
}

int SpaceTest(char c)
{
    // The fixed list does not depend on the locale, and unlike isspace it can take a negative
    // char.
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return 1;
    default:
        return 0;
    }
}

int NonSpaceTest(char c)
{
    return !SpaceTest(c);
}

short ibound(short value, short low, short high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

BaseEditor::BaseEditor(bool readOnly, OSServices* os) : os_(os), readOnly(readOnly) {}

BaseEditor::~BaseEditor() = default;

EditorPrompts& BaseEditor::Prompts()
{
    // One object serves all editors. It is built on the first call and returned by reference, so a
    // change made through it is seen by every editor.
    static EditorPrompts prompts;
    return prompts;
}

// ---- text model ------------------------------------------------------------------

long BaseEditor::Fill() const
{
    return long(PathGetFill(path));
}

long BaseEditor::RowStart(int r) const
{
    // The value -1 stands both for a row outside the table and for a row below the end of the
    // text; callers treat the two alike.
    if (r < 0 || size_t(r) >= rowStarts.size())
        return -1;
    return rowStarts[size_t(r)];
}

long BaseEditor::linelength(int r)
{
    const long start = RowStart(r);
    if (start == -1)
        return 0;
    const long next = RowStart(r + 1);
    // The length includes the line feed. In "ab\ncd" the rows start at 0 and 3, so the first has
    // length 3 and the second, measured to the fill, 2.
    return (next != -1 ? next : Fill()) - start;
}

long BaseEditor::EdLineLengthNoEol(int r)
{
    const long length = linelength(r);
    if (RowStart(r) == -1)
        return 0;
    // Only a row followed by another start ends in a line feed. The table reaches one row below
    // the window, so this also holds for the last visible row.
    return RowStart(r + 1) != -1 ? length - 1 : length;
}

std::string BaseEditor::CurrentLine()
{
    const long start = RowStart(cursor.v);
    if (start == -1)
        return {};
    return GetString(path, static_cast<unsigned long>(start), static_cast<unsigned long>(EdLineLengthNoEol(cursor.v)));
}

long BaseEditor::StringFindNext(std::string& s, ByteTest test)
{
    return FirstByteThatPasses(s, test);
}

long BaseEditor::StringFindPrev(std::string& s, ByteTest test)
{
    return LastByteThatPasses(s, test);
}

long BaseEditor::FindNext(long from, long to, ByteTest test)
{
    const long fill = Fill();
    // Both ends are inclusive, and the upper one is cut back to the last byte, so callers may pass
    // the fill itself as the limit.
    if (from > to || from < 0 || from >= fill)
        return -1;
    const long last = std::min(to, fill - 1);
    const auto start = static_cast<unsigned long>(from);
    const auto count = static_cast<unsigned long>(last - from + 1);
    long i = -1;
    // A text in memory is searched in place, a plain file piece by piece. With an input conversion
    // the text is read in one go, since offsets of separate pieces could not be relied on.
    if (IsTextPath(path)) {
        i = FirstByteThatPasses(StoredBytes(path, start, count), test);
    } else if (ReadsInPieces(path)) {
        i = FirstInPieces(path, start, count, test);
    } else {
        std::string s = GetString(path, start, count);
        i = StringFindNext(s, test);
    }
    return i < 0 ? -1 : from + i;
}

long BaseEditor::FindPrev(long pos, ByteTest test)
{
    if (pos < 0)
        return -1;
    // The byte at pos is itself examined. The search always covers the text from 0, so the index
    // found needs no correction.
    const long last = std::min(pos, Fill() - 1);
    if (last < 0)
        return -1;
    const auto count = static_cast<unsigned long>(last + 1);
    if (IsTextPath(path))
        return LastByteThatPasses(StoredBytes(path, 0, count), test);
    if (ReadsInPieces(path))
        return LastInPieces(path, count, test);
    std::string s = GetString(path, 0, count);
    return StringFindPrev(s, test);
}

long BaseEditor::next_nl_pos(long limit, long from)
{
    // The limit comes first here but second in FindNext.
    return FindNext(from, limit, EolTest);
}

long BaseEditor::prev_nl_pos(long pos, int displacement)
{
    // Stepping back past the start gives -1. Callers add 1 to the result and so arrive at 0, the
    // start of the first line.
    if (displacement < 0 && pos < -displacement)
        return -1;
    return FindPrev(pos + displacement, EolTest);
}

long BaseEditor::LineStart(unsigned int n)
{
    long current = 0;
    const long fill = Fill();
    for (unsigned int i = 1; i < n; ++i) {
        const long lf = FindNext(current, fill, EolTest);
        if (lf == -1)
            break;
        current = lf + 1;
    }
    return current;
}

int BaseEditor::TextRow()
{
    // The cursor offset can lie beyond the text, so it is bounded to 0..fill first. The row is one
    // more than the line feeds before it: offset 4 in "ab\ncd" is in row 2.
    const unsigned long limit = static_cast<unsigned long>(std::max(0L, std::min(cursorOffset, Fill())));
    auto lineEnds = [](std::string_view bytes) { return long(std::count(bytes.begin(), bytes.end(), '\n')); };
    long count = 0;
    if (IsTextPath(path)) {
        count = lineEnds(StoredBytes(path, 0, limit));
    } else if (ReadsInPieces(path)) {
        for (unsigned long at = 0; at < limit; at += kPiece) {
            const std::string bytes = GetString(path, at, std::min(kPiece, limit - at));
            count += lineEnds(bytes);
            if (bytes.size() < std::min(kPiece, limit - at))
                break;
        }
    } else {
        count = lineEnds(GetString(path, 0, limit));
    }
    return int(count) + 1;
}

int BaseEditor::TextColumn()
{
    // The column in the line counts from 1: with a shift of 10, window column 3 is column 13.
    return int(shift + cursor.h);
}

// ---- set-up ------------------------------------------------------------------------

bool BaseEditor::Prep(IOPath* p)
{
    // A refused path leaves the earlier one in place, and the error is not fatal, so the caller
    // must look at the result.
    if (!IsTextPath(p)) {
        QELruntime_error(qeIllegalPathType, rtNotFatal);
        return false;
    }
    path = p;
    return true;
}

bool BaseEditor::LabelSoft(TSoftKeys* bar, short windowBottom)
{
    if (!bar)
        return false;
    // Labels are stored from 0 and the keys count from 1; StdSoftExec makes the same step the
    // other way.
    for (size_t i = 0; i < labels.size(); ++i)
        bar->SetLabel(int(i + 1), labels[i].label, nullptr);
    return bar->AdjustForWindow(windowBottom);
}

void BaseEditor::Show()
{
    console = AlphaManager::Current();
    if (!console || !path)
        return;
    // A window left upside down has no cells to show.
    cols = std::max<short>(console->Width(), 0);
    rows = std::max<short>(console->Height(), 0);
    lastError = eeNone;
    rowText.assign(size_t(cols), 0);
    rowAttr.assign(size_t(cols), 0);
    // The table has entries 0 to rows + 2, all unknown at first. Rows 1 to rows are visible; the
    // start of row rows + 1 is needed to know where the last visible one ends.
    rowStarts.assign(size_t(rows) + 3, -1);
    rowStarts[0] = 0;
    rowStarts[1] = 0;
    bannerFlags = btNoBanner;
    showBlock = true;
    WindowState state;
    console->GetWindow(&state);
    normalAttr = short(state.attribute);
    // Flipping the lowest bit makes block cells differ from the window's own attribute, whichever
    // of 0 and 1 that is.
    blockAttr = short(normalAttr ^ 1);
    // The offsets turn window cells into display cells. For a window starting at display row 2 the
    // row offset is 1, which is also the number of the display row just above it, where the banner
    // goes.
    rowOffset = short(state.window.top - 1);
    colOffset = short(state.window.left - 1);
    insertMode = true;
    blockTop = -1;
    blockBot = -1;
    shift = 0;
    // Drawing uses the attributes, offsets, marks and row table set above, so it can only come
    // after them.
    jump_to_refresh(long(PathGetEmpty(path)));
    update_cursor_pos();
    ProgEditOp(eoInsertMode);
}

bool BaseEditor::CommandOverrides(EditOpCode)
{
    return false;
}

short BaseEditor::AsciiKey(short key)
{
    return key;
}

// ---- cursor and console ------------------------------------------------------------------

MPoint BaseEditor::WhereCursor() const
{
    MPoint p;
    if (console)
        console->WhereCursor(&p);
    return p;
}

void BaseEditor::GotoCursor(int column, int row)
{
    if (console)
        console->GotoXY(column, row);
}

void BaseEditor::update_cursor_pos()
{
    if (!console)
        return;
    cursor = WhereCursor();
    const long start = RowStart(cursor.v);
    // Column 5 with a shift of 20 in a row starting at 100 gives 124. The line's length is not
    // considered, so a cursor right of the line end gives an offset beyond that line. A row below
    // the text counts as the end of the text.
    cursorOffset = start == -1 ? Fill() : start + cursor.h + shift - 1;
    if (bannerFlags >= btShiftedTitle)
        UpdateLocator();
}

// ---- row table and drawing ----------------------------------------------------------------

void BaseEditor::grope_along(int r)
{
    if (r < 1 || size_t(r) >= rowStarts.size())
        return;
    // Each start follows from the row above, so rows have to be worked out from top to bottom, and
    // once one is -1 so are those after it. A text ending in a line feed gets one more row, empty,
    // starting at the fill.
    const long above = rowStarts[size_t(r - 1)];
    if (above == -1) {
        rowStarts[size_t(r)] = -1;
        return;
    }
    const long lf = next_nl_pos(Fill(), above);
    rowStarts[size_t(r)] = lf == -1 ? -1 : lf + 1;
}

void BaseEditor::grope_back(int r)
{
    if (r < 0 || size_t(r + 1) >= rowStarts.size())
        return;
    const long below = rowStarts[size_t(r + 1)];
    if (below == 0) {
        rowStarts[size_t(r)] = 0;
        return;
    }
    // The byte before the lower row is the line feed that ends this one, so the search begins one
    // further back. In "ab\ncd\nef" with 6 below, it starts at 4, finds the line feed at 2 and
    // gives 3.
    rowStarts[size_t(r)] = prev_nl_pos(below, -2) + 1;
}

void BaseEditor::RegropeFrom(int fromRow)
{
    // Row 1 is the anchor and is not recomputed, hence the lowest start of 2.
    for (int r = std::max(fromRow, 2); r <= rows + 1; ++r)
        grope_along(r);
}

void BaseEditor::edit_print_line(MRect* cells)
{
    // The rectangle must cover a single row; its bottom is not looked at. Columns are cut to the
    // window, and nothing is drawn when none remain.
    const int r = cells->top;
    if (!path || r < 1 || r > rows || cols < 1)
        return;
    short a = normalAttr;
    const int first = std::max<int>(cells->left, 1);
    const int last = std::min<int>(cells->right, cols);
    moreRight = false;
    if (last < first)
        return;
    const long start = RowStart(r);
    long i = 0;
    long e = 0;
    bool pendingStart = false;
    bool pendingEnd = false;
    if (start != -1) {
        // i is the text offset of the first cell and e the end of the line without its line feed.
        // A shift beyond a short line puts i past e, and the row is drawn blank.
        i = start + shift + first - 1;
        e = start + EdLineLengthNoEol(r);
        if (showBlock) {
            const long next = RowStart(r + 1) != -1 ? RowStart(r + 1) : Fill();
            if (blockTop != -1 && start <= blockBot && next >= blockTop) {
                // A block beginning inside the row switches the attribute on the way; one that
                // began at or before the row start applies from the first cell.
                if (blockTop > start)
                    pendingStart = true;
                else
                    a = blockAttr;
                if (blockBot < next)
                    pendingEnd = true;
            }
        }
        // True when at least one character lies right of the window: with 40 columns and no shift,
        // a line of 41 characters sets it and one of 40 does not.
        moreRight = start + shift + cols + 1 <= e;
    }
    std::string bytes;
    if (start != -1 && i < e)
        bytes = GetString(path, static_cast<unsigned long>(i), static_cast<unsigned long>(std::min<long>(last - first + 1, e - i)));
    size_t next = 0;
    for (int col = first; col <= last; ++col) {
        // The end test comes second on purpose. When the shift has moved the whole block off to
        // the left, both switches happen in the same cell and the normal attribute wins. The byte
        // at blockBot still belongs to the block: in a row starting at 100, marks of 103 and 105
        // colour columns 4 to 6.
        if (pendingStart && i >= blockTop) {
            a = blockAttr;
            pendingStart = false;
        }
        if (pendingEnd && i > blockBot) {
            a = normalAttr;
            pendingEnd = false;
        }
        rowAttr[size_t(col - 1)] = uint8_t(a);
        // i advances only while characters last, so the blank cells after them are judged by the
        // offset of the line's end. A block that covers the line feed therefore colours the rest
        // of the row.
        if (start != -1 && i < e && next < bytes.size()) {
            rowText[size_t(col - 1)] = uint8_t(bytes[next++]);
            ++i;
        } else {
            rowText[size_t(col - 1)] = ' ';
        }
    }
    // The buffers are indexed by window column less one, while the display takes absolute cells,
    // so only the rectangle gets the offsets.
    const MRect screen = MakeMRect(short(first + colOffset), short(r + rowOffset), short(last + colOffset),
                                   short(r + rowOffset));
    const size_t count = size_t(last - first + 1);
    lcd_puttext(&screen, rowText.data() + first - 1, count);
    lcd_putattr(&screen, rowAttr.data() + first - 1, count);
}

void BaseEditor::DrawRowColumns(int r, int first, int last)
{
    MRect cells = MakeMRect(short(first), short(r), short(last), short(r));
    edit_print_line(&cells);
}

void BaseEditor::repaint(int fromRow)
{
    // Rows are drawn from the table as it stands, so RegropeFrom has to come first when lines were
    // added or removed.
    for (int r = std::max(fromRow, 1); r <= rows; ++r)
        DrawRowColumns(r, 1, cols);
}

void BaseEditor::edit_refresh(long offset)
{
    if (!console)
        return;
    if (rowStarts.size() < size_t(rows) + 2)
        return;
    console->Clear();
    offset = std::min(offset, Fill());
    // Any offset within a line is moved to that line's start: 4 in "ab\ncd" gives 3, and 0 gives
    // 0.
    rowStarts[1] = prev_nl_pos(offset, -1) + 1;
    for (int r = 2; r <= rows + 1; ++r) {
        // A row can be drawn only once the start of the next is known, because its length is the
        // difference, so drawing runs one row behind the table.
        grope_along(r);
        DrawRowColumns(r - 1, 1, cols);
    }
    GotoCursor(1, 1);
}

void BaseEditor::jump_to_refresh(long o)
{
    // A position past the end is the end, in an empty text too (where it
    // would otherwise become a horizontal shift past any line).
    const long fill = Fill();
    if (fill >= 0 && o > fill)
        o = fill;
    if (o <= 0) {
        shift = 0;
        edit_refresh(0);
        return;
    }
    long p = o;
    long k = 0;
    // Each step goes back one line end, the first to the start of the line holding o. With 8 rows
    // there are 5 steps, so four lines come above and o lands in row 5, or higher near the start
    // of the text.
    for (int step = 0; step < rows / 2 + 1; ++step) {
        p = prev_nl_pos(p, -1);
        if (step == 0)
            k = p == -1 ? o : o - p - 1;
        if (p == -1)
            break;
    }
    // A position that fits in the window needs no shift. Otherwise about a quarter of the width is
    // kept to its left: at 100 characters into the line and 40 columns the shift is 90, and the
    // cursor goes to column 11.
    shift = k < cols ? 0 : k - cols / 4;
    edit_refresh(p == -1 ? 0 : p + 1);
    for (int r = 1; r <= rows; ++r) {
        const long start = RowStart(r);
        if (start == -1 || start > o)
            break;
        const long next = RowStart(r + 1);
        // The row holding o starts at or before it while the next starts after it or does not
        // exist.
        if (next == -1 || o < next) {
            GotoCursor(int(o - start + 1 - shift), r);
            break;
        }
    }
}

// ---- growing a line and the block marks -----------------------------------------------------

bool BaseEditor::grow_line(int r, long at, long n, char ch)
{
    if (n <= 0)
        return true;
    const long start = RowStart(r);
    if (start == -1)
        return false;
    const long fill = Fill();
    const long p = start + at;
    // Only the room that is missing is needed, but at least 512 bytes are asked for, so that
    // typing single characters does not enlarge the store each time. With size 100, fill 98 and 5
    // to insert, 3 are missing and 512 requested.
    const long need = n - (long(PathGetSize(path)) - fill);
    if (need > 0 && !PathGrow(path, static_cast<unsigned long>(std::max(need, 512L)))) {
        // Nothing has been moved at this point, so a failure leaves the text, marks and row table
        // as they were.
        lastError = eeSpaceFull;
        return false;
    }
    // The tail is moved up before anything is written into the gap. At the very end of the text
    // there is no tail, and the block marks stay where they are.
    if (p < fill) {
        PathCopyBytes(path, static_cast<unsigned long>(p + n), static_cast<unsigned long>(p), fill - p);
        block_adjust(p, n, 1);
    }
    // A zero character leaves the gap as it is, for the caller to fill.
    if (ch != 0)
        PathMemSet(path, static_cast<unsigned long>(p), ch, static_cast<unsigned int>(n));
    PathSetFill(path, n, srCurrent);
    // Starts below the row are only moved along, so inserted line feeds get no rows of their own
    // until RegropeFrom runs.
    for (size_t e = size_t(r) + 1; e <= size_t(rows) + 1 && e < rowStarts.size(); ++e)
        if (rowStarts[e] != -1)
            rowStarts[e] += n;
    return true;
}

void BaseEditor::RemoveBytes(int r, long at, long n)
{
    // Here at is an offset in the whole text, while in grow_line it counts from the start of the
    // row. A range that is not wholly inside the text is ignored.
    const long fill = Fill();
    if (n <= 0 || at < 0 || at + n > fill)
        return;
    // The bytes after the range are copied down while the fill still covers them; only then is the
    // fill lowered.
    if (at + n < fill)
        PathCopyBytes(path, static_cast<unsigned long>(at), static_cast<unsigned long>(at + n), fill - at - n);
    PathSetFill(path, -n, srCurrent);
    block_adjust(at, n, -1);
    const long newFill = Fill();
    for (size_t e = size_t(std::max(r + 1, 1)); e <= size_t(rows) + 1 && e < rowStarts.size(); ++e) {
        long& start = rowStarts[e];
        if (start == -1)
            continue;
        start -= n;
        // A start beyond the new end no longer has a row. One equal to the fill is kept, as the
        // empty row after a final line feed.
        if (start > newFill)
            start = -1;
    }
}

void BaseEditor::adjust_block(long* mark, long at, long count, int direction)
{
    if (*mark == -1)
        return;
    // An insertion exactly at a mark pushes it along. On removal a mark inside the range falls
    // back to its start: taking 4 bytes at 8 moves a mark at 10 to 8 and one at 20 to 16.
    if (direction > 0) {
        if (*mark >= at)
            *mark += count;
        return;
    }
    if (*mark < at)
        return;
    if (*mark < at + count)
        *mark = at;
    else
        *mark -= count;
}

void BaseEditor::block_adjust(long at, long count, int direction)
{
    adjust_block(&blockTop, at, count, direction);
    adjust_block(&blockBot, at, count, direction);
}

// ---- banner --------------------------------------------------------------------------------

void BaseEditor::DefineBanner(BannerType type, const char* title)
{
    // The banner goes in the display row above the window, so a window that starts in the first
    // row has none.
    bannerFlags = rowOffset < 1 ? btNoBanner : type;
    // Only the pointer is kept, so the title must live as long as the banner may be redrawn.
    bannerText = title;
    bannerLen = title ? static_cast<unsigned int>(std::char_traits<char>::length(title)) : 0;
    if (type != btNoBanner)
        DrawBanner();
}

void BaseEditor::DrawBanner()
{
    if (rowOffset < 1 || cols < 1)
        return;
    // The row buffer used for text lines also serves here; that works because edit_print_line
    // fills the cells it sends before each use.
    std::fill(rowText.begin(), rowText.end(), kBannerLine);
    if (bannerFlags & btCentredTitle) {
        // A title too long to centre shows two dots and its end. With 40 columns and 50
        // characters, the dots go to columns 3 and 4 and the last 33 characters to columns 5 to
        // 37.
        if (long(bannerLen) > cols - 4) {
            // A window narrower than the marks keeps the ones that fit.
            for (long k = 2; k < 4 && k < cols; ++k)
                rowText[size_t(k)] = '.';
            const long tail = std::max(0, cols - 7);
            const char* from = bannerText + bannerLen - tail;
            for (long j = 0; j < tail && 4 + j < cols; ++j)
                rowText[size_t(4 + j)] = uint8_t(from[j]);
        } else {
            const size_t at = size_t((cols - long(bannerLen)) / 2);
            for (unsigned int j = 0; j < bannerLen; ++j)
                rowText[at + j] = uint8_t(bannerText[j]);
        }
    } else if (bannerFlags & btShiftedTitle) {
        // This title scrolls sideways with the text, like a column heading; once the shift passes
        // its length only the line remains.
        if (shift < long(bannerLen))
            for (long j = 0; j < cols && shift + j < long(bannerLen); ++j)
                rowText[size_t(j)] = uint8_t(bannerText[shift + j]);
    } else {
        return;
    }
    const MRect banner = MakeMRect(short(colOffset + 1), rowOffset, short(colOffset + cols), rowOffset);
    lcd_puttext(&banner, rowText.data(), size_t(cols));
}

void BaseEditor::UpdateLocator()
{
    if (rowOffset < 1)
        return;
    if ((bannerFlags & btShiftedTitle) && shift != prevShift) {
        DrawBanner();
        prevShift = shift;
    }
    if (bannerFlags & btCursorOffset) {
        char text[32];
        const int n = std::snprintf(text, sizeof text, "%6ld", cursorOffset);
        // The number ends one column before the right edge. Six characters in 40 columns take
        // columns 34 to 39; a longer number starts further left, and one that does not fit is left
        // out.
        const int endColumn = cols - 1;
        const int startColumn = endColumn - n + 1;
        if (startColumn >= 1) {
            const MRect cells = MakeMRect(short(colOffset + startColumn), rowOffset, short(colOffset + endColumn),
                                          rowOffset);
            lcd_puttext(&cells, reinterpret_cast<const uint8_t*>(text), size_t(n));
        }
    }
    if (bannerFlags & btPositionMark) {
        const long fill = Fill();
        const float quotient = fill == 0 ? 0.0f : float(cursorOffset) / float(fill);
        // Offset 50 of 200 in 40 columns gives 11. At the end of the text the formula gives 41,
        // which is cut to 40 below; an empty text takes column 1, without a division by zero.
        int m = int(float(cols) * quotient + 1.0f);
        if (m != prevMarker) {
            m = std::min<int>(m, cols);
            const uint8_t normal = 0;
            const uint8_t marked = 1;
            // The old mark is cleared before the new one is set. At the end of the text both can
            // be column 40, and the other order would wipe out the mark.
            if (prevMarker > 0 && prevMarker <= cols) {
                const MRect old = MakeMRect(short(colOffset + prevMarker), rowOffset, short(colOffset + prevMarker),
                                            rowOffset);
                lcd_putattr(&old, &normal, 1);
            }
            prevMarker = m;
            const MRect now = MakeMRect(short(colOffset + m), rowOffset, short(colOffset + m), rowOffset);
            lcd_putattr(&now, &marked, 1);
        }
    }
}

// ---- keys ------------------------------------------------------------------------------------

bool BaseEditor::arrow_keys(short key)
{
    // A false result tells the caller that the key was not used here and may be tried elsewhere.
    if (!IsNonasciiKey(key))
        return false;
    const bool shifted = IsShifted(key) != 0;
    const bool control = IsCtrled(key) != 0;
    EditOpCode op;
    switch (GetKeyCode(key)) {
    case KeyNumber::PageUp:
        op = shifted ? eoTextStart : eoPageUp;
        break;
    case KeyNumber::PageDown:
        op = shifted ? eoTextEnd : eoPageDown;
        break;
    case KeyNumber::End:
        // In a window of one row, Home and End stay within the line even without a modifier.
        op = (rows == 1 || shifted || control) ? eoLineEnd : eoTextEnd;
        break;
    case KeyNumber::Home:
        op = (rows == 1 || shifted || control) ? eoLineStart : eoTextStart;
        break;
    case KeyNumber::Left:
        // Control is tested first, so with both modifiers held the word move wins over the page
        // move.
        op = control ? eoWordLeft : shifted ? eoPageLeft : eoLeft;
        break;
    case KeyNumber::Up:
        op = eoUp;
        break;
    case KeyNumber::Right:
        op = control ? eoWordRight : shifted ? eoPageRight : eoRight;
        break;
    case KeyNumber::Down:
        op = eoDown;
        break;
    default:
        return false;
    }
    ProgEditOp(op);
    return true;
}

bool BaseEditor::StdSoftExec(short key)
{
    const int n = IsSoftkey(key);
    // Keys without a label entry are refused before the table is indexed. For the others the
    // result is true whatever the operation did.
    if (n < 1 || size_t(n) > labels.size())
        return false;
    ProgEditOp(labels[size_t(n - 1)].op);
    return true;
}
