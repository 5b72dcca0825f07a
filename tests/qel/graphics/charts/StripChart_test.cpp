/*
 * Feeds timed samples to a strip chart on a small screen and checks the time window, the axis
 * labels, the frozen or live state, the marks and single pixels. Placing the chart comes first,
 * since it fixes the geometry the pixel checks rely on. Where the drawing calls matter, a
 * recording port replaces the fixture's own. Label times count back from the newest sample: 0 is
 * that sample, -60 a minute before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ChartFixture.h"
#include "graphics/charts/StripChart.h"

namespace {

// A strip chart that can be put on a recording port.
class TestStrip : public StripChart {
public:
    // Call this after Place, whose Locate hands the chart the fixture's port. The port must
    // outlive the chart, so tests declare it first.
    void UsePort(TGraph* p) { port = p; }
};

class StripChartTest : public ChartFixture {
protected:
    // The graph's layout on the rectangle {top 63, left 0, bottom 7, right
    // 232}: plot area columns 10..231, rows 17..55.
    void Place(StripChart& chart, int port = 0)
    {
        chart.Locate(&Port(port), 0, 63, 232, 7);
        // Margins inside the rectangle: 0 + 10 gives the first column 10 and 7 + 10 the lowest row
        // 17, while 232 - 0 and 63 - 7 are one past the last column 231 and the top row 55.
        chart.DrawSpace(10, 7, 0, 10);
        chart.DataSize(600);
        chart.YLimits(0, 10);
    }
    static std::string XLabels(StripChart& chart)
    {
        std::string text;
        // Label returns null past the last one, which ends the walk; the unit comes last, as in
        // -60|0|SECS.
        for (unsigned i = 0; const AxisLabel* label = chart.GetBottomAxis().Label(i); ++i)
            text += (i ? "|" : "") + label->text;
        return text;
    }
    // One sample a second from `from` to `to`, at y.
    static void Feed(StripChart& chart, int from, int to, double y = 5)
    {
        for (int t = from; t <= to; ++t)
            chart.ShowData(t, y);
    }
    static int Arrows(const RecordingPort& port)
    {
        return int(std::count(port.labels.begin(), port.labels.end(), "\x0b"));
    }
};

}  // namespace

TEST_F(StripChartTest, NewSampleRedrawsThePlotAreaWithTheLatestValue)
{
    RecordingPort port(0);
    TestStrip chart;
    Place(chart);
    chart.UsePort(&port);
    chart.ShowData(10, 3.5);
    EXPECT_DOUBLE_EQ(chart.End(), 10);
    EXPECT_EQ(port.labels, (std::vector<std::string>{"     3.5"})) << "no frame, no labels: the plot area only";
    // The pen's x is the time relative to the newest sample, so a sample at 10 is drawn at 0.
    EXPECT_EQ(port.Of('M').front(), "M(0,3.5)");
    EXPECT_EQ(port.LabelOrigin(), 3);
    EXPECT_EQ(port.GMDGET(), glReplace);

    chart.Paint();
    EXPECT_EQ(XLabels(chart), "-60|0|SECS");
    EXPECT_TRUE(At(9, 30)) << "the frame";
}

TEST_F(StripChartTest, LatestValueAlwaysHasABlankInFront)
{
    const struct {
        double y;
        const char* text;
    } cases[] = {
        {3.5, "     3.5"},
        {-0.00000000015, " -1.5e-10"},
        {-123456, " -1.235e+05"},
        {0.00000000015, " 1.5e-10"},
    };
    for (const auto& c : cases) {
        RecordingPort port(0);
        TestStrip chart;
        Place(chart);
        chart.UsePort(&port);
        chart.ShowData(1, c.y);
        ASSERT_FALSE(port.labels.empty());
        EXPECT_EQ(port.labels.back(), c.text) << c.y;
    }
}

TEST_F(StripChartTest, TimeRangeLabelsSecondsOrMinutes)
{
    StripChart chart;
    Place(chart);
    chart.TimeRange(60);
    EXPECT_EQ(CountOn(), 0) << "the same span: nothing happens";

    chart.TimeRange(120);
    EXPECT_EQ(XLabels(chart), "-2.0|0.0|MINS");
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().Label(2)->value, -60);
    EXPECT_GT(CountOn(), 0);

    // Minutes start at a span of 120, so one second less brings back seconds; 90.7 is then cut to
    // 90.
    chart.TimeRange(119);
    EXPECT_EQ(XLabels(chart), "-119|0|SECS");
    chart.TimeRange(90.7);
    EXPECT_EQ(chart.Span(), 90);
    EXPECT_EQ(chart.AxisStart(), -90);
    EXPECT_EQ(XLabels(chart), "-90|0|SECS");
}

TEST_F(StripChartTest, ScrollingBackAndForthThroughTheKeptSamples)
{
    StripChart chart;
    Place(chart);
    Feed(chart, 0, 100);
    ASSERT_DOUBLE_EQ(chart.End(), 100);

    // A step is half the span of 60: the end moves from 100 to 70 and the window becomes 10 to 70,
    // labelled -90 and -30. The freeze lasts until 15 s past the newest sample, 115.
    chart.ScrollHoriz(-1);
    EXPECT_TRUE(chart.Paused());
    EXPECT_DOUBLE_EQ(chart.PauseUntil(), 115);
    EXPECT_DOUBLE_EQ(chart.End(), 70);
    EXPECT_EQ(XLabels(chart), "-90|-30|SECS");

    chart.ScrollHoriz(-1);
    EXPECT_DOUBLE_EQ(chart.End(), 40);
    EXPECT_EQ(XLabels(chart), "-2.0|-1.0|MINS") << "the axis starts at -120, below -119";

    chart.ScrollHoriz(1);
    EXPECT_DOUBLE_EQ(chart.End(), 70);
    chart.ScrollHoriz(1);
    EXPECT_DOUBLE_EQ(chart.End(), 100);
    EXPECT_EQ(XLabels(chart), "-60|0|SECS");
    EXPECT_TRUE(chart.Paused());

    // The window already ends at the newest sample but is still frozen; one more step forward
    // releases it.
    chart.ScrollHoriz(1);
    EXPECT_FALSE(chart.Paused()) << "past the newest sample: live again";
    EXPECT_DOUBLE_EQ(chart.End(), 100);
    EXPECT_EQ(chart.AxisEnd(), 0);
}

TEST_F(StripChartTest, FrozenViewResumesWhenTheSamplesReachItsEnd)
{
    StripChart chart;
    Place(chart);
    Feed(chart, 0, 100);
    chart.ScrollHoriz(-1);
    // The last of these, 114, is one short of the 115 at which the freeze ends, so 14 samples join
    // the 101 without moving the view.
    Feed(chart, 101, 114);
    EXPECT_TRUE(chart.Paused());
    EXPECT_DOUBLE_EQ(chart.End(), 70) << "stored, not drawn";
    EXPECT_EQ(chart.Series().Size(), 115u);
    chart.ShowData(115, 5);
    EXPECT_FALSE(chart.Paused());
    EXPECT_DOUBLE_EQ(chart.End(), 115);
    EXPECT_EQ(XLabels(chart), "-60|0|SECS");

    chart.Pause(10);
    EXPECT_DOUBLE_EQ(chart.PauseUntil(), 125);
    chart.ScrollHoriz(0);
    EXPECT_FALSE(chart.Paused());
}

TEST_F(StripChartTest, NothingOlderToShowFreezesWithoutMoving)
{
    StripChart chart;
    Place(chart);
    Feed(chart, 50, 60);
    // The window of 0 to 60 already holds the oldest sample, 50, so the step back sets the pause
    // but leaves the end alone.
    chart.ScrollHoriz(-1);
    EXPECT_TRUE(chart.Paused());
    EXPECT_DOUBLE_EQ(chart.End(), 60);
    EXPECT_EQ(chart.AxisEnd(), 0);
}

TEST_F(StripChartTest, LogMarksStandOnTheBottomEdgeInsideTheWindow)
{
    RecordingPort port(0);
    TestStrip chart;
    Place(chart);
    chart.UsePort(&port);
    Feed(chart, 0, 100, 9);
    for (double m : {40.0, 41.0, 70.0, 100.0})
        chart.LogData(m, 0);
    port.labels.clear();
    chart.Paint();
    EXPECT_EQ(Arrows(port), 2) << "a mark at the window's start or at its end is not drawn";
    // The mark at 70 lies 30 s before the newest sample: column 121.
    EXPECT_EQ(ColumnUp(121, 16, 23), "#.#####.");

    // With the four above these make 55 marks; 50 are kept, so those four and the one at 60.0 drop
    // off the front.
    for (int i = 0; i < 51; ++i)
        chart.LogData(60 + i * 0.1, 0);
    EXPECT_EQ(chart.Marks().size(), 50u);
    EXPECT_DOUBLE_EQ(chart.Marks().front(), 60.1);
}

TEST_F(StripChartTest, FlushLeavesTheFrameAndAnEmptyPlotArea)
{
    RecordingPort port(0);
    TestStrip chart;
    Place(chart);
    chart.UsePort(&port);
    Feed(chart, 0, 100);
    chart.LogData(90, 0);
    chart.FlushData();
    EXPECT_EQ(chart.Series().Size(), 0u);
    EXPECT_TRUE(chart.Marks().empty());
    EXPECT_EQ(CountIn(10, 55, 231, 17), 0);
    EXPECT_EQ(XLabels(chart), "-60|0|SECS");
    EXPECT_TRUE(At(9, 30));

    port.calls.clear();
    chart.ShowData(200, 5);
    EXPECT_EQ(port.Of('D').size(), 0u) << "one sample: nothing to join";
    EXPECT_DOUBLE_EQ(chart.End(), 200);
}

TEST_F(StripChartTest, YAxisFollowsTheSamplesInView)
{
    StripChart chart;
    Place(chart);
    chart.GetLeftAxis().QuickSet(1, 4);
    // Equal samples would leave a range of no height, so the top lies one step above 5. The 12.5
    // that follows rounds up to the next step, 13.
    Feed(chart, 0, 10, 5);
    EXPECT_DOUBLE_EQ(chart.GetLeftAxis().scaling.min, 5);
    EXPECT_DOUBLE_EQ(chart.GetLeftAxis().scaling.max, 6);
    chart.ShowData(11, 12.5);
    EXPECT_DOUBLE_EQ(chart.GetLeftAxis().scaling.max, 13);
    EXPECT_EQ(chart.GetLeftAxis().Label(1)->text, "13") << "a change repaints the labels";
    // Once the high sample leaves the window the limit comes back down.
    Feed(chart, 12, 80, 5);
    EXPECT_DOUBLE_EQ(chart.GetLeftAxis().scaling.max, 6);
}

TEST_F(StripChartTest, PortNeitherShownNorWatchedStoresWithoutDrawing)
{
    StripChart chart;
    Place(chart, 1);   // port 0 is the shown one
    Feed(chart, 0, 20);
    EXPECT_EQ(chart.Series().Size(), 21u);
    EXPECT_DOUBLE_EQ(chart.End(), 0);
    EXPECT_EQ(CountOn(1), 0);

    StripChart unplaced;
    unplaced.ShowData(3, 3);
    unplaced.Paint();
    unplaced.LogData(3, 3);
    EXPECT_EQ(unplaced.Series().Size(), 1u);
}

TEST_F(StripChartTest, TimeIsTheXAxis)
{
    StripChart chart;
    Place(chart);
    // The axis does not take the automatic limits or the step of 5, because the time window sets
    // its range.
    chart.AutoScaleX(5, true, true, false);
    EXPECT_FALSE(chart.GetBottomAxis().scaling.autoMax);
    EXPECT_DOUBLE_EQ(chart.GetBottomAxis().scaling.inc, 1);
    Feed(chart, 0, 5);
    chart.ScrollVert(1);
    chart.ScrollVert(-1);
    EXPECT_FALSE(chart.Paused());
    EXPECT_DOUBLE_EQ(chart.End(), 5);
}
