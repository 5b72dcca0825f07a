#include "MessageBoxFixture.h"
#include "console/Frames.h"
#include "console/MessageBox.h"
#include "device/screen/DisplayFunctions.h"

namespace {

WindInfo Window(short left, short top, short right, short bottom, BorderType border)
{
    WindInfo w;
    SetMRect(&w.rect, left, top, right, bottom);
    w.frame.border = border;
    return w;
}

}  // namespace

TEST_F(MessageBoxTest, ASingleFrameRoundTheWholeDisplay)
{
    WindInfo w = Window(1, 1, 40, 8, btSingle);
    OpenAlphaWindow(&w);
    EXPECT_EQ(row(1), "\xDA" + std::string(38, '\xC4') + "\xBF");
    for (int r = 2; r <= 7; ++r)
        EXPECT_EQ(row(r), "\xB3" + std::string(38, ' ') + "\xB3") << r;
    EXPECT_EQ(row(8), "\xC0" + std::string(38, '\xC4') + "\xD9");
    // The inside is the console window, cursor home.
    const MRect& inside = console().WindowRect();
    EXPECT_EQ(inside.top, 2);
    EXPECT_EQ(inside.left, 2);
    EXPECT_EQ(inside.bottom, 7);
    EXPECT_EQ(inside.right, 39);
    EXPECT_EQ(w.rect.top, 2);
    EXPECT_EQ(w.rect.right, 39);
    EXPECT_EQ(screen().cursorCol, 2);
    EXPECT_EQ(screen().cursorRow, 2);
}

TEST_F(MessageBoxTest, FrameCharactersOfEachStyle)
{
    const MRect r = MakeMRect(1, 1, 3, 3);
    lcd_frame(&r, btDouble);
    EXPECT_EQ(row(1).substr(0, 3), "\xC9\xCD\xBB");
    EXPECT_EQ(row(2).substr(0, 3), "\xBA \xBA");
    EXPECT_EQ(row(3).substr(0, 3), "\xC8\xCD\xBC");
    lcd_frame(&r, btNone);   // blanks
    EXPECT_EQ(row(1).substr(0, 3), "   ");
    lcd_frame(&r, btDouble);
    lcd_frame(&r, BorderType(7));   // unknown styles draw nothing
    EXPECT_EQ(row(1).substr(0, 3), "\xC9\xCD\xBB");
}

