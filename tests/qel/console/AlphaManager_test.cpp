/*
 * Tests the text console on its 40 by 8 display: characters are printed, then the cursor and the
 * screen cells are compared. Columns and rows count from 1. Cursor positions and the points and
 * rectangles passed to the console are relative to the current window, while row, charAt, attrAt
 * and the screen's own cursor use the whole display. A window with its left edge at 10 therefore
 * shows its column 1 in screen column 10.
 */
#include <vector>

#include "ConsoleFixture.h"

namespace {
// Takes at most 40 characters; with more, the subtraction would wrap around and the string
// constructor would throw.
std::string padded(const std::string& s)
{
    return s + std::string(40 - s.size(), ' ');
}
}  // namespace

TEST_F(ConsoleTest, StartsWithTheWholeDisplayAndAnUnderlineCursor)
{
    EXPECT_EQ(console.Width(), 40);
    EXPECT_EQ(console.Height(), 8);
    EXPECT_EQ(cursor().v, 1);
    EXPECT_EQ(cursor().h, 1);
    EXPECT_TRUE(console.ScrollOn());
    EXPECT_EQ(screen().cursorType, ctUnderline);
}

TEST_F(ConsoleTest, FortyCharactersWrapToTheStartOfTheNextRow)
{
    print(std::string(40, 'a'));
    EXPECT_EQ(row(1), std::string(40, 'a'));
    // The cursor wraps as soon as column 40 is filled and does not wait for the next character.
    EXPECT_EQ(cursor().v, 2);
    EXPECT_EQ(cursor().h, 1);
    EXPECT_EQ(screen().cursorRow, 2);
    EXPECT_EQ(screen().cursorCol, 1);
}

TEST_F(ConsoleTest, WritingTheBottomRightCellScrollsAtOnce)
{
    for (int r = 1; r <= 7; ++r)
        print(std::string(1, char('0' + r)) + "\n");
    // Rows 1 to 7 hold their own digits. Filling the last cell wraps and scrolls in one step: "1"
    // is lost, "2" moves to the top and the row with Z becomes row 7.
    console.GotoXY(40, 8);
    print("Z");
    EXPECT_EQ(row(1), padded("2"));
    EXPECT_EQ(row(6), padded("7"));
    EXPECT_EQ(row(7), std::string(39, ' ') + "Z");
    EXPECT_EQ(row(8), std::string(40, ' '));
    EXPECT_EQ(cursor().v, 8);
    EXPECT_EQ(cursor().h, 1);
}

TEST_F(ConsoleTest, WithScrollingLockedALineFeedAtTheBottomGoesHome)
{
    print("top");
    console.ScrollLock(1);
    console.GotoXY(5, 8);
    // The text starts in column 5 of row 8. The line feed moves the cursor to the top left and
    // neither shifts nor clears a row.
    print("bottom\n");
    EXPECT_EQ(cursor().v, 1);
    EXPECT_EQ(cursor().h, 1);
    EXPECT_EQ(row(1), padded("top"));
    EXPECT_EQ(row(8), padded("    bottom"));
    console.ScrollLock(0);
    EXPECT_TRUE(console.ScrollOn());
}

TEST_F(ConsoleTest, ControlBytes)
{
    print("ab\b\b\b");  // backspace stops at column 1 and erases nothing
    EXPECT_EQ(cursor().h, 1);
    EXPECT_EQ(row(1), padded("ab"));

    // The cursor is in column 1, so "xy" replaces "ab", and after the return Z replaces the x.
    print("xy\rZ");  // carriage return
    EXPECT_EQ(row(1), padded("Zy"));

    // The tab takes one cell, over the y in column 2, and does not advance to a tab stop.
    print("\t!");  // tab is printed as it is
    EXPECT_EQ(row(1), padded("Z\t!"));
}

TEST_F(ConsoleTest, AttributeBytesSwitchTheAttributeAndStillReachTheTap)
{
    std::vector<uint8_t> tapped;
    console.SetDisplayTap([&tapped](uint8_t b) { tapped.push_back(b); });
    // The literals are split because a hex escape takes in as many hex digits as follow: "\x82b"
    // would be read as one number. The bytes 0x82 and 0x80 set attributes 2 and 0 and use up no
    // cell.
    print("a\x82" "b\x80" "c\n");
    EXPECT_EQ(row(1), padded("abc"));
    EXPECT_EQ(screen().attrAt(1, 1), 0);
    EXPECT_EQ(screen().attrAt(2, 1), 2);
    EXPECT_EQ(screen().attrAt(3, 1), 0);
    EXPECT_EQ(tapped, (std::vector<uint8_t>{'a', 0x82, 'b', 0x80, 'c', '\n'}));
}

