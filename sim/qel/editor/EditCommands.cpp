// The editor commands: performing an EditOpCode, the shared search target,
// jumping to an offset, sorting the text or the block, the block marks,
// printing and writing the block, and the edit errors with their report.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/AlphaManager.h"
#include "console/MessageBox.h"
#include "device/KeyboardFunctions.h"
#include "editor/BaseEditor.h"
#include "osapi/OSServices.h"
#include "io/BufferPath.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"

namespace {

// The search target of every editor, viewer and editor object.
std::string xEditTarget;
// The file name last chosen for writing a block or reading a file in.
std::string xBlockFile;

// One row of the message table. FindEditError compares the codes, so the order is free, but a code
// without a row has no message and ErrorReport drops it silently.
struct EditErrorEntry {
    EditError code;
    const char* message;
};

constexpr EditErrorEntry StdEditErrors[] = {
    {eeNone, ""},
    {eeSpaceFull, "Edit space full"},
    {eeEOF, "EOF encountered"},
    {eeNoBlock, "No block defined"},
    {eeBlockEmpty, "Block is empty"},
    {eeBadDestination, "Illegal destination"},
    {eeTargetNotFound, "Target not found"},
};

}  // namespace

const char* FindEditError(EditError code)
{
    for (const EditErrorEntry& entry : StdEditErrors)
        if (entry.code == code)
            return entry.message;
    return nullptr;
}

// Gives the shared string itself, so a name stored through the reference becomes the next default
// in every editor.
std::string& BaseEditor::BlockFileName()
{
    return xBlockFile;
}

void BaseEditor::set_target(const char* text)
{
    xEditTarget = text ? text : "";
}

// The pointer is into the shared string and holds only until the target changes.
const char* BaseEditor::get_target()
{
    return xEditTarget.c_str();
}

EditError BaseEditor::LastError(bool clear)
{
    const EditError error = lastError;
    if (clear)
        lastError = eeNone;
    return error;
}

// Clears the error as it reports it, so one failure is shown once.
void BaseEditor::ErrorReport()
{
    if (lastError == eeNone)
        return;
    const char* message = FindEditError(lastError);
    lastError = eeNone;
    if (message)
        ConsoleMessage(message);
}

// Performs one command: the console cursor is put back at the editor's own position, the command
// moves it, and update_cursor_pos takes the result over. CommandOverrides comes first and can
// replace a command by returning true. The operation is recorded in lastOp even when there is no
// console or text to work on.
void BaseEditor::ProgEditOp(EditOpCode op)
{
    lastOp = op;
    if (!Console() || !path)
        return;
    GotoCursor(cursor.h, cursor.v);
    if (!CommandOverrides(op)) {
        switch (op) {
        case eoRepaint:
            repaint(1);
            break;
        case eoToggleLineMark: {
            const MRect line = MakeMRect(1, cursor.v, cols, cursor.v);
            Console()->BlockAttribToggle(&line, 1);
            break;
        }
        case eoInsertMode:
            insertMode = true;
            Console()->Cursor(ctUnderline);
            break;
        case eoOverwriteMode:
            insertMode = false;
            Console()->Cursor(ctBlock);
            break;
        case eoToggleInsert:
            ProgEditOp(insertMode ? eoOverwriteMode : eoInsertMode);
            return;  // the inner call has updated the cursor and lastOp
        case eoCapsOn:
            set_caps_lock(1);
            break;
        case eoCapsOff:
            set_caps_lock(0);
            break;
        case eoToggleCaps:
            set_caps_lock(get_caps_lock() ? 0 : 1);
            break;
        case eoRight:
            forward_space();
            break;
        case eoLeft:
            back_space();
            break;
        case eoUp:
            reverse_feed();
            break;
        case eoDown:
            line_feed();
            break;
        case eoWordRight:
            // The word moves start from cursorOffset, which still describes the position before
            // this command.
            jump_to(find_next_word(cursorOffset));
            break;
        case eoWordLeft:
            jump_to(find_prev_word(cursorOffset));
            break;
        case eoPageLeft:
            page_left();
            break;
        case eoPageRight:
            page_right();
            break;
        case eoPageUp:
            page_up();
            break;
        case eoPageDown:
            page_dn();
            break;
        case eoTextStart:
            jump_to_start();
            break;
        case eoTextEnd:
            // The jump lands on the last byte, and home then goes to the first column of that
            // line.
            jump_to_end();
            home();
            break;
        case eoLineStart:
            home();
            break;
        case eoLineEnd:
            end();
            break;
        case eoWindowTop:
            GotoCursor(WhereCursor().h, 1);
            break;
        case eoWindowBottom:
            jump_to_window_bot();
            break;
        case eoJumpToReadPos:
            jump_to(long(PathGetEmpty(path)));
            break;
        case eoJumpAsk:
            JumpAsk();
            break;
        case eoSortAsk:
            SortAsk();
            break;
        case eoBlockStart:
            set_block_top();
            break;
        case eoBlockEnd:
            set_block_bot();
            break;
        case eoBlockPrint:
            block_print(SerialPath());
            break;
        case eoBlockWrite:
            block_store();
            break;
        case eoBlockSort:
            block_sort();
            break;
        case eoFind:
            search();
            break;
        case eoFindAgain:
            find_next();
            break;
        case eoPrintAll:
            print_all();
            break;
        // An unknown code does nothing, but the cursor position is still brought up to date.
        default:
            break;
        }
    }
    update_cursor_pos();
}

