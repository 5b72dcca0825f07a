/*
 * The tests print on a 40 x 8 display, save a rectangle of it in a WindowContent or WindowCS,
 * change the display, and check what putting the saved region back does. A WindowContent holds
 * character and attribute bytes for its rectangle. A WindowCS also holds the console's window,
 * cursor, attribute and cursor type, and can be written and read as a text form. Console calls
 * address cells as column then row, while the text form gives rectangles and cursors with the
 * vertical value first.
 */
#include "ConsoleFixture.h"
#include "console/WindowContent.h"
#include "device/screen/DisplayFunctions.h"
#include "io/BufferPath.h"

TEST_F(ConsoleTest, ZeroSidesCaptureTheWholeDisplay)
{
    print("hello");
    // Zero sides become the display's own edges, counted from 1, so the region has 40 x 8 = 320
    // cells, stored row by row from the top left.
    WindowContent all(0, 0, 0, 0);
    EXPECT_EQ(all.Rect().top, 1);
    EXPECT_EQ(all.Rect().left, 1);
    EXPECT_EQ(all.Rect().bottom, 8);
    EXPECT_EQ(all.Rect().right, 40);
    ASSERT_EQ(all.Text().size(), 320u);
    EXPECT_EQ(std::string(all.Text().begin(), all.Text().begin() + 5), "hello");
    EXPECT_EQ(WindowContent().Text(), all.Text());
}

TEST_F(ConsoleTest, PutContentRestoresTheSavedCellsOnly)
{
    console.GotoXY(1, 3);
    console.SetAttr(deEnhanced1);
    print("abcdefghijkl");
    // Both edges belong to the rectangle: columns 5 to 9 of row 3 are five cells. The print began
    // at column 1, so they hold e to i.
    const MRect r = MakeMRect(5, 3, 9, 3);
    WindowContent saved(&r);
    ASSERT_EQ(saved.Text().size(), 5u);
    ASSERT_EQ(saved.Attributes().size(), 5u);
    EXPECT_EQ(std::string(saved.Text().begin(), saved.Text().end()), "efghi");

    console.SetAttr(deNormal);
    // The form feed blanks row 3 and sends the cursor home, so the z's land in row 1 and anything
    // found later in row 3 came from PutContent.
    print("\f");
    print("zzzzzzzzzzzzzzzz");
    int updates = 0;
    QObject::connect(thread.textInfo(), &TextInfo::updateText, [&updates] { ++updates; });
    saved.PutContent();
    EXPECT_EQ(updates, 1);  // the two writes reach the screen as one update
    EXPECT_EQ(row(1).substr(0, 16), "zzzzzzzzzzzzzzzz");
    EXPECT_EQ(row(3).substr(0, 12), "    efghi   ");
    EXPECT_EQ(screen().attrAt(5, 3), 1);
    // Column 4 lies just outside the region and keeps the normal attribute from the clear.
    EXPECT_EQ(screen().attrAt(4, 3), 0);
}

TEST_F(ConsoleTest, WindowCSPutsTheConsoleStateBackAfterTheBytes)
{
    const MRect inner = MakeMRect(3, 2, 20, 6);
    console.Window(&inner);
    console.GotoXY(4, 2);
    console.SetAttr(deEnhanced2);
    console.Cursor(ctBlock);
    WindowCS saved(0, 0, 0, 0);

    // Everything the WindowCS saved is changed here, so each check below can only pass if
    // PutContent restored it.
    console.ResetWindow();
    console.SetAttr(deNormal);
    console.Cursor(ctNone);
    print("\fchanged");

    saved.PutContent();
    EXPECT_EQ(row(1), std::string(40, ' '));
    EXPECT_EQ(console.WindowRect().left, 3);
    EXPECT_EQ(console.WindowRect().bottom, 6);
    EXPECT_EQ(cursor().v, 2);
    EXPECT_EQ(cursor().h, 4);
    EXPECT_EQ(console.Attribute(), deEnhanced2);
    EXPECT_EQ(screen().cursorType, ctBlock);
    // The cursor is saved relative to the window, whose corner is column 3, row 2: 3 + 4 - 1 = 6
    // across and 2 + 2 - 1 = 3 down.
    EXPECT_EQ(screen().cursorCol, 6);
    EXPECT_EQ(screen().cursorRow, 3);
}

