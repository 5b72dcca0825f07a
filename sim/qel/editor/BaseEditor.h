#pragma once

#include <memory>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/EditOpCodes.h"
#include "values/ScreenGeometry.h"
#include "editor/EditError.h"

class AlphaManager;
class IOPath;
class OSServices;
class TSoftKeys;

// Byte tests of the searches: non-zero for a match.
using ByteTest = int (*)(char);
int EolTest(char c);       // LF
int SpaceTest(char c);     // blank, TAB, LF, VT, FF, CR (not above 127)
int NonSpaceTest(char c);  // the opposite of SpaceTest

// value bounded to [low, high]: low when below it, high when above it.
short ibound(short value, short low, short high);

// Banner parts, a bit set.
enum BannerType : int32_t {
    btNoBanner = 0,
    btCentredTitle = 1,  // title centred in the banner row
    btShiftedTitle = 2,  // title shifted with the view (a ruler above the text)
    btPositionMark = 4,  // proportional position marker
    btCursorOffset = 8,  // cursor offset at the right of the banner row
};

// The prompts the editor commands ask through (the search target, the byte
// to jump to): a framed one-line text prompt that edits text in place and
// gives true when the user accepts it. The dialog toolkit installs it; until
// then the commands that ask do nothing, as after an escaped prompt.
//
// The file dialog of the OS the editor runs under (block files, "Store as")
// is installed by the file manager; until then the commands that ask for a
// file do nothing, as after a cancelled dialog. Each starts from fileSpec and
// leaves there the full name it last built (also after a cancel). openFile
// (mode bits 1 read, 2 write, 4 replace) opens the chosen file with the
// line-end conversion both ways, null when cancelled; chooseFile asks for a
// file to write and opens nothing: true when one was chosen, openMode then
// holding the mode the user settled on (bit 4 replace, else append).
struct EditorPrompts {
    std::function<bool(const char* prompt, std::string& text)> stringDialog;
    std::function<std::unique_ptr<IOPath>(OSServices* os, unsigned char mode, const std::string& title,
                                          const std::string& help, std::string& fileSpec)>
        openFile;
    std::function<bool(OSServices* os, const std::string& title, std::string& fileSpec, unsigned char* openMode)>
        chooseFile;
};

// The abstract editor and viewer: shows the text of an in-memory text path
// (a buffer or char-array path) in the current console window, one line per
// window row with a horizontal shift for long lines, and moves a cursor
// through it. It works on the path's bytes in place. Lines end with LF alone;
// every other byte, CR and TAB included, is an ordinary one-column character.
//
// Every command is an EditOpCode performed by ProgEditOp. The base does not
// type or delete: PathEditor adds that, the viewers use the base read-only.
// Subclasses use it in this order: construct, Prep(path), label the soft
// keys (LabelSoft), open the console window, Show(), then Process(key) for
// each key. Language thread only.
//
// Window coordinates are 1-based {row, column} of the console window current
// at Show; the row table holds, for each window row, the text offset where
// the line shown there starts (-1 below the end of the text).
class BaseEditor {
public:
    // The OS the editor runs under (null: none): Print and BlkPRINT send to
    // its serial path (nowhere without an OS), and its file dialog asks for
    // the block files.
    BaseEditor(bool readOnly, OSServices* os);
    virtual ~BaseEditor();
    BaseEditor(const BaseEditor&) = delete;
    BaseEditor& operator=(const BaseEditor&) = delete;

    // The prompts installed for every editor.
    static EditorPrompts& Prompts();

    // ---- set-up, view and commands -------------------------------------------
    // Sizes the editor to the current console window and draws the text with
    // the cursor at the path's read position, in insert mode.
    virtual void Show();
    // One key press.
    virtual void Process(short key) = 0;
    // The banner row just above the window (none when the window starts on
    // the display's first row). Call after Show.
    virtual void DefineBanner(BannerType type, const char* title);
    // Performs one command; always ends with update_cursor_pos.
    virtual void ProgEditOp(EditOpCode op);
    // The 1-based line number of the cursor offset.
    virtual int TextRow();
    // The cursor's text column (shift plus its window column).
    virtual int TextColumn();
    // The offset of line n (1-based; 0 for 0 and 1; the last line's start
    // beyond the text).
    virtual long LineStart(unsigned int n);
    // Types a character; the base types nothing.
    virtual short AsciiKey(short key);
    // Accepts an in-memory text path; any other raises run-time error 33
    // ("Illegal IOPATH type") without halting and gives false.
    virtual bool Prep(IOPath* path);
    // Labels the bar from the editor's labels and fits it to the window
    // whose bottom row (absolute) is given; true when the window overlaps the
    // bar. A null bar gives false.
    virtual bool LabelSoft(TSoftKeys* bar, short windowBottom);
    // Subclasses perform their own codes here (true: performed).
    virtual bool CommandOverrides(EditOpCode op);

    // ---- searches ---------------------------------------------------------------
    virtual long FindNext(long from, long to, ByteTest test);
    virtual long FindPrev(long pos, ByteTest test);
    virtual void DrawBanner();
    virtual long StringFindNext(std::string& s, ByteTest test);
    virtual long StringFindPrev(std::string& s, ByteTest test);
    // Rebuilds the view around an offset (its line on the middle row when
    // enough lines precede it).
    virtual void jump_to_refresh(long offset);
    // Clears the window and draws it from the line holding the offset.
    virtual void edit_refresh(long offset);
    virtual long next_nl_pos(long limit, long from);
    virtual long prev_nl_pos(long pos, int displacement);
    virtual void update_cursor_pos();
    virtual void UpdateLocator();
    virtual void grope_along(int r);
    // Draws the columns left to right of window row top.
    virtual void edit_print_line(MRect* cells);
    virtual void repaint(int fromRow);
    virtual bool find_next();

