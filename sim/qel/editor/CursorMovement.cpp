// The editor's cursor movements and view moves: one column or row, words,
// line and text ends, pages, and the one-line and one-column scrolls they
// fall back on at the window's edges. None of them changes the text; the
// cursor offset is brought up to date by the command that called them.

#include <algorithm>

#include "console/AlphaManager.h"
#include "editor/BaseEditor.h"

// There is no limit on the right: at the last column the view scrolls and the cursor keeps its
// column, so it can stand beyond the end of the line.
void BaseEditor::forward_space()
{
    const MPoint c = WhereCursor();
    if (c.h < cols) {
        GotoCursor(c.h + 1, c.v);
    } else {
        scroll_left();
        GotoCursor(c.h, c.v);
    }
}

// Takes the first way that applies: one column left, a scroll when the view is shifted, or the end
// of the row above. The row at offset 0 has none above it, so at its first column nothing happens.
void BaseEditor::back_space()
{
    const MPoint c = WhereCursor();
    if (c.h > 1) {
        GotoCursor(c.h - 1, c.v);
    } else if (shift > 0) {
        scroll_right();
        GotoCursor(1, c.v);
    } else if (RowStart(c.v) != 0) {
        reverse_feed();
        end();
    }
}

void BaseEditor::line_feed()
{
    const MPoint c = WhereCursor();
    // A row start of -1 marks a row past the end of the text, so the cursor can't leave the last
    // line.
    if (RowStart(c.v + 1) == -1)
        return;
    if (c.v < rows) {
        GotoCursor(c.h, c.v + 1);
    } else {
        scroll_up(1);
        GotoCursor(c.h, c.v);
    }
}

void BaseEditor::reverse_feed()
{
    const MPoint c = WhereCursor();
    if (c.v > 1) {
        GotoCursor(c.h, c.v - 1);
    } else if (RowStart(1) != 0) {
        scroll_down(1);
        GotoCursor(c.h, c.v);
    }
}

void BaseEditor::home()
{
    const MPoint c = WhereCursor();
    if (shift != 0) {
        shift = 0;
        repaint(1);
    }
    GotoCursor(1, c.v);
}

void BaseEditor::end()
{
    const MPoint c = WhereCursor();
    const long length = EdLineLengthNoEol(c.v);
    // The view is kept when the cursor is already near the line's end. Otherwise the shift puts
    // the column after the last character at the right edge: with 80 columns and length 100, shift
    // becomes 21 and the cursor goes to column 80, which is line column 101.
    if (shift + c.h < length || shift >= length) {
        const long wanted = length < cols ? 0 : length - cols + 1;
        if (wanted != shift) {
            shift = wanted;
            repaint(1);
        }
    }
    GotoCursor(int(std::min<long>(length - shift + 1, cols)), c.v);
}

void BaseEditor::jump_to_start()
{
    if (rowStarts.size() < 2)
        return;
    rowStarts[1] = 0;
    shift = 0;
    RegropeFrom(2);
    repaint(1);
    GotoCursor(1, 1);
}

void BaseEditor::jump_to_end()
{
    // On an empty text this passes -1, which jump_to turns into 0.
    jump_to(Fill() - 1);
}

void BaseEditor::jump_to_window_bot()
{
    const MPoint c = WhereCursor();
    for (int r = rows; r >= 2; --r)
        if (RowStart(r) != -1) {
            GotoCursor(c.h, r);
            return;
        }
}

// Moves only the cursor when offset o is in a row of the window, and leaves any other offset to
// jump_to_refresh. A row holds o when o is below the next row's start; the last row of the text
// has no next row and takes whatever remains.
void BaseEditor::jump_to(long o)
{
    o = std::min(o, Fill());
    if (o < 1)
        o = 0;
    int row = 0;
    for (int r = 1; r <= rows; ++r) {
        const long start = RowStart(r);
        if (start == -1 || start > o)
            break;
        const long next = RowStart(r + 1);
        if (next == -1 || o < next) {
            row = r;
            break;
        }
    }
    if (row == 0) {
        jump_to_refresh(o);
        return;
    }
    const long col = o - RowStart(row) + 1;
    if (col <= shift || col > shift + cols) {
        // Leaves the target a quarter of the width from the left: with 80 columns, line column 100
        // gives shift 80 and cursor column 20.
        shift = col <= cols ? 0 : col - cols / 4;
        repaint(1);
    }
    GotoCursor(int(col - shift), row);
}

void BaseEditor::page_right()
{
    const MPoint c = WhereCursor();
    // Moves seven eighths of the width, 70 of 80 columns, so that some of the old view stays
    // visible.
    shift += (cols * 7) / 8;
    repaint(1);
    GotoCursor(c.h, c.v);
}