TEST_F(ConsoleTest, FormFeedClearsTheWindowOnly)
{
    print("outside");
    const MRect inner = MakeMRect(10, 3, 20, 5);
    console.Window(&inner);
    print("inside\f");
    EXPECT_EQ(row(1), padded("outside"));
    EXPECT_EQ(row(3), std::string(40, ' '));
    EXPECT_EQ(cursor().h, 1);
    EXPECT_EQ(screen().cursorCol, 10);
    EXPECT_EQ(screen().cursorRow, 3);
}

TEST_F(ConsoleTest, ALineFeedInAWindowReturnsToItsFirstColumn)
{
    const MRect inner = MakeMRect(10, 2, 20, 6);
    console.Window(&inner);
    print("abc\n");
    // Row 2 of a window whose top is 2 is screen row 3.
    EXPECT_EQ(cursor().v, 2);
    EXPECT_EQ(cursor().h, 1);
    EXPECT_EQ(screen().cursorCol, 10);
    EXPECT_EQ(screen().cursorRow, 3);
    CursType type;
    int col = 0, r = 0;
    console.WhereCursorAbs(type, col, r);
    EXPECT_EQ(col, 10);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(type, ctUnderline);
}

TEST_F(ConsoleTest, AWindowScrollsAndWrapsInsideItself)
{
    print(std::string(40, '.'));
    const MRect inner = MakeMRect(11, 3, 15, 4);  // 5 columns, 2 rows
    console.Window(&inner);
    // Eleven characters for ten cells: "12345" and "67890" fill both rows, the full last cell
    // scrolls the first row away, and the final "1" starts the new bottom row.
    print("12345678901");
    EXPECT_EQ(row(3).substr(10, 5), "67890");
    EXPECT_EQ(row(4).substr(10, 5), "1    ");
    EXPECT_EQ(row(1), std::string(40, '.'));
    EXPECT_EQ(row(3).substr(0, 10), std::string(10, ' '));
}

TEST_F(ConsoleTest, GotoXYClampsIntoTheWindow)
{
    // A position out of range is no error: row 99 becomes 8, column 0 becomes 1, and the call
    // still succeeds.
    EXPECT_TRUE(console.GotoXY(0, 99));
    EXPECT_EQ(cursor().v, 8);
    EXPECT_EQ(cursor().h, 1);
    console.GotoXY(55, -3);
    EXPECT_EQ(cursor().v, 1);
    EXPECT_EQ(cursor().h, 40);
}

TEST_F(ConsoleTest, MoveRectLandsTheBlockInsideTheWindow)
{
    print("abcde");
    const MRect block = MakeMRect(1, 1, 5, 1);
    // Five columns from 38 would end at 42, so the block is shifted left to columns 36 to 40
    // instead of being cut.
    const MPoint to = at(38, 2);
    EXPECT_TRUE(console.MoveRect(&block, &to));
    EXPECT_EQ(row(2).substr(35, 5), "abcde");

    // A block reaching beyond the window is cut to it first.
    const MRect wide = MakeMRect(36, 2, 60, 2);
    const MPoint start = at(1, 3);
    // Cut at the window edge, columns 36 to 60 become 36 to 40, which are the five letters moved
    // before.
    EXPECT_TRUE(console.MoveRect(&wide, &start));
    EXPECT_EQ(row(3), padded("abcde"));
}

TEST_F(ConsoleTest, ClrEolBlanksToTheWindowEdgeAndKeepsTheCursor)
{
    print(std::string(40, 'q'));
    const MRect inner = MakeMRect(5, 1, 20, 1);
    console.Window(&inner);
    // Column 4 of a window starting at 5 is screen column 8. Blanking runs to the window's edge at
    // 20, which is 13 cells, and leaves 7 before it and 20 after it.
    console.GotoXY(4, 1);
    console.ClrEol();
    EXPECT_EQ(row(1), std::string(7, 'q') + std::string(13, ' ') + std::string(20, 'q'));
    EXPECT_EQ(cursor().h, 4);
}

