/*
 * Builds graph managers on the ports of one OS object, defines plots with the fixture's Strip and
 * XY, and checks chart bounds, lit pixels, selection, state texts and registry entries. Define and
 * Plot count plots from 0, while Selected counts from 1 and gives 0 when no plot is selected.
 * Where a test uses a name list, it declares the list before the graph, so the list is still there
 * when the graph is destroyed.
 */
#include <gtest/gtest.h>

#include "RTGFixture.h"
#include "device/screen/GrphFunctions.h"
#include "graphics/charts/RTChart.h"
#include "graphics/charts/StripChart.h"
#include "graphics/rtg/RTGRegistry.h"

namespace {

class RTGManagerTest : public RTGFixture {};

// Rows count upwards from 0 at the bottom of the screen, so top is the larger number: a plot of
// full height has top 63 and bottom 0.
struct Box {
    int left, top, right, bottom;
};

Box BoundsOf(const RTChart* chart)
{
    const MRect& r = chart->Bounds();
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

TEST_F(RTGManagerTest, PlotsShareTheAreaLeftOfTheLabelColumn)
{
    // Columns 0..232 are divided without overlap: two plots get 117 and 116 columns (0..116,
    // 117..232), three get 78, 77 and 78. The boxes are listed in the order of the charts, not by
    // plot number.
    struct {
        bool on[3];
        bool bar;
        std::vector<Box> boxes;
    } const cases[] = {
        {{true, false, false}, false, {{0, 63, 232, 0}}},
        {{true, true, false}, false, {{0, 63, 116, 0}, {117, 63, 232, 0}}},
        {{true, false, true}, false, {{0, 63, 116, 0}, {117, 63, 232, 0}}},  // plot 3 takes the right half
        {{true, true, true}, false, {{0, 63, 77, 0}, {78, 63, 154, 0}, {155, 63, 232, 0}}},
        {{true, true, false}, true, {{0, 63, 116, 7}, {117, 63, 232, 7}}},  // above the bar
    };
    for (const auto& c : cases) {
        auto names = Gas();
        RTGManager graph(os.get(), names.get(), "", "", 'A', 0, 5);
        for (int i = 0; i < 3; ++i)
            if (c.on[i])
                Strip(graph, i, 1);
        // Painting before Start brings in the bar, which keeps rows 0..6, so the bottom of every
        // chart rises from 0 to 7.
        if (c.bar)
            graph.Paint();
        graph.Start();
        // A wrong count has to end the test here, because the loop below dereferences one chart
        // for each expected box.
        ASSERT_EQ(int(c.boxes.size()), graph.Count());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            // _Chart counts only the plots that are on: with plots 1 and 3 defined, index 1 gives
            // the chart of plot 3. One past the last chart it gives null.
            const Box got = BoundsOf(graph._Chart(int(i)));
            const Box& want = c.boxes[i];
            EXPECT_EQ(want.left, got.left) << i;
            EXPECT_EQ(want.top, got.top) << i;
            EXPECT_EQ(want.right, got.right) << i;
            EXPECT_EQ(want.bottom, got.bottom) << i;
        }
        EXPECT_EQ(nullptr, graph._Chart(int(c.boxes.size())));
    }
}

TEST_F(RTGManagerTest, TheLabelRunsDownTheRightEdgeWithTheKeyLetterInverted)
{
    // The cell of character i spans rows 7i..7i+6 from the top, columns
    // 234..239: an inverted cell has more pixels set than a plain one.
    auto cell = [this](int i) { return CountIn(234, 63 - 7 * i, 239, 57 - 7 * i); };
    {
        // The label needs no name list. Key letter B is character 1, so the inverted cell is the
        // one on rows 56 down to 50.
        RTGManager graph(os.get(), nullptr, "", "ABC", 'B', 0, 5);
        EXPECT_GT(cell(0), 0);
        EXPECT_GT(cell(2), 0);
        EXPECT_GT(cell(1), cell(0));
        EXPECT_GT(cell(1), cell(2));
        EXPECT_EQ(0, cell(3));
    }
    // Wipes the first label, so that the counts below come from the second graph alone.
    Port(0).GCLEAR();
    {
        RTGManager graph(os.get(), nullptr, "", "ABC", 'Z', 0, 5);   // no such letter: the first cell
        EXPECT_GT(cell(0), cell(1));
        EXPECT_GT(cell(0), cell(2));
    }
}

TEST_F(RTGManagerTest, SelectionStepsOverPlotsWithCharts)
{
    auto names = Gas();
    RTGManager graph(os.get(), names.get(), "", "", 'A', 0, 5);
    // Only index 1 gets a chart, which Selected reports as 2. Stepping either way then alternates
    // between 0 (none) and 2, and passes over plots 1 and 3.
    Strip(graph, 1, 1);
    graph.SelectRight();
    EXPECT_EQ(2, graph.Selected());
    EXPECT_TRUE(graph.Plot(1).chart->Selected());
    graph.SelectRight();
    EXPECT_EQ(0, graph.Selected());
    EXPECT_FALSE(graph.Plot(1).chart->Selected());
    graph.SelectRight();
    EXPECT_EQ(2, graph.Selected());
    graph.SelectLeft();
    EXPECT_EQ(0, graph.Selected());
    graph.SelectLeft();
    EXPECT_EQ(2, graph.Selected());

    // Defining another plot leaves the selection at 2, so stepping left now meets plot 1 before it
    // reaches none.
    Strip(graph, 0, 1);
    graph.SelectLeft();   // 2 -> 1
    EXPECT_EQ(1, graph.Selected());
    graph.SelectLeft();   // 1 -> none
    EXPECT_EQ(0, graph.Selected());
}

TEST_F(RTGManagerTest, TimeActsOnTheSelectedPlotOrOnEveryPlot)
{
    auto names = Gas();
    RTGManager graph(os.get(), names.get(), "", "", 'A', 0, 5);
    Strip(graph, 0, 1);
    Strip(graph, 1, 2);
    graph.SelectRight();
    graph.SelectRight();   // plot 2
    // Both plots start with the 120 that Strip passes to Define; only the selected one may change.
    graph.Time(60);
    EXPECT_EQ(120, graph.Plot(0).showTime);
    EXPECT_EQ(60, graph.Plot(1).showTime);

    // Vectors clear the selection: the next change reaches every plot.
    graph.ShowData(QelPtr(), QelPtr(), {}, {});
    EXPECT_EQ(0, graph.Selected());
    // The two plots differ at this point (120 and 60), so finding 30 in both shows that each was
    // set.
    graph.Time(30);
    EXPECT_EQ(30, graph.Plot(0).showTime);
    EXPECT_EQ(30, graph.Plot(1).showTime);
}

TEST_F(RTGManagerTest, StateNamesTheActivePlots)
{
    auto names = Gas();
    RTGManager graph(os.get(), names.get(), "", "", 'A', 0, 5);
    EXPECT_EQ("A: no plots", graph.State());
    Strip(graph, 0, 1);
    // An XY plot is named by y, a dash and x: ids 2 and 3 give H2O-Temp. A strip chart is named by
    // its y alone.
    XY(graph, 2, 2, 3);
    EXPECT_EQ("CO2, H2O-Temp", graph.FName());
    EXPECT_EQ("A: CO2, H2O-Temp", graph.State());

    // A variable missing from the list drops its plot.
    XY(graph, 1, 9, 3);
    // The Gas list ends at id 3, so y id 9 is missing. One missing variable is enough, since x id
    // 3 is in the list.
    EXPECT_FALSE(graph.Plot(1).active);
    EXPECT_EQ("A: CO2, H2O-Temp", graph.State());

    // Plot numbers outside 1..3 change nothing.
    graph.Define(3, true, true, 120, 600, Axis(0), Axis(1));
    graph.Define(-1, true, true, 120, 600, Axis(0), Axis(1));
    EXPECT_EQ(2, graph.Count());
}

TEST_F(RTGManagerTest, ARegistrationFollowsTheGraphAndEndsWithIt)
{
    {
        RTGManager graph(os.get(), nullptr, "", "", 'A', 1, 5);
        EXPECT_EQ(&graph, RTGRegistry::Get(1));
        // Moving to another port has to give up the old entry as well as take the new one, or port
        // 1 would still lead to this graph.
        graph.ReDo(os.get(), nullptr, "", "", 'A', 2, 5);
        EXPECT_EQ(nullptr, RTGRegistry::Get(1));
        EXPECT_EQ(&graph, RTGRegistry::Get(2));

        // A later graph on the same port takes it; the first one going
        // leaves the later one's entry alone.
        {
            RTGManager other(os.get(), nullptr, "", "", 'B', 3, 5);
            graph.ReDo(os.get(), nullptr, "", "", 'A', 3, 5);
            EXPECT_EQ(&graph, RTGRegistry::Get(3));
            // Binding again to the same port takes the entry back from `graph`. When `other` is
            // destroyed the port is left empty; it does not fall back to `graph`, which was also
            // bound to it.
            other.ReDo(os.get(), nullptr, "", "", 'B', 3, 5);
        }
        EXPECT_EQ(nullptr, RTGRegistry::Get(3));   // `other` cleared its own entry
    }
    for (int port = 0; port < RTGRegistry::kPorts; ++port)
        EXPECT_EQ(nullptr, RTGRegistry::Get(port)) << port;

    // An unbound graph, or one on a port outside 0..9, draws nothing and
    // is not registered.
    RTGManager unbound;
    EXPECT_FALSE(unbound.ActivateIf(-1, os.get()));
    RTGManager outside(os.get(), nullptr, "", "AB", 'A', 12, 5);
    EXPECT_FALSE(outside.Bound());
    outside.Start();
    EXPECT_FALSE(outside.ActivateIf(12, os.get()));
}

TEST_F(RTGManagerTest, ActivateShowsTheGraphsPort)
{
    auto names = Gas();
    RTGManager graph(os.get(), names.get(), "", "", 'A', 4, 5);
    Strip(graph, 0, 1);
    EXPECT_FALSE(graph.ActivateIf(3, os.get()));
    // This holds only while port 4 is not already the active one, so the graph is put on a port
    // that nothing before it has shown.
    EXPECT_NE(4, GrphActivePort());
    EXPECT_TRUE(graph.ActivateIf(4, os.get()));
    EXPECT_EQ(4, GrphActivePort());
}

TEST_F(RTGManagerTest, ClearEmptiesEveryChartAndTheEmptyMessageFillsAnEmptyGraph)
{
    auto names = Gas();
    RTGManager graph(os.get(), names.get(), "", "", 'A', 0, 5);
    graph.Start();
    const int empty = CountIn(0, 63, 232, 0);
    EXPECT_GT(empty, 50);   // "NO GRAPHS DEFINED"
    // The message lies below row 40; the upper part of the plot area stays blank.
    EXPECT_EQ(0, CountIn(0, 63, 232, 40));
    Strip(graph, 0, 1);
    // Feeds plot 0 the points (0, 0) to (4, 40), one for each call.
    for (int t = 0; t < 5; ++t)
        graph.ShowData(0, t, 10 * t);
    auto* strip = dynamic_cast<StripChart*>(graph.Plot(0).chart.get());
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(5u, strip->Series().Size());
    graph.Clear();
    // The pointer was fetched before Clear, so this also relies on Clear emptying the chart in
    // place and not replacing it.
    EXPECT_EQ(0u, strip->Series().Size());
}