TEST_F(MessageBoxTest, OnlyTheSidesOnTheDisplayAreDrawn)
{
    // The left side is off the display: the lines start at column 1, the
    // right side and its corners are drawn.
    const MRect r = MakeMRect(-2, 2, 10, 4);
    lcd_frame(&r, btSingle);
    EXPECT_EQ(row(2).substr(0, 11), std::string(9, '\xC4') + "\xBF ");
    EXPECT_EQ(row(3).substr(0, 11), std::string(9, ' ') + "\xB3 ");
    EXPECT_EQ(row(4).substr(0, 11), std::string(9, '\xC4') + "\xD9 ");
    EXPECT_EQ(row(1), std::string(40, ' '));
    EXPECT_EQ(row(5), std::string(40, ' '));
    // Bottom off the display: the sides run down to the last row.
    const MRect low = MakeMRect(20, 6, 25, 12);
    lcd_frame(&low, btSingle);
    EXPECT_EQ(row(6).substr(19, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(row(8).substr(19, 6), "\xB3    \xB3");
}

TEST_F(MessageBoxTest, AWindowWhollyOffTheDisplayDrawsNoFrame)
{
    fillDisplay();
    const std::string before = row(1) + row(8);
    WindInfo w = Window(0, 0, 50, 9, btSingle);
    OpenAlphaWindow(&w);
    EXPECT_EQ(row(1) + row(8), before);
    const MRect& inside = console().WindowRect();
    EXPECT_EQ(inside.top, 1);
    EXPECT_EQ(inside.left, 1);
    EXPECT_EQ(inside.bottom, 8);
    EXPECT_EQ(inside.right, 40);
}

TEST_F(MessageBoxTest, WindowsTooSmallAreWidenedToTheDisplayEdge)
{
    // No inside row: the bottom goes past the display and is not drawn.
    WindInfo flat = Window(5, 2, 20, 3, btSingle);
    OpenAlphaWindow(&flat);
    EXPECT_EQ(flat.rect.bottom, 8);
    EXPECT_EQ(at(5, 2), 0xDA);
    EXPECT_EQ(at(5, 8), 0xB3);   // the sides run to the last row

    // A right of left + 3 goes to the display's right edge.
    WindInfo narrow = Window(5, 2, 8, 6, btSingle);
    OpenAlphaWindow(&narrow);
    EXPECT_EQ(narrow.rect.right, 40);
    EXPECT_EQ(at(40, 2), 0xC4);   // the top line reaches column 40

    // Unframed: the window keeps every cell; a bottom above the top goes to
    // the last row.
    WindInfo plain = Window(3, 4, 30, 2, btNone);
    OpenAlphaWindow(&plain);
    EXPECT_EQ(console().WindowRect().top, 4);
    EXPECT_EQ(console().WindowRect().left, 3);
    EXPECT_EQ(console().WindowRect().bottom, 8);
    EXPECT_EQ(console().WindowRect().right, 30);
}

TEST_F(MessageBoxTest, AFrameOnTheLastColumnKeepsItsWindowOnTheDisplay)
{
    WindInfo w = Window(40, 8, 40, 8, btSingle);
    OpenAlphaWindow(&w);
    const MRect inside = console().WindowRect();
    EXPECT_EQ(inside.left, 40);
    EXPECT_EQ(inside.right, 40);
    EXPECT_EQ(inside.top, 8);
    EXPECT_EQ(inside.bottom, 8);
    // Output stays inside the display instead of landing on other rows.
    fillDisplay();
    const std::string rowsBefore = row(1) + row(2);
    console().Window(&inside);
    console().ScrollLock(1);   // a one-cell window would scroll its one cell blank
    print("Z");
    EXPECT_EQ(at(40, 8), 'Z');
    EXPECT_EQ(row(1) + row(2), rowsBefore);
}

TEST_F(MessageBoxTest, LabelsStandOnTheFrameLines)
{
    struct Case {
        LocType loc;
        const char* text;
        int row;
        int col;
    };
    // Frame {top 2, left 5, bottom 6, right 30}: span 26.
    const Case cases[] = {
        {ltTopLeft, "ab", 2, 8},       {ltTopCentre, "Title", 2, 15},  {ltTopRight, "xyz", 2, 25},
        {ltBottomLeft, "ab", 6, 8},    {ltBottomCentre, "abcd", 6, 16}, {ltBottomRight, "xyz", 6, 25},
    };
    for (const Case& c : cases) {
        console().Putch(12);
        WindInfo w = Window(5, 2, 30, 6, btDouble);
        SetMessage(&w, c.text, c.loc);
        OpenAlphaWindow(&w);
        const std::string text = c.text;
        EXPECT_EQ(row(c.row).substr(size_t(c.col - 1), text.size()), text) << c.loc;
        // The label overwrites the frame line only where it stands.
        EXPECT_EQ(at(c.col - 1, c.row), 0xCD) << c.loc;
        EXPECT_EQ(at(c.col + int(text.size()), c.row), 0xCD) << c.loc;
    }
}

TEST_F(MessageBoxTest, ACentredLabelWiderThanTheFrameIsCutToIt)
{
    fillDisplay();
    WindInfo w = Window(1, 2, 40, 8, btSingle);
    // Two labels, in order; the bottom one reaches the bottom-right cell of
    // the display without scrolling it.
    SetMessage(&w, "0123456789", ltTopCentre, std::string(45, 'L').c_str(), ltBottomCentre);
    OpenAlphaWindow(&w);
    EXPECT_EQ(row(2).substr(15, 10), "0123456789");
    EXPECT_EQ(row(8), std::string(40, 'L'));
    EXPECT_EQ(at(1, 2), 0xDA);
    EXPECT_EQ(row(1).substr(0, 3), "abc");   // nothing scrolled
    EXPECT_TRUE(console().ScrollOn());
}

TEST_F(MessageBoxTest, EmptyOrUnplacedLabelsDrawNothing)
{
    WindInfo w = Window(5, 2, 30, 6, btSingle);
    SetMessage(&w, "", ltTopLeft, "hidden", ltNone);
    ASSERT_EQ(w.frame.labels.size(), 2u);   // both kept
    OpenAlphaWindow(&w);
    EXPECT_EQ(row(2).substr(4, 26), "\xDA" + std::string(24, '\xC4') + "\xBF");
    WindInfo odd = Window(5, 2, 30, 6, btSingle);
    SetMessage(&odd, "odd", LocType(9));
    OpenAlphaWindow(&odd);
    EXPECT_EQ(row(2).substr(4, 26), "\xDA" + std::string(24, '\xC4') + "\xBF");
    EXPECT_EQ(row(6).substr(4, 26), "\xC0" + std::string(24, '\xC4') + "\xD9");
}

TEST_F(MessageBoxTest, LabelsOfSidesOffTheDisplayAreNotPlaced)
{
    fillDisplay();
    const std::string top = row(1);
    WindInfo w = Window(1, 0, 40, 9, BorderType(5));   // an unknown style: no frame
    SetMessage(&w, "up", ltTopLeft, "down", ltBottomLeft);
    OpenAlphaWindow(&w);
    EXPECT_EQ(row(1), top);
    // An unknown style still gives up a cell on every side.
    EXPECT_EQ(console().WindowRect().top, 1);
    EXPECT_EQ(console().WindowRect().left, 2);
    EXPECT_EQ(console().WindowRect().right, 39);
}