TEST_F(ConsoleTest, SingleCellsAndAttributeToggles)
{
    const MRect inner = MakeMRect(3, 2, 12, 4);
    console.Window(&inner);
    console.SetAttr(deEnhanced2);
    // Window point (2, 1) is screen column 4, row 2, since the window starts at column 3, row 2.
    const MPoint p = at(2, 1);
    console.PutchNC(&p, 'Q');
    EXPECT_EQ(screen().charAt(4, 2), 'Q');
    EXPECT_EQ(screen().attrAt(4, 2), 2);
    EXPECT_EQ(cursor().h, 1);
    unsigned char c = 0;
    console.GetchNC(&p, c);
    EXPECT_EQ(c, 'Q');

    const MRect highlight = MakeMRect(1, 1, 3, 1);
    // The highlight covers screen columns 3 to 5. Attribute 1 is combined with what the cell has:
    // 0 becomes 1, and the 2 under the Q becomes 3.
    console.BlockAttribToggle(&highlight, 1);
    EXPECT_EQ(screen().attrAt(3, 2), 1);
    EXPECT_EQ(screen().attrAt(4, 2), 3);
    EXPECT_EQ(screen().attrAt(5, 2), 1);
    EXPECT_EQ(screen().attrAt(6, 2), 0);
}

TEST_F(ConsoleTest, StateIsSavedAndPutBackButTheScrollSettingIsNotPartOfIt)
{
    const MRect inner = MakeMRect(5, 2, 30, 7);
    console.Window(&inner);
    console.GotoXY(3, 4);
    console.SetAttr(deEnhanced1);
    console.Cursor(ctBlock);
    WindowState saved;
    EXPECT_EQ(console.GetWindow(&saved), ctBlock);

    // Everything saved is changed first, so the values checked below can come only from PutWindow.
    console.ResetWindow();
    console.SetAttr(deNormal);
    console.Cursor(ctNone);
    console.ScrollLock(1);

    console.PutWindow(&saved);
    EXPECT_EQ(console.WindowRect().left, 5);
    // Both edges count: columns 5 to 30 are 26, and rows 2 to 7 are 6.
    EXPECT_EQ(console.Width(), 26);
    EXPECT_EQ(console.Height(), 6);
    EXPECT_EQ(cursor().v, 4);
    EXPECT_EQ(cursor().h, 3);
    EXPECT_EQ(console.Attribute(), deEnhanced1);
    EXPECT_EQ(screen().cursorType, ctBlock);
    // Window column 3 plus left edge 5 less 1 gives 7; the row is 4 + 2 - 1 = 5.
    EXPECT_EQ(screen().cursorCol, 7);
    EXPECT_EQ(screen().cursorRow, 5);
    // The lock was set after the save and survives the restore.
    EXPECT_FALSE(console.ScrollOn());
}

TEST(ConsoleChecks, BoundChecksClampAsTheConsoleDoes)
{
    MPoint limit;
    limit.v = 8;
    limit.h = 40;
    // The left edge lies right of the right edge here. Both are pulled to 40, so a rectangle that
    // starts out reversed ends as one column.
    MRect r = MakeMRect(50, -2, 45, 20);
    AlphaManager::RectBoundCheck(&r, &limit);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.bottom, 8);
    EXPECT_EQ(r.top, 1);

    MPoint p;
    p.v = 0;
    p.h = 41;
    AlphaManager::PointCheck(&p, &limit);
    EXPECT_EQ(p.v, 1);
    EXPECT_EQ(p.h, 40);
}

TEST(ConsoleWithoutDevice, PrintsIntoNothingWithoutFailing)
{
    // The console has to run without a device here, so no thread object may be left over from
    // another test.
    ASSERT_EQ(TheQELThread, nullptr);
    AlphaManager console;
    EXPECT_EQ(console.Width(), 40);
    EXPECT_EQ(console.Height(), 8);
    // 400 characters are ten full rows, two more than the display holds, so printing passes the
    // bottom edge as well and the cursor stays in row 8.
    for (int i = 0; i < 400; ++i)
        console.Putch(short('a' + i % 26));
    MPoint p;
    console.WhereCursor(&p);
    EXPECT_EQ(p.v, 8);
    unsigned char c = 0;
    console.GetchNC(&p, c);
    EXPECT_EQ(c, 'x');
}

TEST_F(ConsoleTest, AOneRowWindowScrollsByClearingItsRow)
{
    // With one row there is no second row to move up, so the line feed blanks the row itself.
    // "second" then starts at column 1, and row 7 outside the window stays empty.
    const MRect line = MakeMRect(1, 8, 40, 8);
    console.Window(&line);
    print("first\nsecond");
    EXPECT_EQ(row(8).substr(0, 8), "second  ");
    EXPECT_EQ(row(7), std::string(40, ' '));
}
