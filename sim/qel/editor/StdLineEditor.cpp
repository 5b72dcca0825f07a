/*
 * Edits one line of text in the console, with an arrow at either end where text is hidden. Execute
 * borrows the console state and then loops: the end marks come off, the inherited Process handles
 * the key, and the marks go back on, until Escape, Enter or line feed. The line then goes into a
 * shared recall buffer, which arrow_keys steps through with Up and Down. InstallLineEditor
 * connects this editor to the system's line input and prompts, and RemoveLineEditor disconnects
 * it.
 */
#include "editor/StdLineEditor.h"

#include <string>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/MessageBox.h"
#include "console/SoftKeys.h"
#include "console/TextDialogs.h"
#include "device/screen/DisplayFunctions.h"
#include "device/KeyboardFunctions.h"
#include "editor/RecallBuffer.h"
#include "osapi/OSServices.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "io/IOServices.h"

namespace {

// Shared by all line editors and not owned here, so the buffer must outlive its use. While it is
// null, lines are not recorded and Up and Down only beep.
RecallBuffer* osRecall = nullptr;

// Display code of the left and right arrows.
constexpr char kLeftArrow = 27;
constexpr char kRightArrow = 26;

// What the edit borrowed from the console: its state and the screen under
// the soft-key bar. Put back when the edit ends, also when a stopped program
// unwinds through it.
class ConsoleLoan {
public:
    ConsoleLoan(AlphaManager& console, TSoftKeys& bar) : console_(console), bar_(bar) { console_.GetWindow(&state_); }
    ~ConsoleLoan() { GiveBack(); }
    ConsoleLoan(const ConsoleLoan&) = delete;
    ConsoleLoan& operator=(const ConsoleLoan&) = delete;

    const WindowState& State() const { return state_; }
    void GiveBack()
    {
        // Execute gives the loan back itself before it writes the final newline. Without this
        // guard the destructor would put the old state back a second time and undo the cursor
        // movement of that newline.
        if (returned_)
            return;
        returned_ = true;
        bar_.RestoreBackground();
        console_.PutWindow(&state_);
    }

private:
    AlphaManager& console_;
    TSoftKeys& bar_;
    WindowState state_;
    bool returned_ = false;
};

}  // namespace

StdLineEditor::StdLineEditor() = default;

StdLineEditor::~StdLineEditor() = default;

void StdLineEditor::SetRecallBuffer(RecallBuffer* recall)
{
    osRecall = recall;
}

RecallBuffer* StdLineEditor::GetRecallBuffer()
{
    return osRecall;
}

int StdLineEditor::BuildSoftkeys()
{
    labels = {
        {"DelLn", eoDeleteLine}, {"ClrEnd", eoClearToEnd}, {"DelChar", eoDeleteChar},
        {"CapLock", eoToggleCaps}, {"AnyChar", eoAnyChar},
    };
    return int(labels.size());
}

bool StdLineEditor::Execute(IOPath* p, bool makeWindow)
{
    if (!Prep(p))
        return false;
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return false;
    TSoftKeys bar(BuildSoftkeys(), 1, true, false, false);
    leftMark = MPoint{1, 0};
    // Taken before MakeWindow changes the console, and declared after the bar it refers to, so
    // that it is destroyed first.
    ConsoleLoan loan(*console, bar);
    const short bottom = makeWindow ? MakeWindow() : loan.State().window.bottom;
    // The marks are in window coordinates, where the first column is 1, so 0 and Width() + 1 lie
    // just outside: columns 0 and 21 for a width of 20. The width is that of the window just
    // opened, so this must follow MakeWindow.
    rightMark = MPoint{1, short(console->Width() + 1)};
    PathSetEmpty(p, long(PathGetFill(p)), srStart, true);
    LabelSoft(&bar, bottom);
    Show();
    markEnds();

    short key;
    for (;;) {
        key = bar.WaitForAnyKey(0, false);
        // A wait that ends without a key means that none can come (there is
        // no keyboard): the edit ends as escaped.
        if (key == KeyCode::NoKey)
            key = KeyCode::Escape;
        if (key == KeyCode::Escape || key == KeyCode::Enter || key == KeyCode::LineFeed)
            break;
        // The key may scroll the text and change which arrows are due. If the cells were not
        // restored first, markEnds would save its own arrow as the cell's content.
        restoreEnds();
        Process(key);
        markEnds();
    }

    PathSetEmpty(p, 0, srStart, true);
    std::string line;
    PathScanStringEOL(p, line);
    // Recorded whichever key ended the edit, Escape included; Update drops an empty line or a
    // repeat of the newest one.
    if (osRecall)
        osRecall->Update(line);
    // The scan moved the read position, so the path is rewound for the caller to read the line
    // from its start.
    PathSetEmpty(p, 0, srStart, true);

    loan.GiveBack();
    if (makeWindow) {
        const OSServices* os = console->OS();
        if (os && os->GetDisplayPath())
            output_string(os->GetDisplayPath(), "\n");
        else
            console->Putch('\n');
    }
    return key != KeyCode::Escape;
}

