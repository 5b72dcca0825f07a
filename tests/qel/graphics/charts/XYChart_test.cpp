/*
 * Drives a chart that shows one moving pointer over points logged for good, and checks its axes,
 * its pixels and the state it leaves in the port. The pointer is drawn in exclusive-or, so drawing
 * it twice in one place erases it, and counts of lit pixels tell whether it shows. Placing a chart
 * fixes both axes at 0 to 10; tests of following axes set that option afterwards, and new points
 * may then move the limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "ChartFixture.h"
#include "graphics/charts/XYChart.h"

namespace {

class TestXY : public XYChart {
public:
    void UsePort(TGraph* p) { port = p; }
};

// The glyph is an open diamond reaching two pixels from its centre: four tips and four sides make
// 8.
constexpr int kDiamond = 8;   // pixels of the pointer glyph
constexpr int kPlus = 5;      // pixels of the data glyph
// Pixels of a pointer at the origin that lie in the plot area; the rest lie
// over the frame's corner (glyphs are not clipped to the window).
constexpr int kCornerPart = 3;

class XYChartTest : public ChartFixture {
protected:
    // Plot area columns 10..231, rows 17..55; both axes 0..10 and fixed.
    void Place(XYChart& chart, int port = 0)
    {
        chart.Locate(&Port(port), 0, 63, 232, 7);
        chart.DrawSpace(10, 7, 0, 10);
        chart.XLimits(0, 10);
        chart.YLimits(0, 10);
    }
    int InPlot() const { return CountIn(10, 55, 231, 17); }
    // Joins enough of the port's state to notice a change: the window's top and right, the scale's
    // right end and the drawing mode.
    std::string SetUp(TGraph& port)
    {
        MRect w;
        port.GWIGET(w);
        DRect s;
        port.GSCGET(s);
        return std::to_string(w.top) + " " + std::to_string(w.right) + " / " + RecordingPort::Num(s.right) +
               " / " + std::to_string(int(port.GMDGET()));
    }
};

}  // namespace

TEST_F(XYChartTest, FollowingXAxisGrowsAndShrinksBackToTheData)
{
    RecordingPort port(0);
    TestXY chart;
    Place(chart);
    chart.UsePort(&port);
    chart.GetBottomAxis().QuickSet(1, 4);
    chart.GetLeftAxis().QuickSet(1, 0);

    // 12 passes the old limit of 10, and the axis goes one step beyond it, to 13. The same point
    // again lets it shrink to 12; a third time nothing changes, so no label is drawn.
    chart.ShowData(12, 5);
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.max, 13);
    EXPECT_EQ(chart.GetBottomAxis().Label(1)->text, "13") << "repainted";
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.min, 0) << "the range takes in the origin";

    chart.ShowData(12, 5);
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.max, 12);
    EXPECT_EQ(chart.GetBottomAxis().Label(1)->text, "12");

    port.calls.clear();
    port.labels.clear();
    chart.ShowData(12, 5);
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.max, 12);
    EXPECT_TRUE(port.labels.empty()) << "no repaint";
    EXPECT_EQ(port.Joined(), "M(12,5) M(12,5)") << "the pointer hidden and shown again";
    EXPECT_TRUE(chart.PointerShown());
}

TEST_F(XYChartTest, FixedAxesLetThePointerLeaveThePlotArea)
{
    XYChart chart;
    Place(chart);
    chart.Paint();
    // 20 on a scale of 0 to 10 falls near column 452, so the glyph is held at the screen's last
    // column, 239. The zero count also shows that the pointer left the origin.
    chart.ShowData(20, 5);   // far right of the plot area
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.max, 10);
    EXPECT_EQ(InPlot(), 0);
    EXPECT_TRUE(At(239, 36)) << "glyphs are kept on the screen, not in the window";
    EXPECT_TRUE(chart.PointerShown());
}

TEST_F(XYChartTest, PointerIsDrawnAndErasedInExclusiveOr)
{
    XYChart chart;
    Place(chart);
    chart.Paint();
    // Centred on column 10, row 17, the diamond has three pixels inside: (10, 19), (11, 18) and
    // (12, 17).
    EXPECT_EQ(InPlot(), kCornerPart) << "the pointer at the origin, on the plot area's corner";
    chart.ShowData(5, 5);
    // The repeat has to hide and then draw; a single exclusive-or would erase the pointer.
    chart.ShowData(5, 5);
    EXPECT_EQ(InPlot(), kDiamond);
    EXPECT_TRUE(At(121, 38)) << "the diamond's top";
    EXPECT_TRUE(At(119, 36));
    EXPECT_TRUE(At(123, 36));

    chart.HidePointer();
    EXPECT_EQ(InPlot(), 0);
    EXPECT_FALSE(chart.PointerShown());
    // Hiding a hidden pointer must not draw, or the diamond would come back.
    chart.HidePointer();
    EXPECT_EQ(InPlot(), 0);
}

TEST_F(XYChartTest, ShowDataGivesThePortBackAndLogDataLeavesReplaceMode)
{
    XYChart chart;
    Place(chart);
    TGraph& port = Port(0);
    port.GINIT();
    port.GMODE(glOr);
    const std::string before = SetUp(port);
    chart.ShowData(3, 3);
    EXPECT_EQ(SetUp(port), before);
    chart.HidePointer();
    EXPECT_EQ(SetUp(port), before);

    chart.LogData(4, 4);
    EXPECT_EQ(port.GMDGET(), glReplace);
    EXPECT_EQ(SetUp(port), "55 231 / 10 / 0") << "the chart's window and scale";
}

TEST_F(XYChartTest, LoggedPointsAreKeptAndDrawnForGood)
{
    XYChart chart;
    Place(chart);
    chart.LogData(5, 5);   // never given ShowData: the pointer shows at (0, 0)
    EXPECT_EQ(InPlot(), kPlus + kCornerPart);
    EXPECT_TRUE(At(121, 36)) << "the plus's middle";
    EXPECT_TRUE(At(10, 19)) << "the pointer's top";

    // With the first point these make 101 for a series that keeps 100, so the oldest left is the
    // one from i = 1.
    for (int i = 1; i <= 100; ++i)
        chart.LogData(i % 10, 5 + (i % 3));
    EXPECT_EQ(chart.Data().Size(), 100u);
    DPoint oldest;
    chart.Data().Oldest(oldest);
    EXPECT_DOUBLE_EQ(oldest.x, 1);
    EXPECT_TRUE(At(121, 36)) << "a dropped point stays until a repaint";
}

TEST_F(XYChartTest, FollowingAxesTakeInTheLoggedPoints)
{
    XYChart chart;
    Place(chart);
    chart.GetBottomAxis().QuickSet(1, 4);
    chart.GetLeftAxis().QuickSet(1, 4);
    // The logged point alone sets these limits, without the origin. A single point has no width,
    // so each axis opens by one step.
    chart.LogData(20, -3);
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.min, 20);
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.max, 21);
    EXPECT_DOUBLE_EQ(chart.GetLeftAxis().scaling.min, -4) << "a step below a value on the grid";
    EXPECT_DOUBLE_EQ(chart.GetLeftAxis().scaling.max, -3);

    chart.FlushData();
    EXPECT_EQ(chart.Data().Size(), 0u);
    EXPECT_FALSE(chart.PointerShown());
    EXPECT_EQ(InPlot(), 0);
    // The earlier extremes 20 and -3 join the new point: x spans 20 to 25 and y -3 to 0, and each
    // top goes one step on, to 26 and 1.
    chart.ShowData(25, 0);
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.min, 20) << "the flushed points' extremes still count";
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.max, 26);
    EXPECT_DOUBLE_EQ(chart.GetLeftAxis().scaling.min, -3);
    EXPECT_DOUBLE_EQ(chart.GetLeftAxis().scaling.max, 1);
}

TEST_F(XYChartTest, SymbolsAreIconFontGlyphs)
{
    XYChart chart;
    EXPECT_EQ(chart.PointerIcon(), OSIconFont().Icon5x5(4, 0));
    EXPECT_EQ(chart.DataIcon(), OSIconFont().Icon5x5('+', 0));
    chart.DataSymbol('x');
    EXPECT_EQ(chart.DataIcon(), IconChar::kMissingGlyph) << "no lower case in the font";
    chart.PointerSymbol(GlyphMask(0x12345600));
    EXPECT_EQ(chart.PointerIcon(), 0x12345600u);

    Place(chart);
    chart.LogData(5, 5);
    EXPECT_EQ(CountIn(119, 38, 123, 34), 4) << "the block glyph";
}

TEST_F(XYChartTest, DisabledChartStoresLogsButIgnoresShows)
{
    XYChart chart;
    Place(chart);
    chart.GetBottomAxis().QuickSet(1, 4);
    chart.SetDrawEnabled(false);
    // While drawing is off, ShowData moves neither pointer nor axis, but LogData below still
    // stores its point and takes the axis from 10 to 31.
    chart.ShowData(50, 5);
    EXPECT_DOUBLE_EQ(chart.Pointer().x, 0);
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.max, 10);
    chart.LogData(30, 5);
    EXPECT_EQ(chart.Data().Size(), 1u);
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.max, 31);
    EXPECT_EQ(CountOn(), 0);

    XYChart unplaced;
    unplaced.GetBottomAxis().QuickSet(1, 4);
    unplaced.ShowData(12, 1);
    EXPECT_DOUBLE_EQ(unplaced.Pointer().x, 12) << "without a port the pointer still moves";
    EXPECT_DOUBLE_EQ(unplaced.GetBottomAxis().scaling.max, 13);
}

TEST_F(XYChartTest, TimeOperationsDoNothing)
{
    XYChart chart;
    Place(chart);
    chart.ShowData({1, 2}, {3, 4});
    chart.Pause(5);
    chart.Resume();
    chart.ScrollHoriz(-1);
    chart.ScrollVert(1);
    // Nothing lit on the whole screen means that none of these calls painted even the frame.
    EXPECT_EQ(chart.Data().Size(), 0u);
    EXPECT_EQ(CountOn(), 0);
}
