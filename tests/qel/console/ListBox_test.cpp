/*
 * Drives a list box with queued keys and direct calls, then reads back its cursor, its first shown
 * line and the characters and attributes on the screen. The fixture owns the lines that the boxes
 * point to. Keys have to be queued before the call that reads them, because the test's own thread
 * runs the box. Line indexes count from 0, while screen rows and columns count from 1. The search
 * target is static and carries over between boxes.
 */
#include <string>

#include "ConsoleFixture.h"
#include "console/KeyCodes.h"
#include "console/ListBox.h"
#include "device/KeyboardFunctions.h"
#include "editor/StdLineEditor.h"
#include "values/JStrings.h"

namespace {

// A list box whose column offset a test can set.
class ProbeBox : public ListBox {
public:
    using ListBox::ListBox;
    // Lets a test start from an offset that paging does not reach by itself, such as 5.
    void SetOffset(int offset) { offset_ = offset; }
};

// A list box over the real text screen of a thread object that is not
// started; keys are queued before the box runs. Its search prompt edits in
// the system's line editor, installed as at start-up.
class ListBoxTest : public ConsoleTest {
protected:
    void SetUp() override { InstallLineEditor(nullptr); }
    void TearDown() override { RemoveLineEditor(); }
    void fill(int n)
    {
        for (int i = 0; i < n; ++i)
            lines.Add("Line " + std::to_string(i));
    }
    static void keys(std::initializer_list<int> codes)
    {
        for (int code : codes)
            put_key(int16_t(code));
    }
    uint8_t attr(int col, int r) const { return screen().attrAt(col, r); }

    JStrings lines;
};

const int kDown = MakeKeyCode(KeyNumber::Down);
const int kUp = MakeKeyCode(KeyNumber::Up);
const int kEnd = MakeKeyCode(KeyNumber::End);
const int kF2 = MakeKeyCode(SoftKeyNumber(2));

}  // namespace

TEST_F(ListBoxTest, TheEndingKeyAndItsCommandComeBack)
{
    fill(3);
    ListBox box(&lines, 5, 1);
    box.AddSoftKey(2, "Pick", eoExitSelect, 'P');
    struct Case {
        std::initializer_list<int> keys;
        short key;
        int32_t op;
        int cursor;
    };
    // One box runs all cases, so each starts at the cursor the last one left. The unbound 'x' does
    // not end its run, which goes on to the soft key.
    const Case cases[] = {
        {{27}, 27, eoExitCancel, 0},
        {{kDown, 13}, 13, eoExitSelect, 1},
        {{'x', kF2}, 'P', eoExitSelect, 1},  // a soft key answers with its hot key
        {{kUp, 'p'}, 'P', eoExitSelect, 0},  // characters are upper-cased first
    };
    for (const Case& c : cases) {
        keys(c.keys);
        EXPECT_EQ(c.key, box.Execute());
        EXPECT_EQ(c.op, box.LastOperation());
        EXPECT_EQ(c.cursor, box.CursorIndex());
    }
    // One key only: the run ends on a move; an unbound key leaves 0.
    keys({kDown});
    EXPECT_EQ(kDown, short(box.Execute(true)));
    EXPECT_EQ(eoDown, box.LastOperation());
    keys({'q'});
    EXPECT_EQ('Q', box.Execute(true));
    EXPECT_EQ(0, box.LastOperation());
    box.EndOnMove(true);
    // The unbound 'z' moves nothing and is passed over; Down takes the cursor from 1 to 2 and ends
    // the run.
    keys({'z', kDown});
    EXPECT_EQ(kDown, short(box.Execute()));
    EXPECT_EQ(2, box.CursorIndex());
}