TEST_F(ConsoleTest, TheTextFormOfASavedDisplay)
{
    print("AB");
    // The cursor is part of the form, so it goes home first to give { 1 1 }.
    console.GotoXY(1, 1);
    const MRect two = MakeMRect(1, 1, 2, 1);
    WindowCS saved(&two);
    EXPECT_EQ(saved.TextForm(), "{ { 65 66  } { 0 0  } { 1 1 1 2 } { 1 1 8 40 } { 1 1 } 0 1 }");

    // Only the two byte lists are emptied; the rectangle and the console state stay, so GetContent
    // can fetch the same cells again below.
    saved._Clear();
    EXPECT_EQ(saved.TextForm(), "{ {  } {  } { 1 1 1 2 } { 1 1 8 40 } { 1 1 } 0 1 }");

    // Bytes are printed unsigned.
    const uint8_t high[] = {0xC4};
    lcd_puttext(&two, high, 1);
    saved.GetContent();
    EXPECT_EQ(saved.TextForm().substr(0, 13), "{ { 196 66  }");
}

TEST_F(ConsoleTest, TheTextFormReadsBack)
{
    WindowCS region(0, 0, 0, 0);
    // The groups are text, attributes, rectangle and window (each top, left, bottom, right),
    // cursor (v, h), then attribute and cursor type.
    EXPECT_TRUE(region.ReadTextForm("{ { 65 66  } { 1 2  } { 3 5 3 6 } { 2 3 7 30 } { 4 9 } 2 0 }"));
    EXPECT_EQ(region.Text(), (std::vector<uint8_t>{65, 66}));
    EXPECT_EQ(region.Attributes(), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(region.Rect().top, 3);
    EXPECT_EQ(region.Rect().left, 5);
    EXPECT_EQ(region.Rect().right, 6);
    EXPECT_EQ(region.State().window.right, 30);
    EXPECT_EQ(region.State().cursor.v, 4);
    EXPECT_EQ(region.State().cursor.h, 9);
    EXPECT_EQ(region.State().attribute, 2);
    EXPECT_EQ(region.State().cursorType, 0);
    // What it read round-trips through the written form.
    WindowCS copy(0, 0, 0, 0);
    EXPECT_TRUE(copy.ReadTextForm(region.TextForm()));
    EXPECT_EQ(copy.TextForm(), region.TextForm());

    // A short form sets what comes before the first missing part.
    WindowCS partial(0, 0, 0, 0);
    EXPECT_FALSE(partial.ReadTextForm("{ { 65 } { 1 } { 1 1 1 1 } }"));
    EXPECT_EQ(partial.Text(), std::vector<uint8_t>{65});
    EXPECT_EQ(partial.Attributes(), std::vector<uint8_t>{1});
    EXPECT_EQ(partial.Rect().right, 1);
    // A group that stops early counts as missing too: this rectangle has three of its four sides.
    EXPECT_FALSE(partial.ReadTextForm("{ { 65 } { 1 } { 1 1 1 } }"));
    EXPECT_FALSE(partial.ReadTextForm(""));
}

TEST_F(ConsoleTest, AFormWithFewerBytesThanCellsDrawsOnlyWhatItHas)
{
    print(std::string(40, '.'));
    WindowCS region(0, 0, 0, 0);
    ASSERT_TRUE(region.ReadTextForm("{ { 65 66 } { } { 1 1 1 40 } { 1 1 8 40 } { 1 1 } 0 1 }"));
    region.PutContent();
    EXPECT_EQ(row(1), "AB" + std::string(38, '.'));
}

TEST_F(ConsoleTest, RegionTextTravelsThroughPaths)
{
    print("abcde");
    const MRect r = MakeMRect(1, 1, 5, 1);
    WindowContent region(&r);
    BufferPath out;
    region.WriteToPath(&out);
    EXPECT_EQ(out.MakeString(), "abcde");

    BufferPath in;
    in.output_string("XY");
    region.ReadFromPath(&in);  // fewer bytes than the region: the rest stays
    EXPECT_EQ(std::string(region.Text().begin(), region.Text().end()), "XYcde");

    // The fills change only the saved copy; the screen follows with PutContent.
    region.FillText('-');
    region.FillAttr(deEnhanced3);
    region.PutContent();
    EXPECT_EQ(row(1).substr(0, 6), "----- ");
    EXPECT_EQ(screen().attrAt(5, 1), 3);
}