    // ---- cursor movement -------------------------------------------------------
    virtual long find_next_word(long offset);
    virtual long find_prev_word(long offset);
    virtual void forward_space();
    virtual void back_space();
    virtual void grope_back(int r);
    virtual void reverse_feed();
    virtual void line_feed();
    virtual void jump_to(long offset);
    virtual void page_right();
    virtual void page_left();
    virtual void page_up();
    virtual void page_dn();
    virtual void scroll_right();
    virtual void scroll_left();
    virtual void scroll_up(int fromRow);
    virtual void scroll_down(int fromRow);
    virtual void jump_to_start();
    virtual void jump_to_end();
    virtual void home();
    virtual void end();
    virtual void jump_to_window_bot();

    // ---- commands that ask, blocks, printing ------------------------------------
    virtual void JumpAsk();
    virtual void SortAsk();
    virtual bool block_prep(MPoint* dest, long* count, long* destOffset);
    virtual void set_block_top();
    virtual void set_block_bot();
    virtual void block_set(long* mark);
    virtual void block_print(IOPath* to);
    virtual void block_adjust(long at, long count, int direction);
    virtual bool block_store();
    // Asks the file dialog for a file (mode 1 to read, 2 to write), opened
    // with the line-end conversion both ways, the name offered first; on
    // success the name becomes the one chosen. Null when the user cancels.
    std::unique_ptr<IOPath> AskFile(short mode, const char* title, const char* help, std::string& name) const;
    virtual void block_sort();
    virtual void search();
    virtual void print_all();
    // Row r's line length with its LF (0 for a row that shows no line).
    virtual long linelength(int r);
    // Inserts count bytes at offset `at` of row r's line (set to fill unless
    // it is 0); false with edit error 1 when the text cannot grow.
    virtual bool grow_line(int r, long at, long count, char fill);
    // The cursor keys; false for every other key.
    virtual bool arrow_keys(short key);
    // Soft key n performs label n's code.
    virtual bool StdSoftExec(short key);

    // ---- state -------------------------------------------------------------------
    long EdLineLengthNoEol(int r);
    // The line on the cursor's row without its LF; empty when it shows none.
    std::string CurrentLine();
    static void adjust_block(long* mark, long at, long count, int direction);
    // The last edit error; cleared when asked.
    EditError LastError(bool clear);
    // Shows the last edit error's message (a box that waits for a key) and
    // clears it.
    void ErrorReport();
    void DoThis(EditOpCode op) { ProgEditOp(op); }
    bool ArrowKeys(short key) { return arrow_keys(key); }
    short LastOp() const { return short(lastOp); }

    long CursorOffset() const { return cursorOffset; }
    bool Changed() const { return changed; }
    bool InsertMode() const { return insertMode; }
    long Shift() const { return shift; }
    MPoint Cursor() const { return cursor; }
    long BlockTop() const { return blockTop; }
    long BlockBot() const { return blockBot; }
    long RowStart(int r) const;
    const std::vector<LabelCode>& Labels() const { return labels; }

    // The search target of every editor and viewer (SETTARGET, GETTARGET).
    static void set_target(const char* text);
    static const char* get_target();
    // The file name last chosen for writing a block or reading a file in,
    // offered by the next such file dialog.
    static std::string& BlockFileName();

protected:
    long Fill() const;
    // The console the editor draws on (the one current at Show).
    AlphaManager* Console() const { return console; }
    MPoint WhereCursor() const;
    void GotoCursor(int column, int row);
    // Draws columns first to last of window row r.
    void DrawRowColumns(int r, int first, int last);
    // Removes count bytes at offset at; later row starts drop with them (a
    // start beyond the new fill becomes -1) and the block marks follow.
    void RemoveBytes(int r, long at, long count);
    // Rebuilds the row table from row fromRow down (from the row above).
    void RegropeFrom(int fromRow);
    // Writes the sorted lines in ascending or descending order, each with LF.
    void WriteSorted(std::vector<std::string>& lines, bool descending);
    // Asks the sort direction: 'A', 'D' or 0 for Escape.
    short AskSortDirection();
    // The OS's serial path; null without an OS.
    IOPath* SerialPath() const;

    // The OS the editor runs under; null when none.
    OSServices* const os_;
    IOPath* path = nullptr;
    long cursorOffset = 0;
    bool changed = false;
    short blockAttr = 1;
    EditOpCode lastOp = eoNone;
    bool insertMode = true;
    std::vector<LabelCode> labels;
    std::vector<uint8_t> rowText;
    std::vector<uint8_t> rowAttr;
    short rows = 0;
    short cols = 0;
    short rowOffset = 0;
    short colOffset = 0;
    long shift = 0;
    MPoint cursor;
    bool moreRight = false;
    long blockTop = -1;
    long blockBot = -1;
    bool showBlock = true;
    short normalAttr = 0;
    bool readOnly;
    EditError lastError = eeNone;
    int32_t bannerFlags = btNoBanner;
    const char* bannerText = nullptr;
    unsigned int bannerLen = 0;
    std::vector<long> rowStarts;

private:
    AlphaManager* console = nullptr;
};
