/*
 * Turns keys and edit operation codes into changes of a text held in memory. Process tries a key
 * as typing, then as a cursor key, then as a soft key; edit_keys hands editing keys on as
 * operation codes through ProgEditOp, and CommandOverrides maps such codes to the methods that
 * change the text. Those methods work out a byte offset from the row's start, the sideways shift
 * and the cursor column; a row start of -1 means that the row has no line. Where lines move, the
 * row starts must be brought up to date before the repaint, since drawing and later offsets depend
 * on them.
 */
#include "editor/PathEditor.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "console/KeyCodes.h"
#include "console/KeyInput.h"
#include "device/fs/HostFileSystem.h"
#include "io/BufferPath.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"

PathEditor::PathEditor(OSServices* os) : BaseEditor(false, os) {}

PathEditor::~PathEditor() = default;

void PathEditor::Process(short key)
{
    if (!edit_keys(key) && !arrow_keys(key))
        StdSoftExec(key);
    ErrorReport();
}

// Keys with an ASCII code are always used up here; of the others only Delete, Insert and
// DeleteChar are, and false leaves the rest to the cursor and soft keys.
bool PathEditor::edit_keys(short key)
{
    if (!IsNonasciiKey(key)) {
        if (key == KeyCode::Backspace)
            ProgEditOp(eoDeleteBack);
        else if (key == KeyCode::LineFeed || key == KeyCode::Enter)
            ProgEditOp(eoEnter);
        else
            AsciiKey(key);
        return true;
    }
    switch (GetKeyCode(key)) {
    // Shift empties the line by going to its start first, Ctrl removes the line itself; Delete
    // alone changes nothing but still counts as handled.
    case KeyNumber::Delete:
        if (IsShifted(key)) {
            ProgEditOp(eoLineStart);
            ProgEditOp(eoClearToEnd);
        } else if (IsCtrled(key)) {
            ProgEditOp(eoDeleteLine);
        }
        return true;
    case KeyNumber::Insert:
        ProgEditOp(eoToggleInsert);
        return true;
    case KeyNumber::DeleteChar:
        ProgEditOp(eoDeleteChar);
        return true;
    default:
        return false;
    }
}

bool PathEditor::CommandOverrides(EditOpCode op)
{
    switch (op) {
    case eoEnter:
        edit_eol();
        break;
    case eoSplitLine:
        split_insert();
        break;
    case eoDeleteBack:
        del_key();
        break;
    case eoDeleteChar:
        del_char();
        break;
    case eoDeleteLine:
        del_line();
        break;
    case eoClearToEnd:
        clear_to_end();
        break;
    case eoAnyChar: {
        const short code = AnyChar();
        // -1 types nothing; a code that is not ASCII goes in as its escape text instead of a
        // single byte.
        if (code != -1) {
            if (IsNonasciiKey(code))
                NonAsciiKey(code);
            else
                AsciiKey(code);
        }
        break;
    }
    case eoBlockCopy: {
        MPoint at = WhereCursor();
        block_copy(&at);
        break;
    }
    case eoBlockMove: {
        MPoint at = WhereCursor();
        block_move(&at);
        break;
    }
    case eoBlockDelete:
        block_delete();
        break;
    case eoBlockRead:
        block_read();
        break;
    default:
        return false;
    }
    changed = true;
    return true;
}

// ---- typing ----------------------------------------------------------------------------

void PathEditor::update_text(IOPath* p, long offset, char ch)
{
    if (p && offset >= 0)
        p->SetDataAt(static_cast<unsigned long>(offset), ch);
}

short PathEditor::AsciiKey(short key)
{
    if (key < 0 || key > 255 || readOnly || !Console() || !path)
        return key;
    GotoCursor(cursor.h, cursor.v);
    changed = true;
    const int r = cursor.v;
    const long start = RowStart(r);
    if (start != -1) {
        const long length = EdLineLengthNoEol(r);
        // Columns count from 1 and include the part of the line shifted out of view: with shift 10
        // and the cursor in cell 3 the column is 13, and the byte lies 12 after the line's start.
        const long column = shift + cursor.h;
        const long at = start + column - 1;
        bool typed = false;
        if (length < column) {
            // Beyond the end of the line: blanks up to the cursor, the
            // character in the cursor's cell (in either mode).
            if (grow_line(r, length, column - length, ' ')) {
                update_text(path, at, char(key));
                DrawRowColumns(r, int(length - shift + 1), cursor.h);
                typed = true;
            }
        } else if (!insertMode) {
            // The column lies within the line here, so overwriting replaces a character and cannot
            // hit the line feed.
            update_text(path, at, char(key));
            DrawRowColumns(r, cursor.h, cursor.h);
            typed = true;
        } else if (grow_line(r, column - 1, 1, 0)) {
            // grow_line has opened a gap of one byte under the cursor; everything to its right has
            // moved, so the row is redrawn up to its last column.
            update_text(path, at, char(key));
            DrawRowColumns(r, cursor.h, cols);
            typed = true;
        }
        // The cursor moves on only when the character was stored, so a failed grow_line leaves it
        // in place.
        if (typed)
            forward_space();
    }
    update_cursor_pos();
    return key;
}