// ---- search and jump ---------------------------------------------------------------------

void BaseEditor::search()
{
    // The dialog edits the shared target in place, so the new text also serves later searches in
    // the other editors.
    const auto& ask = Prompts().stringDialog;
    if (ask && ask("Search Target", xEditTarget))
        find_next();
}

bool BaseEditor::find_next()
{
    // Starts one byte after the cursor, so that repeating the search doesn't find the same place
    // again. There is no wrap to the start of the text.
    PathSetEmpty(path, cursorOffset + 1, srStart, true);
    if (xEditTarget.empty() || PathReadThru(path, xEditTarget.c_str()) != 1) {
        lastError = eeTargetNotFound;
        return false;
    }
    // The read position is just after the match: "cat" found at 10 leaves it at 13, and 13 - 3
    // gives 10.
    jump_to(long(PathGetEmpty(path)) - long(xEditTarget.size()));
    return true;
}

void BaseEditor::JumpAsk()
{
    const auto& ask = Prompts().stringDialog;
    std::string text;
    // Text that doesn't begin with a number gives 0, the start of the text.
    if (ask && ask("Jump to byte #", text))
        jump_to_refresh(std::strtol(text.c_str(), nullptr, 10));
}

// ---- sorting -------------------------------------------------------------------------------

short BaseEditor::AskSortDirection()
{
    short keys[] = {'A', 'D', 27, 0};
    const short key = ConMess("A) Ascending (a..z)\nD) Descending (z..a)", "Sort which direction", ltTopLeft, "(A/D)",
                              ltBottomRight, 1, keys, 0);
    // Escape becomes 0, which both sort commands take as a cancel before they change anything.
    return key == 'A' || key == 'D' ? key : 0;
}

// Writes the lines at the path's write position, so the caller must first have cut off the text
// they replace. Each line gets a line end, including a last one that had none before.
void BaseEditor::WriteSorted(std::vector<std::string>& lines, bool descending)
{
    // Unsigned byte order: upper case before lower case, a prefix first.
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // Plain char may be signed, which would put bytes from 128 up before the letters.
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    });
    if (descending)
        std::reverse(lines.begin(), lines.end());
    for (const std::string& line : lines)
        path->output("%s\n", line.c_str());
}

void BaseEditor::SortAsk()
{
    const short direction = AskSortDirection();
    if (direction == 0)
        return;
    home();
    // Kept to find the line again after sorting, when its offset has changed.
    const std::string remembered = CurrentLine();
    PathSetEmpty(path, 0, srStart, true);
    std::vector<std::string> lines;
    std::string line;
    // Only a negative result ends the loop; 0 still stores a line. All the text must be in memory
    // before Reset empties the path.
    while (PathScanStringEOL(path, line) >= 0)
        lines.push_back(line);
    path->Reset();
    WriteSorted(lines, direction == 'D');
    PathSetEmpty(path, 0, srStart, true);
    // Stays 0 when the line isn't found, so the view then starts at the top.
    unsigned long at = 0;
    path->Find(remembered, 1, at);
    jump_to_refresh(long(at));
}

