#include <string>

#include "GraphicsOsFixture.h"
#include "graphics/GSoftKeys.h"
#include "graphics/IconChar.h"

namespace {

class GSoftKeysTest : public GraphicsOsFixture {};

// Row 63 of a bar with blank labels: five filled boxes.
std::string BoxRow()
{
    std::string row(240, '.');
    for (int left : {6, 53, 100, 147, 194})
        row.replace(static_cast<size_t>(left), 45, std::string(45, '#'));
    return row;
}

}  // namespace

TEST_F(GSoftKeysTest, TheBarTakesTheBottomSevenRows)
{
    TGraph& port = Port(0);
    port.GBOX(2, DRect(0, 63, 239, 0));   // everything on
    GSoftKeys bar(&port);
    EXPECT_EQ(bar.Height(), 7);
    EXPECT_EQ(bar.NumKeys(), 5);
    bar.Paint();
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(Row(63, 0, 239), BoxRow());
    EXPECT_EQ(Row(57, 0, 239), BoxRow());
    EXPECT_EQ(Row(56, 0, 239), std::string(240, '#')) << "the rows above stay";
    EXPECT_EQ(Row(60, 0, 5), "......") << "no level mark on a one-level bar";

    // The port's window, scale and mode are given back.
    MRect w;
    port.GWIGET(w);
    EXPECT_EQ(w.top, 63);
    EXPECT_EQ(w.bottom, 0);
    EXPECT_EQ(port.GMDGET(), glOr);
}

TEST_F(GSoftKeysTest, LabelsAreCutToNineAndDrawnOutOfTheBoxes)
{
    TGraph& port = Port(0);
    GSoftKeys bar(&port);
    bar.SetLabel(1, "ABCDEFGHIJKL", nullptr);
    bar.SetLabel(2, "ABC", nullptr);
    EXPECT_EQ(bar.GetLabel(1), "ABCDEFGHI");
    EXPECT_EQ(bar.GetLabel(2), "ABC");
    bar.Paint();
    // Box 1 (6 to 50) holds nine glyphs centred on column 28: 6 to 50; A's
    // top row .XX.. is cut out of the box in row 58.
    EXPECT_EQ(Row(58, 6, 10), "#..##");
    EXPECT_EQ(Row(58, 46, 50), "#...#") << "the ninth glyph, I, ends the box";
    // Box 2 (53 to 97) holds three glyphs centred on column 75: 68 to 82.
    EXPECT_EQ(Row(58, 66, 72), "###..##");
    EXPECT_EQ(Row(58, 83, 84), "##");
}

TEST_F(GSoftKeysTest, LevelMarkBlankAndRepaint)
{
    TGraph& port = Port(0);
    GSoftKeys bar(&port, 10, false, false, true);
    bar.LabelLevel(1);
    bar.Paint();
    // The digit 2 centred on (2, 3): columns 0 to 4, screen rows 58 to 62.
    const GlyphMask two = OSIconFont().Icon5x5('2', 0);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(On(c, 58 + r), ((two >> (31 - (5 * r + c))) & 1u) != 0) << r << "," << c;

    const GraphImageVell painted = thread.graphInfo()->portImage(0);
    bar.Blank();
    EXPECT_FALSE(bar.Visible());
    EXPECT_TRUE(painted == thread.graphInfo()->portImage(0)) << "nothing is saved under the bar";
    port.GBOX(2, DRect(0, 6, 239, 0));   // scribbles over the strip
    bar.Paint();
    EXPECT_TRUE(painted == thread.graphInfo()->portImage(0)) << "a paint redraws the whole strip";

    bar.Indicator(false);
    bar.Paint();
    EXPECT_EQ(Row(60, 0, 4), ".###.") << "without the indicator the mark is a plus";
}

TEST_F(GSoftKeysTest, ARedirectedBarDrawsOnItsNewPortOnly)
{
    GSoftKeys bar(&Port(0));
    bar.Redirect(&Port(4));
    bar.Paint();
    EXPECT_EQ(CountOn(0), 0);
    EXPECT_EQ(Row(63, 0, 239, 4), BoxRow());
    EXPECT_EQ(bar.LabelRect().top, 0);
    EXPECT_EQ(bar.LabelRect().right, 0);
}
