/*
 * Checks the frame, scaling and drawing of a chart by reading pixels back from the display and
 * settings back from the port. Locate and DrawSpace come first, because together they fix the plot
 * area that the other calls work from. Paint draws the axis lines around that area, Scale maps the
 * axis limits onto it, and Lines, Points and ClearPlot work inside it. Selection and axis labels
 * are tested on a real-time chart whose data methods are empty.
 */
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "graphics/charts/RTChart.h"

namespace {

// A real-time chart without data of its own: the frame and labels only.
class FrameChart : public RTChart {
public:
    // The data methods do nothing, so whatever these tests find on the display comes from the
    // frame, label and selection code.
    void FlushData() override {}
    void ShowData(double, double) override {}
    void ShowData(const std::vector<double>&, const std::vector<double>&) override {}
    void LogData(double, double) override {}
    void Pause(double) override {}
    void Resume() override {}
    void ScrollHoriz(int) override {}
    void ScrollVert(int) override {}

    // Builds the labels from the limits, names and format as they stand at the call, so the tests
    // call it again after each change.
    void LabelAll()
    {
        _MakeXAxis();
        _MakeYAxis();
        _MakeTopRight();
    }
    void SetXFormat(const std::string& f) { xFormat = f; }
};

void ExpectRect(const MRect& r, int top, int left, int bottom, int right)
{
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.bottom, bottom);
    EXPECT_EQ(r.right, right);
}

class JChartTest : public ChartFixture {
protected:
    // The graph's margins on the rectangle {top 63, left 0, bottom 7, right 232}.
    void Place(JChart& chart, int port = 0)
    {
        // Rows count upwards, so top is the larger number. The margins are left 10, top 7, right 0
        // and bottom 10, which gives a plot area of top 63 - 7 - 1 = 55, left 0 + 10 = 10, bottom
        // 7 + 10 = 17 and right 232 - 0 - 1 = 231.
        chart.Locate(&Port(port), 0, 63, 232, 7);
        chart.DrawSpace(10, 7, 0, 10);
    }
    // Every axis draws its line, none has labels.
    static void LinesOnly(JChart& chart)
    {
        chart.GetLeftAxis().drawLine = true;
        chart.GetRightAxis().drawLine = true;
        chart.GetTopAxis().drawLine = true;
        chart.GetBottomAxis().drawLine = true;
    }
    // Puts the window (top, left, bottom, right), the scale (left, top, right, bottom) and the
    // mode into one string, so that a single comparison shows a change in any of them.
    std::string PortSetUp(TGraph& port)
    {
        MRect w;
        port.GWIGET(w);
        DRect s;
        port.GSCGET(s);
        return std::to_string(w.top) + " " + std::to_string(w.left) + " " + std::to_string(w.bottom) + " " +
               std::to_string(w.right) + " / " + RecordingPort::Num(s.left) + " " + RecordingPort::Num(s.top) +
               " " + RecordingPort::Num(s.right) + " " + RecordingPort::Num(s.bottom) + " / " +
               std::to_string(int(port.GMDGET()));
    }
};

}  // namespace

TEST_F(JChartTest, PlotAreaComesFromBoundsAndMargins)
{
    JChart a;
    Place(a);
    ExpectRect(a.Plot(), 55, 10, 17, 231);

    JChart b;
    // Margins may be set before the bounds, and bounds without a port; the plot area comes out the
    // same as in the usual order.
    b.DrawSpace(10, 7, 0, 10);
    b.Locate(MakeMRect(0, 63, 232, 7));
    ExpectRect(b.Plot(), 55, 10, 17, 231);
    EXPECT_EQ(b.Port(), nullptr);

    b.Locate(&Port(3));
    EXPECT_EQ(b.Port(), &Port(3));
    ExpectRect(b.Plot(), 55, 10, 17, 231);   // a new port keeps the plot area

    JChart c;
    c.Locate(GraphPort(os.get(), 42), MakeMRect(0, 63, 232, 7));
    EXPECT_EQ(c.Port(), nullptr) << "no port outside 0 to 9";
    // Without a port, Paint has to return without drawing instead of using the null pointer.
    c.Paint();
    EXPECT_EQ(CountOn(), 0);
}