void PathEditor::NonAsciiKey(short key)
{
    char text[8];
    const unsigned code = static_cast<uint16_t>(key);
    // Key 0x012A becomes a backslash and k012a: six characters and the closing zero, which fit the
    // eight bytes. Each one goes through AsciiKey and so obeys insert or overwrite mode.
    std::snprintf(text, sizeof text, "\\k%02x%02x", (code >> 8) & 0xFF, code & 0xFF);
    for (const char* c = text; *c; ++c)
        AsciiKey(static_cast<unsigned char>(*c));
}

// ---- deleting ---------------------------------------------------------------------------

void PathEditor::del_key()
{
    // The cursor moves first, so del_char works on the position it has reached.
    back_space();
    del_char();
}

void PathEditor::del_char()
{
    const MPoint c = WhereCursor();
    const int r = c.v;
    const long start = RowStart(r);
    if (start == -1)
        return;
    const long column = shift + c.h;
    const long length = EdLineLengthNoEol(r);
    const long at = start + column - 1;
    if (column > length) {
        // Past the line's last character: the line end goes and the next
        // line joins at the cursor. The last line has no line end to remove.
        if (RowStart(r + 1) == -1)
            return;
        // Blanks fill the space up to the cursor so that the line feed lands exactly on the offset
        // to be removed: with length 3 and column 6, two blanks take offsets 3 and 4 and the line
        // feed moves to 5.
        if (!grow_line(r, length, column - length - 1, ' '))
            return;
        RemoveBytes(r, at, 1);
        // With one line feed fewer the rows below show other lines, so their starts are found
        // again before the repaint.
        RegropeFrom(r + 1);
        repaint(r);
    } else {
        if (at >= Fill())
            return;
        // The byte removed is not a line feed, so no line moves to another row and redrawing this
        // row from the cursor is enough.
        RemoveBytes(r, at, 1);
        DrawRowColumns(r, c.h, cols);
    }
    GotoCursor(c.h, c.v);
}

void PathEditor::del_line()
{
    const MPoint c = WhereCursor();
    const int r = c.v;
    const long start = RowStart(r);
    if (start == -1)
        return;
    // The last line has no row after it, so it is emptied rather than removed, and the cursor ends
    // in its first column.
    if (RowStart(r + 1) == -1) {
        home();
        clear_to_end();
        return;
    }
    RemoveBytes(r, start, linelength(r));
    RegropeFrom(r + 1);
    repaint(r);
    GotoCursor(c.h, c.v);
}

void PathEditor::clear_to_end()
{
    const MPoint c = WhereCursor();
    const int r = c.v;
    const long start = RowStart(r);
    if (start == -1)
        return;
    const long column = shift + c.h;
    const long length = EdLineLengthNoEol(r);
    if (column - 1 >= length)
        return;
    // The line feed stays: with length 10 and column 4, the seven bytes at offsets 3 to 9 go and
    // three characters remain.
    RemoveBytes(r, start + column - 1, length - column + 1);
    DrawRowColumns(r, c.h, cols);
    GotoCursor(c.h, c.v);
}

// ---- splitting and Enter ----------------------------------------------------------------

void PathEditor::split_insert()
{
    const MPoint c = WhereCursor();
    const int r = c.v;
    const long start = RowStart(r);
    if (start == -1)
        return;
    const long column = shift + c.h;
    const long length = EdLineLengthNoEol(r);
    // A cursor beyond the end splits right after the last character and adds no blanks: length 3
    // and column 6 split at offset 3, while length 8 and column 6 split at 5.
    const long at = length < column ? length : column - 1;
    if (!grow_line(r, at, 1, '\n'))
        return;
    // The row table has an entry for one row below the window, so index rows + 1 may still be set.
    // The new line's start is already known, which leaves RegropeFrom only the rows after it.
    if (r + 1 <= rows + 1)
        rowStarts[size_t(r) + 1] = start + at + 1;
    RegropeFrom(r + 2);
    repaint(r);
    GotoCursor(c.h, c.v);
}

void PathEditor::edit_eol()
{
    // In overwrite mode Enter leaves the text as it is and only moves the cursor.
    if (insertMode)
        split_insert();
    if (shift != 0) {
        shift = 0;
        repaint(1);
    }
    home();
    line_feed();
    const MPoint c = WhereCursor();
    // On the bottom row with more text below, the window scrolls by one and the cursor goes up
    // with its line, so the following line comes into view. A one-row window has no row above to
    // go to and is left out.
    if (rows > 1 && c.v == rows && RowStart(rows + 1) != -1) {
        scroll_up(1);
        GotoCursor(1, rows - 1);
    }
}