TEST_F(ListBoxTest, MovesStayInsideTheListAndScrollIt)
{
    fill(20);
    ListBox box(&lines, 5, 1);
    box.Window(1, 1, 40, 6);
    box.Paint();
    EXPECT_EQ(6, box.Height());
    EXPECT_EQ(40, box.Width());

    box.StartingIndex(17);
    box._End();
    EXPECT_EQ(19, box.CursorIndex());
    // The last line sits on the bottom one of 6 rows: 19 - 6 + 1 = 14.
    EXPECT_EQ(14, box.FirstShown());
    EXPECT_EQ(" Line 14", row(1).substr(0, 8));
    EXPECT_EQ(" Line 19", row(6).substr(0, 8));
    box._DnArrow();
    EXPECT_EQ(19, box.CursorIndex());

    box._Home();
    box._UpArrow();
    EXPECT_EQ(0, box.CursorIndex());
    EXPECT_EQ(0, box.FirstShown());
    for (int i = 0; i < 6; ++i)
        box._DnArrow();
    EXPECT_EQ(6, box.CursorIndex());
    EXPECT_EQ(1, box.FirstShown());  // scrolled by one line

    // Page down past the end lands on the last line, on the bottom row.
    box.StartingIndex(15);
    box._Paint();
    box._PgDn();
    EXPECT_EQ(19, box.CursorIndex());
    EXPECT_EQ(14, box.FirstShown());
    box._PgUp();
    EXPECT_EQ(13, box.CursorIndex());
    EXPECT_EQ(8, box.FirstShown());
    box._PgUp();
    box._PgUp();
    EXPECT_EQ(1, box.CursorIndex());
    EXPECT_EQ(0, box.FirstShown());
    box._PgUp();
    EXPECT_EQ(0, box.CursorIndex());
    EXPECT_EQ(0, box.FirstShown());

    // Indexes are bounded to the list.
    box.StartingIndex(-4);
    EXPECT_EQ(0, box.CursorIndex());
    box.StartingIndex(99);
    EXPECT_EQ(19, box.CursorIndex());
    box.FirstShown(99, false);
    EXPECT_EQ(19, box.FirstShown());
    // LastShown is 19 + 6 - 1 and is not bounded to the list, so it can pass the last index.
    EXPECT_EQ(24, box.LastShown());
}

TEST_F(ListBoxTest, AnEmptyListHasCursorMinusOneAndDrawsNothing)
{
    ListBox box(&lines, 5, 1);
    box.Window(1, 1, 40, 6);
    box.StartingIndex(0);
    EXPECT_EQ(-1, box.CursorIndex());
    keys({kDown, kEnd, 13});
    EXPECT_EQ(13, box.Execute());
    EXPECT_EQ(0, box.CursorIndex());  // the end of an empty list is line 0
    box._DnArrow();
    EXPECT_EQ(-1, box.CursorIndex());
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(std::string(40, ' '), row(r)) << r;
    ListBox none(nullptr, 5, 1);
    keys({kDown, 27});
    EXPECT_EQ(27, none.Execute());
}

TEST_F(ListBoxTest, LongLinesScrollSideways)
{
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += char('A' + i % 26);
    lines.Add(sixty);
    lines.Add(std::string(30, 'x'));
    ProbeBox box(&lines, 5, 1);
    box.Window(1, 1, 39, 8);
    box.Paint();
    EXPECT_EQ(39, box.Width());
    EXPECT_EQ(60, box.Longest());
    // The first column stays blank, so 39 columns hold 38 characters of the line.
    EXPECT_EQ(" " + sixty.substr(0, 38), row(1).substr(0, 39));

    box._EndLine();
    EXPECT_EQ(47, box.ColumnOffset());
    EXPECT_EQ(" " + sixty.substr(47) + std::string(25, ' '), row(1).substr(0, 39));
    box._HomeLine();
    EXPECT_EQ(0, box.ColumnOffset());

    box._PageRight();
    // A step is half the width, 39 / 2 = 19 in whole numbers.
    EXPECT_EQ(19, box.ColumnOffset());
    box._PageRight();
    EXPECT_EQ(38, box.ColumnOffset());
    box._PageRight();  // 60 - 38 < 39: the end is in view
    EXPECT_EQ(38, box.ColumnOffset());
    box.SetOffset(5);
    // A full step back from 5 would give -14, so the offset stops at 0.
    box._PageLeft();
    EXPECT_EQ(0, box.ColumnOffset());

    box.StartingIndex(1);
    box._EndLine();  // shorter than the window: nothing
    EXPECT_EQ(0, box.ColumnOffset());
}