TEST_F(JChartTest, FrameLinesRunAroundThePlotArea)
{
    JChart chart;
    Place(chart);
    LinesOnly(chart);
    chart.Paint();

    EXPECT_EQ(ColumnUp(9, 16, 57), "." + std::string(40, '#') + ".");
    EXPECT_EQ(ColumnUp(232, 16, 57), "." + std::string(40, '#') + ".");
    EXPECT_EQ(RowUp(16, 9, 232), "." + std::string(222, '#') + ".");
    EXPECT_EQ(RowUp(57, 9, 232), "." + std::string(222, '#') + ".");
    // The side lines light rows 17 to 56 and the other two columns 10 to 231. The corners stay
    // dark, so no pixel is counted twice.
    EXPECT_EQ(CountOn(), 2 * 40 + 2 * 222);
}

TEST_F(JChartTest, ScaleMapsTheAxisLimitsOntoThePlotArea)
{
    JChart chart;
    Place(chart);
    chart.GetBottomAxis().scaling.min = 0;
    chart.GetBottomAxis().scaling.max = 100;
    chart.GetLeftAxis().scaling.min = -1;
    chart.GetLeftAxis().scaling.max = 1;
    chart.Scale();
    TGraph& port = Port(0);
    EXPECT_EQ(PortSetUp(port), "55 10 17 231 / 0 1 100 -1 / 1");
    port.GMOVE(0, -1);
    // The lower limits belong to the bottom left corner. The pen's v grows downwards from the top
    // of the window, so it equals the full height here and 0 at the upper limits.
    EXPECT_EQ(port.Pen().v, port.GHEIGHT());
    EXPECT_EQ(port.Pen().h, 0);
    port.GMOVE(100, 1);
    EXPECT_EQ(port.Pen().v, 0);
    EXPECT_EQ(port.Pen().h, port.GWIDTH());

    // Other scale axes stay the scale axes.
    FrameChart labelled;
    Place(labelled);
    labelled.GetRightAxis().scaling.min = 5;
    labelled.GetRightAxis().scaling.max = 7;
    labelled.LabelAll();
    // Naming two axes makes them the scale axes, and the plain Scale() that follows keeps them: x
    // runs 0 to 1 from the top axis, y 5 to 7 from the right one.
    labelled.Scale(labelled.GetTopAxis(), labelled.GetRightAxis());
    labelled.Scale();
    EXPECT_EQ(PortSetUp(port), "55 10 17 231 / 0 7 1 5 / 1");
}

TEST_F(JChartTest, LinesAndPointsInDataUnits)
{
    JChart chart;
    Place(chart);
    chart.GetBottomAxis().scaling.max = 221;   // one unit per pixel
    chart.GetLeftAxis().scaling.max = 38;
    const DPoint line[] = {{0, 0}, {10, 0}, {10, 5}};
    // The plot area starts at column 10 and row 17, so with one unit per pixel the point (10, 5)
    // lands on column 20, row 22.
    chart.Lines(line, 3);
    EXPECT_EQ(RowUp(17, 9, 21), ".###########.");
    EXPECT_EQ(ColumnUp(20, 16, 23), ".######.");

    const double xs[] = {100};
    const double ys[] = {20};
    // The centre is at column 10 + 100 = 110 and row 17 + 20 = 37.
    chart.Points(xs, ys, 1, 4);
    EXPECT_EQ(RowUp(37, 106, 114), "..#...#..") << "the diamond's middle row";
    EXPECT_EQ(RowUp(39, 106, 114), "....#....");

    chart.Points(xs, ys, 0, 'A');
    chart.Lines(line, 0);
    const int before = CountOn();
    chart.Lines(line, 1);   // only moves the pen
    EXPECT_EQ(CountOn(), before);

    const DPoint lower[] = {{150, 20}};
    chart.Points(lower, 1, 'a');   // no lower case in the font: the block glyph
    EXPECT_EQ(CountIn(158, 39, 162, 35), 4);
    EXPECT_TRUE(At(160, 37));
    EXPECT_TRUE(At(159, 36));
}

TEST_F(JChartTest, ClearPlotKeepsTheFrameAndThePortSetUp)
{
    JChart chart;
    Place(chart);
    LinesOnly(chart);
    chart.Paint();
    TGraph& port = Port(0);
    port.GWINDOW(MakeMRect(0, 63, 239, 0));
    port.GBOX(2, MakeMRect(0, 63, 239, 0));   // everything on
    // Window, scale and mode are set to values unlike the chart's own, so the comparison below
    // fails if ClearPlot leaves any of its own settings behind.
    port.GSCALE(-1, 1, 1, -1);
    port.GMODE(glXor);
    const std::string before = PortSetUp(port);
    chart.ClearPlot();
    EXPECT_EQ(PortSetUp(port), before);
    EXPECT_EQ(CountIn(10, 55, 231, 17), 0);
    // Only the plot area went dark, columns 10 to 231 by rows 17 to 55, which is 222 by 39 pixels.
    // The frame around it stays lit.
    EXPECT_EQ(CountOn(), 240 * 64 - 222 * 39);
}