short StdLineEditor::MakeWindow()
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return 0;
    WindowState state;
    console->GetWindow(&state);
    // Turns the cursor's place in the window into a display position, both counted from 1: cursor
    // row 2 in a window whose top is 3 gives row 4.
    const short row = short(state.cursor.v + state.window.top - 1);
    const short column = short(state.cursor.h + state.window.left - 1);
    const short last = lcd_width();
    short right = state.window.right;
    // Keeps the display's last column free for the right mark: on a display of 40 columns the
    // window ends at 39 and the mark stands at 40.
    if (right >= last)
        right = short(last - 1);
    WindInfo window;
    SetMRect(&window.rect, column, row, right, row);
    OpenAlphaWindow(&window);
    // A window too narrow to keep is widened to the display's edge: it still
    // leaves the last column to the right mark, unless it starts there.
    MRect opened = console->WindowRect();
    if (opened.right >= last && opened.left < last) {
        opened.right = short(last - 1);
        console->Window(&opened);
    }
    // The window is one row high, so this row is also the bottom from which Execute places the
    // soft keys.
    return row;
}

bool StdLineEditor::MarkCell(const MPoint& mark) const
{
    // The offsets turn window coordinates into display coordinates. With a column offset of 0 the
    // left mark falls on column 0, off the display, and is neither read nor drawn.
    const int column = mark.h + colOffset;
    const int row = mark.v + rowOffset;
    return column >= 1 && column <= lcd_width() && row >= 1 && row <= lcd_height();
}

void StdLineEditor::markEnds()
{
    AlphaManager* console = Console();
    if (!console)
        return;
    unsigned char c = ' ';
    if (MarkCell(leftMark)) {
        console->GetchNC(&leftMark, c);
        // Saved even when no arrow is drawn, because restoreEnds writes the cell back in either
        // case.
        leftSaved = char(c);
        if (shift > 0)
            console->PutchNC(&leftMark, kLeftArrow);
    }
    if (MarkCell(rightMark)) {
        console->GetchNC(&rightMark, c);
        rightSaved = char(c);
        if (moreRight)
            console->PutchNC(&rightMark, kRightArrow);
    }
}

void StdLineEditor::restoreEnds()
{
    AlphaManager* console = Console();
    if (!console)
        return;
    // Uses the same test as markEnds, so only cells that were saved are written; the two must be
    // called in pairs.
    if (MarkCell(leftMark))
        console->PutchNC(&leftMark, leftSaved);
    if (MarkCell(rightMark))
        console->PutchNC(&rightMark, rightSaved);
}

bool StdLineEditor::arrow_keys(short key)
{
    // An ordinary character gives 0 and so goes on to the path editor, as does every special key
    // but Up and Down.
    const int number = IsNonasciiKey(key) ? GetKeyCode(key) : 0;
    if (number != KeyNumber::Up && number != KeyNumber::Down)
        return PathEditor::arrow_keys(key);
    std::string entry;
    bool fetched = false;
    if (osRecall) {
        if (number == KeyNumber::Up) {
            // The first Up takes the newest entry and so resets the position that an earlier edit
            // left in the shared buffer. With entries a, b, c, Up gives c, Up gives b, Down gives
            // c, and another Down only beeps.
            if (firstRecall) {
                fetched = osRecall->GetFirst(entry);
                if (fetched)
                    firstRecall = false;
            } else {
                fetched = osRecall->Prev(entry);
            }
        } else if (!firstRecall) {
            fetched = osRecall->Next(entry);
        }
    }
    if (!fetched) {
        kbd_beeper(200);
        return true;
    }
    // The old line is cleared only once an entry has been fetched, so a failed recall leaves the
    // text as it was.
    ProgEditOp(eoLineStart);
    ProgEditOp(eoClearToEnd);
    size_t count = entry.size();
    const unsigned long size = PathGetSize(path);
    // An entry of 25 characters in a path of size 10 asks for 15 more; if the path cannot grow,
    // only the first 10 are typed.
    if (size < count && !PathGrow(path, count - size))
        count = size;
    for (size_t i = 0; i < count; ++i)
        AsciiKey(static_cast<unsigned char>(entry[i]));
    return true;
}

void InstallLineEditor(RecallBuffer* recall)
{
    StdLineEditor::SetRecallBuffer(recall);
    IOServices::Installed().lineEditor = [](IOPath* line) {
        StdLineEditor editor;
        return editor.Execute(line, true);
    };
    // The editors ask for a search target and a byte to jump to in the
    // framed string prompt.
    // The prompts edit their line in the window they framed.
    _TextDialog::Services().lineEditor = [](IOPath* line) {
        StdLineEditor editor;
        return editor.Execute(line, false);
    };
    BaseEditor::Prompts().stringDialog = [](const char* prompt, std::string& text) {
        StringDialog dialog;
        return dialog.Execute(prompt, text) == 1;
    };
    InstallSoftKeyBars();
}

void RemoveLineEditor()
{
    IOServices::Installed().lineEditor = nullptr;
    BaseEditor::Prompts().stringDialog = nullptr;
    _TextDialog::Services().lineEditor = nullptr;
    // Cleared here so that no line editor reaches the buffer after its owner destroys it.
    StdLineEditor::SetRecallBuffer(nullptr);
}