// Sorts from blockTop up to the end of the line that holds blockBot. What follows is set aside in
// rest, the text is cut at blockTop, and then the sorted lines and the rest are written back.
void BaseEditor::block_sort()
{
    if (!block_prep(nullptr, nullptr, nullptr))
        return;
    const short direction = AskSortDirection();
    if (direction == 0)
        return;
    home();
    PathSetEmpty(path, blockTop, srStart, true);
    BufferPath rest(0u);
    std::vector<std::string> lines;
    std::string line;
    while (PathScanStringEOL(path, line) >= 0) {
        lines.push_back(line);
        // With blockBot at 9, a line that ends with the read position at 10 is the last one
        // sorted. The remainder must be copied now, before PathSetFill cuts it off.
        if (long(PathGetEmpty(path)) > blockBot) {
            path->SendTo(&rest);
            break;
        }
    }
    PathSetEmpty(path, blockTop, srStart, true);
    PathSetFill(path, blockTop, srStart);
    WriteSorted(lines, direction == 'D');
    // Taken before the rest is appended, so the mark ends on the last sorted byte; a last line
    // without a line end makes the block one byte longer.
    blockBot = Fill() - 1;
    const std::string tail = rest.MakeString(0, rest.GetFill());
    for (char c : tail)
        path->AddChar(static_cast<unsigned char>(c));
    jump_to_refresh(blockTop);
}

// ---- block marks ------------------------------------------------------------------------------

void BaseEditor::block_set(long* mark)
{
    // Turns the cursor into a text offset. With the row at 100 and length 10, column 5 gives 104,
    // while column 20 lies past the end and gives 109. A row outside the text leaves the mark as
    // it was.
    const long start = RowStart(cursor.v);
    if (start == -1)
        return;
    const long off = shift + cursor.h - 1;
    const long length = linelength(cursor.v);
    *mark = off <= length ? start + off : start + length - 1;
}

void BaseEditor::set_block_top()
{
    block_set(&blockTop);
    repaint(1);
}

void BaseEditor::set_block_bot()
{
    // The block ends before the cursor while blockBot is the last byte included: a cursor at 105
    // gives 104.
    block_set(&blockBot);
    if (blockBot != -1)
        --blockBot;
    repaint(1);
}

// Checks the block before any command uses it, and records the error on failure. With null
// pointers it checks the marks alone; the destination is examined only when both dest and
// destOffset are given. The count is stored even if the destination is then refused.
bool BaseEditor::block_prep(MPoint* dest, long* count, long* destOffset)
{
    if (blockTop == -1) {
        lastError = eeNoBlock;
        return false;
    }
    // A missing bottom mark means up to the end of the text, and is stored as a real mark from
    // here on.
    if (blockBot == -1)
        blockBot = Fill() - 1;
    // Both ends are included: 10 to 14 is 5 bytes, and a bottom just before the top gives 0, an
    // empty block.
    const long n = blockBot - blockTop + 1;
    if (n <= 0) {
        lastError = eeBlockEmpty;
        return false;
    }
    if (count)
        *count = n;
    if (!dest || !destOffset)
        return true;
    const int row = dest->v;
    const long start = RowStart(row);
    if (row < 1 || row > rows || start == -1) {
        lastError = eeBadDestination;
        return false;
    }
    const long inLine = shift + dest->h - 1;
    *destOffset = start + inLine;
    // A destination on any byte of the block, the first and last included, is refused.
    if (*destOffset >= blockTop && *destOffset <= blockBot) {
        lastError = eeBadDestination;
        return false;
    }
    const long length = EdLineLengthNoEol(row);
    // A destination beyond the line's end needs text up to it: with length 10 and inLine 14, four
    // spaces are added at column offset 10.
    if (inLine > length && !grow_line(row, length, inLine - length, ' '))
        return false;
    return true;
}

void BaseEditor::block_print(IOPath* to)
{
    long n = 0;
    if (block_prep(nullptr, &n, nullptr))
        PathToPathCount(path, to, blockTop, n, 1);
}

IOPath* BaseEditor::SerialPath() const
{
    return os_ ? os_->GetCommPath() : nullptr;
}

void BaseEditor::print_all()
{
    PathToPathCount(path, SerialPath(), 0, Fill(), 1);
}

std::unique_ptr<IOPath> BaseEditor::AskFile(short mode, const char* title, const char* help,
                                            std::string& name) const
{
    const auto& open = Prompts().openFile;
    if (!open)
        return nullptr;
    // The dialog works on a copy, so the remembered name changes only when a file was really
    // opened.
    std::string fileSpec = name;
    std::unique_ptr<IOPath> file = open(os_, static_cast<unsigned char>(mode), title, help ? help : "", fileSpec);
    if (file)
        name = fileSpec;
    return file;
}

bool BaseEditor::block_store()
{
    std::unique_ptr<IOPath> file = AskFile(2, "Write BLOCK to file",
                                           "The file you enter will receive the\ndata block highlighted in the editor",
                                           xBlockFile);
    if (!file)
        return false;
    block_print(file.get());
    // The success of the writing is known only after Finish. The message can use xBlockFile
    // because AskFile has stored the chosen name there.
    if (file->Finish())
        return true;
    ConsoleMessage(("Cannot write " + xBlockFile).c_str());
    return false;
}