// ---- blocks -------------------------------------------------------------------------------

void PathEditor::block_copy(MPoint* at)
{
    long n = 0;
    long dest = 0;
    if (!block_prep(at, &n, &dest))
        return;
    const int r = at->v;
    // The gap is opened before blockTop is read, because the block marks move with the bytes: for
    // a block at 10 to 14 and a target of 4, the source then starts at 15.
    if (!grow_line(r, dest - RowStart(r), n, ' '))
        return;
    PathCopyBytes(path, static_cast<unsigned long>(dest), static_cast<unsigned long>(blockTop), n);
    // From here on the marks cover the copy, not the original.
    blockTop = dest;
    blockBot = dest + n - 1;
    edit_refresh(RowStart(1));
}

void PathEditor::block_move(MPoint* at)
{
    long n = 0;
    long dest = 0;
    if (!block_prep(at, &n, &dest))
        return;
    // The block is saved first, because sliding the bytes between it and the target overwrites it.
    const std::string bytes = GetString(path, static_cast<unsigned long>(blockTop), static_cast<unsigned long>(n));
    if (dest > blockBot) {
        // Moving down: for a block at 2 to 4 and a target of 8, bytes 5 to 7 slide to 2, and the
        // target drops by 3 to 5 because the text before it got shorter.
        PathCopyBytes(path, static_cast<unsigned long>(blockTop), static_cast<unsigned long>(blockBot + 1),
                      dest - blockBot - 1);
        dest -= n;
    } else {
        // Moving up: for a block at 5 to 7 and a target of 2, bytes 2 to 4 slide to 5 and the
        // block goes to 2. The text keeps its length either way, so no room is needed.
        PathCopyBytes(path, static_cast<unsigned long>(dest + n), static_cast<unsigned long>(dest), blockTop - dest);
    }
    PathCopyBytes(path, static_cast<unsigned long>(dest), bytes.data(), long(bytes.size()));
    blockTop = dest;
    blockBot = dest + n - 1;
    edit_refresh(RowStart(1));
}

void PathEditor::block_delete()
{
    if (blockTop == -1 || blockBot == -1 || blockBot < blockTop)
        return;
    const long at = blockTop;
    // A bottom mark past the text is cut to the last byte: marks 10 and 25 in a text of 20 bytes
    // give 10 bytes.
    const long n = std::min(blockBot, Fill() - 1) - blockTop + 1;
    if (n <= 0)
        return;
    RemoveBytes(0, at, n);
    blockTop = -1;
    blockBot = -1;
    jump_to_refresh(at);
}

bool PathEditor::block_read()
{
    std::unique_ptr<IOPath> file = AskFile(1, "Insert what file?",
                                           "The file you select will be\ninserted into the text at the\ncursor location",
                                           BlockFileName());
    if (!file)
        return false;
    if (file_exists(BlockFileName().c_str()) != 1)
        return false;
    // The file is read whole and released before the text changes, so its length is known for the
    // room check.
    BufferPath bytes(0u);
    PathToPath(file.get(), &bytes);
    file.reset();
    const long length = long(bytes.GetFill());
    // A cursor beyond the end of its line takes the file after blanks up to
    // it, as typing there would: no byte lands past the end of the line.
    const int r = cursor.v;
    const long start = RowStart(r);
    const long lineLength = start == -1 ? 0 : EdLineLengthNoEol(r);
    const long column = start == -1 ? 0 : shift + cursor.h - 1;
    const long pad = std::max(0L, column - lineLength);
    const long at = start == -1 ? Fill() : start + column;
    const long room = long(PathGetSize(path)) - Fill();
    // Room for blanks and file together is made before any byte moves, so a failure leaves the
    // text unchanged: with 4 bytes free, 2 blanks and 10 file bytes, the path must grow by 8.
    if (room < pad + length && !PathGrow(path, static_cast<unsigned long>(pad + length - room))) {
        lastError = eeSpaceFull;
        return false;
    }
    if (pad > 0)
        grow_line(r, lineLength, pad, ' ');
    if (length > 0) {
        // Read only now, since the blanks have moved the end of the text. The tail must go up by
        // the file's length before the file's bytes take its place.
        const long fill = Fill();
        PathCopyBytes(path, static_cast<unsigned long>(at + length), static_cast<unsigned long>(at), fill - at);
        PathCopyBytes(path, static_cast<unsigned long>(at), bytes.MakeString(0, bytes.GetFill()).data(), length);
        PathSetFill(path, length, srCurrent);
    }
    blockTop = at;
    // An empty file puts the bottom mark one below the top, which block_delete takes as no block.
    blockBot = at + length - 1;
    edit_refresh(RowStart(1));
    return true;
}