void BaseEditor::page_left()
{
    if (shift == 0)
        return;
    const MPoint c = WhereCursor();
    shift = std::max(0L, shift - (cols * 7) / 8);
    repaint(1);
    GotoCursor(c.h, c.v);
}

void BaseEditor::page_dn()
{
    if (RowStart(rows) == -1)
        return;
    MPoint c = WhereCursor();
    // The old bottom row becomes the top one. Its start and the one after it are copied first,
    // because RegropeFrom then replaces the entries from row 3 on.
    rowStarts[1] = rowStarts[size_t(rows)];
    rowStarts[2] = rowStarts[size_t(rows) + 1];
    RegropeFrom(3);
    while (c.v > 1 && RowStart(c.v) == -1)
        --c.v;
    repaint(1);
    GotoCursor(c.h, c.v);
}

void BaseEditor::page_up()
{
    if (RowStart(1) == 0 || rows < 1)
        return;
    const MPoint c = WhereCursor();
    const long top = rowStarts[1];
    // The old top row becomes the bottom one. Its following start moves first: with two rows, the
    // next assignment overwrites rowStarts[2].
    rowStarts[size_t(rows) + 1] = rowStarts[2];
    rowStarts[size_t(rows)] = top;
    for (int r = rows - 1; r >= 1; --r)
        grope_back(r);
    // Row 2 at offset 0 means that less than a full page lay above, so the rows are found again
    // forwards from the top.
    if (rows >= 2 && rowStarts[2] == 0)
        RegropeFrom(2);
    repaint(1);
    GotoCursor(c.h, c.v);
}

void BaseEditor::scroll_up(int a)
{
    if (a < 1 || a > rows)
        return;
    for (int r = a; r <= rows; ++r)
        rowStarts[size_t(r)] = rowStarts[size_t(r) + 1];
    if (a < rows && Console()) {
        // MakeMRect takes the column before the row, while MPoint takes the row first.
        const MRect below = MakeMRect(1, short(a + 1), cols, rows);
        const MPoint to{short(a), 1};
        Console()->MoveRect(&below, &to);
    }
    grope_along(rows + 1);
    DrawRowColumns(rows, 1, cols);
}

void BaseEditor::scroll_down(int a)
{
    if (a < 1 || a > rows)
        return;
    const long old = rowStarts[size_t(a)];
    // Runs from the bottom up, so that each start is copied before it is overwritten.
    for (int r = rows + 1; r >= a + 1; --r)
        rowStarts[size_t(r)] = rowStarts[size_t(r) - 1];
    rowStarts[size_t(a)] = prev_nl_pos(old, -2) + 1;
    if (a < rows && Console()) {
        const MRect from = MakeMRect(1, short(a), cols, short(rows - 1));
        const MPoint to{short(a + 1), 1};
        Console()->MoveRect(&from, &to);
    }
    DrawRowColumns(a, 1, cols);
}

void BaseEditor::scroll_right()
{
    if (shift <= 0)
        return;
    if (cols > 1 && Console()) {
        const MRect from = MakeMRect(1, 1, short(cols - 1), rows);
        const MPoint to{1, 2};
        Console()->MoveRect(&from, &to);
    }
    // The shift must change before the drawing, which fills only the column that the move
    // uncovered.
    --shift;
    for (int r = 1; r <= rows; ++r)
        DrawRowColumns(r, 1, 1);
}

void BaseEditor::scroll_left()
{
    if (cols > 1 && Console()) {
        const MRect from = MakeMRect(2, 1, cols, rows);
        const MPoint to{1, 1};
        Console()->MoveRect(&from, &to);
    }
    ++shift;
    for (int r = 1; r <= rows; ++r)
        DrawRowColumns(r, cols, cols);
}

long BaseEditor::find_next_word(long o)
{
    const long fill = Fill();
    const long c = FindNext(o, fill, SpaceTest);
    if (c == -1)
        return o;
    const long w = FindNext(c, fill, NonSpaceTest);
    return w == -1 ? o : w;
}

// In "ab cd ef", offset 6 finds the space at 5, the letter at 4 and the space at 2, and gives 3.
// From inside a word it goes to the word before, not to the start of the current one.
long BaseEditor::find_prev_word(long o)
{
    const long b = FindPrev(o, SpaceTest);
    if (b == -1)
        return 0;
    const long c = FindPrev(b, NonSpaceTest);
    const long d = FindPrev(c, SpaceTest);
    return (c != -1 && d != -1) ? d + 1 : 0;
}