TEST_F(JChartTest, DisabledChartDrawsNothingButKeepsItsSettings)
{
    FrameChart chart;
    chart.SetDrawEnabled(false);
    Place(chart);
    LinesOnly(chart);
    const DPoint pts[] = {{0, 0}, {1, 1}};
    chart.Paint();
    chart.Select(true);
    chart.Lines(pts, 2);
    chart.Points(pts, 2, '+');
    chart.ClearPlot();
    chart.DrawAxes();
    EXPECT_EQ(CountOn(), 0);
    EXPECT_TRUE(chart.Selected());
    ExpectRect(chart.Plot(), 55, 10, 17, 231);

    chart.SetDrawEnabled(true);
    // The selection was made while drawing was off. Paint can show its band only because Select
    // stores the state even when it draws nothing.
    chart.Paint();
    EXPECT_TRUE(At(200, 62)) << "the selection band";
}

TEST_F(JChartTest, SelectionInvertsTheBandAboveThePlotArea)
{
    FrameChart chart;
    Place(chart);
    chart.SetYName("FLOW");
    chart.LabelAll();
    Port(0).GMODE(glOr);
    chart.Select(true);
    const int name = 40;   // the pixels of FLOW
    // Every pixel of the band flips, 222 columns by 9 rows or 1998 in all. The 222 of the top line
    // and the 40 of the name were lit before and go dark, which leaves 1736.
    EXPECT_EQ(CountIn(10, 63, 231, 55), 222 * 9 - 222 - name) << "the band less the top line and the name";
    EXPECT_FALSE(At(100, 57)) << "the top line, inverted";
    EXPECT_EQ(Port(0).GMDGET(), glOr) << "the mode is given back";

    // Inverting the same band a second time brings back the line and the name, so both calls must
    // cover exactly the same pixels.
    chart.Select(false);
    EXPECT_TRUE(At(100, 57));
    EXPECT_EQ(CountIn(10, 63, 231, 58), name);
    EXPECT_EQ(CountIn(10, 63, 29, 59), name) << "the name stands at the left, two rows above the top line";
}

TEST_F(JChartTest, LimitLabelsAreFormattedAndNamed)
{
    FrameChart chart;
    chart.XLimits(0, 10);
    chart.SetXName("TIME");
    chart.LabelAll();
    const Axis& x = chart.GetBottomAxis();
    ASSERT_NE(x.Label(2), nullptr);
    EXPECT_EQ(x.Label(3), nullptr);
    EXPECT_EQ(x.Label(0)->text, "0");
    EXPECT_EQ(x.Label(1)->text, "10");
    EXPECT_EQ(x.Label(2)->text, "TIME");
    // The name stands at the middle of the limits, (0 + 10) / 2 = 5, and has no tick.
    EXPECT_DOUBLE_EQ(x.Label(2)->value, 5);
    EXPECT_EQ(x.Label(2)->tickOut, 0);
    EXPECT_TRUE(x.drawLine);

    chart.XLimits(-0.00001, 2.5);
    chart.LabelAll();
    EXPECT_EQ(x.Label(0)->text, "-1e-05");
    EXPECT_EQ(x.Label(1)->text, "2.5");

    // With this format %n would make printf write through an argument and %s read a number as a
    // pointer. The label still comes out as 2.5.
    chart.SetXFormat("%n%s");   // never handed to the C library as it stands
    chart.LabelAll();
    EXPECT_EQ(x.Label(1)->text, "2.5");

    chart.YLimits(-1, 1);
    chart.SetYName("FLOW");
    chart.LabelAll();
    EXPECT_EQ(chart.GetLeftAxis().Label(0)->text, "-1");
    EXPECT_EQ(chart.GetLeftAxis().Label(2), nullptr) << "the left axis carries no name";
    // The Y name is a label of the top axis, so it is absent from the left axis, which holds just
    // its two limits.
    EXPECT_EQ(chart.GetTopAxis().Label(0)->text, "FLOW");
    EXPECT_DOUBLE_EQ(chart.GetTopAxis().scaling.max, 1);
    EXPECT_EQ(chart.GetRightAxis().Label(0), nullptr);
    EXPECT_TRUE(chart.GetRightAxis().drawLine);
}