TEST_F(ListBoxTest, AttributeCodesColourTheRestOfTheRow)
{
    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the \x81 escape. With codes on, that byte takes no cell and sets attribute 1 from column 4
    // on.
    lines.Add("ab\x81" "cd");
    lines.Add("a\nb");
    ListBox box(&lines, 5, 1);
    box.Window(1, 1, 40, 7);
    // The highlight also uses attribute 1, which would hide what the codes do on the cursor row.
    box.Highlight(false);
    box.AttributeCodes(true);
    box.Paint();
    EXPECT_EQ(" abcd ", row(1).substr(0, 6));
    EXPECT_EQ(0, attr(3, 1));
    EXPECT_EQ(1, attr(4, 1));
    EXPECT_EQ(1, attr(40, 1));
    EXPECT_EQ(" ab ", row(2).substr(0, 4));  // a line feed takes no cell

    box.AttributeCodes(false);
    box._Paint();
    // With codes off the byte takes a cell that reads as a blank, so c moves from column 4 to 5
    // and keeps attribute 0.
    EXPECT_EQ(" ab cd", row(1).substr(0, 6));
    EXPECT_EQ(0, attr(5, 1));
}

TEST_F(ListBoxTest, TheHighlightMarksTheCursorRow)
{
    fill(3);
    ListBox box(&lines, 5, 1);
    box.Window(1, 1, 40, 7);
    box.StartingIndex(1);
    box.Paint();
    box.StdOps(eoToggleLineMark);
    EXPECT_EQ(1, attr(1, 2));
    EXPECT_EQ(1, attr(40, 2));
    EXPECT_EQ(0, attr(1, 1));
    box.StdOps(eoToggleLineMark);
    EXPECT_EQ(0, attr(1, 2));
    // After a run the highlight is gone again.
    keys({kDown, 13});
    box.Execute();
    for (int col = 1; col <= 40; ++col)
        EXPECT_EQ(0, attr(col, 3)) << col;
}

TEST_F(ListBoxTest, FindAgainSearchesBelowTheCursorIgnoringCase)
{
    lines.Add("alpha beta");
    lines.Add("gamma");
    lines.Add("BETA");
    ListBox box(&lines, 5, 1);
    box.Window(1, 1, 40, 7);
    box.Paint();
    ListBox::Target() = "beta";
    box._FindAgain();
    EXPECT_EQ(2, box.CursorIndex());
    keys({13});  // closes "Target not found"
    box._FindAgain();
    EXPECT_EQ(2, box.CursorIndex());
    EXPECT_EQ(" BETA", row(3).substr(0, 5));  // the message box is gone

    // Find asks for the target first; Escape there searches nothing.
    box.StartingIndex(0);
    ListBox::Target().clear();
    keys({'G', 'a', 'M', 13});
    box._Find();
    EXPECT_EQ("GaM", ListBox::Target());
    EXPECT_EQ(1, box.CursorIndex());
    keys({'x', 27});
    box._Find();
    EXPECT_EQ("GaM", ListBox::Target());
    EXPECT_EQ(1, box.CursorIndex());
    EXPECT_EQ(" gamma", row(2).substr(0, 6));  // the prompt is gone
}

TEST_F(ListBoxTest, TheBarShowsBesideTheWindowAndHidesOverIt)
{
    fill(10);
    ListBox whole(&lines, 5, 1);
    whole.AddSoftKey(1, "Save", eoExitCancel, 'S');
    // With no window set the list covers all 8 rows and leaves the bar no room; the second box
    // stops at row 7, which frees row 8 for it.
    whole.Paint();
    EXPECT_FALSE(whole.Bar().Visible());
    EXPECT_EQ(" Line 7", row(8).substr(0, 7));
    whole.Erase();

    ListBox above(&lines, 5, 1);
    above.AddSoftKey(1, "Save", eoExitCancel, 'S');
    above.Window(1, 1, 40, 7);
    above.Paint();
    EXPECT_TRUE(above.Bar().Visible());
    EXPECT_NE(std::string::npos, row(8).find("Save"));
}

TEST_F(ListBoxTest, EraseRestoresTheScreenAndARunResumesWhereItEnded)
{
    print("under the list");
    fill(5);
    ListBox box(&lines, 5, 1);
    box.Window(5, 1, 30, 5);
    box.Border(FrameInfo(btDouble, ltTopCentre, "Pick"));
    keys({kDown, kDown, 27});
    EXPECT_EQ(27, box.Execute());
    EXPECT_NE(std::string::npos, row(1).find("Pick"));
    EXPECT_EQ(" Line 0", row(2).substr(5, 7));
    keys({kDown, 27});
    box.Execute();
    EXPECT_EQ(3, box.CursorIndex());
    box.Erase();
    EXPECT_EQ("under the list", row(1).substr(0, 14));
    for (int r = 2; r <= 8; ++r)
        EXPECT_EQ(std::string(40, ' '), row(r)) << r;
}
