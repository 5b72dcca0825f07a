/*
 * Tests the settings of a plot and how they reach its chart. RangeCheck brings limits and times
 * into range. MakeChart makes a strip or XY chart that does not draw yet and leaves a rescale
 * pending; ScaleMe then hands over the settings, enables drawing and makes the plot ready for
 * data. ChangeTime works only after that, and only on a strip plot. UpdateSources binds the axis
 * variables to a name list by id, and a missing Y id deactivates the plot.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "ChartFixture.h"
#include "graphics/charts/RTChartInfo.h"
#include "graphics/charts/StripChart.h"
#include "graphics/charts/XYChart.h"

namespace {

// A name list of labelled ids; no program, no variables behind them.
std::unique_ptr<QelNameList> Names(std::initializer_list<QelObj> entries)
{
    auto list = std::make_unique<QelNameList>(nullptr);
    for (const QelObj& entry : entries)
        list->AddObject(entry);
    return list;
}

QelObj Var(int32_t id, const char* label)
{
    return QelObj(label, id, QelPtr());
}

// An active strip plot, ready for data, keeping an hour.
void ReadyStrip(RTChartInfo& plot, double shown)
{
    plot.active = true;
    plot.strip = true;
    plot.showTime = shown;
    plot.saveTime = 3600;
    // The order matters: MakeChart leaves a rescale pending, and ScaleMe settles it. Until then
    // OKForData is false and ChangeTime has no effect.
    plot.MakeChart();
    plot.ScaleMe();
}

}  // namespace

TEST(RTAxisDef, RangeCheckClampsInOrder)
{
    struct {
        double min, max, inc;
        int scale;
        double outMin, outMax, outInc;
        int outScale;
    } const cases[] = {
        {5, 2, 1, 4, 0, 2, 1, 4},     // limits are not swapped
        {-5, -10, 1, 4, 0, 1, 1, 4},  // min set to 0, then max moved above it
        {0, 4, 10, 4, 0, 4, 2, 4},    // inc at most the span
        {0, 1, 1, 7, 0, 1, 1, 4},
        {0, 1, 1, -1, 0, 1, 1, 0},
        {3, 3, 0.5, 2, 3, 4, 0.5, 2},
    };
    for (const auto& c : cases) {
        RTAxisDef axis;
        axis.min = c.min;
        axis.max = c.max;
        axis.inc = c.inc;
        axis.scale = c.scale;
        // Min is settled first, then max, then inc. For -5 and -10, min lies above max and becomes
        // 0, after which max is raised to 0 + 1 = 1. Equal limits of 3 keep min and move max to 4.
        // An inc of 10 over a span of 4 comes out as 2, half the span, and scale is held within 0
        // to 4.
        axis.RangeCheck();
        EXPECT_DOUBLE_EQ(axis.min, c.outMin) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(axis.max, c.outMax) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(axis.inc, c.outInc) << c.min << " " << c.max;
        EXPECT_EQ(axis.scale, c.outScale) << c.scale;
    }
}

TEST(RTAxisDef, NamesAndDefinitionLine)
{
    RTAxisDef axis;
    EXPECT_EQ(axis.ScaleDef(), "Adj Min, Adj Max");
    const char* names[] = {"Fixed Min & Max", "Adj Min, Fixed Max", "Fixed Min, Adj Max", "Adj Min&Max, Fixed Delta",
                           "Adj Min, Adj Max", "Fixed Min & Max"};
    // Modes 0 to 4 have their own names. The values just outside, 5 here and -1 below, read as
    // mode 0.
    for (int s = 0; s <= 5; ++s)
        EXPECT_EQ(RTAxisDef::ScaleDef(s), names[s]);
    EXPECT_EQ(RTAxisDef::ScaleDef(-1), "Fixed Min & Max");

    axis.var = Var(3, "CO2");
    axis.max = 2.5;
    axis.inc = 0.5;
    // The line holds the label in quotes, then min, max, inc and the scale mode. Min 0 and mode 4
    // are the defaults of a new axis.
    EXPECT_EQ(axis.Def(), "\"CO2\" 0 2.5 0.5 4");

    RTAxisDef copy = axis;
    EXPECT_EQ(copy.var.label, "CO2");
    EXPECT_EQ(copy.var.id, 3);
}

TEST(RTChartInfo, RangeCheckClampsTheTimes)
{
    RTChartInfo plot;
    plot.showTime = 5;
    plot.saveTime = 50;
    plot.yAxis.min = 5;
    plot.yAxis.max = 2;
    plot.xAxis.scale = 9;
    // The check covers both times and both axes: 5 s shown is raised to 15, 50 s kept is raised to
    // 120, and further down 20000 s is cut to 10000.
    plot.RangeCheck();
    EXPECT_DOUBLE_EQ(plot.showTime, 15);
    EXPECT_DOUBLE_EQ(plot.saveTime, 120);
    EXPECT_DOUBLE_EQ(plot.yAxis.min, 0);
    EXPECT_DOUBLE_EQ(plot.yAxis.max, 2);
    EXPECT_EQ(plot.xAxis.scale, 4);
    plot.saveTime = 20000;
    plot.RangeCheck();
    EXPECT_DOUBLE_EQ(plot.saveTime, 10000);
}

class RTChartInfoTest : public ChartFixture {};

TEST_F(RTChartInfoTest, ChangeTimeStepsThroughTheShownTimes)
{
    RTChartInfo plot;
    ReadyStrip(plot, 120);
    ASSERT_TRUE(plot.OKForData());
    auto* chart = dynamic_cast<StripChart*>(plot.Chart());
    ASSERT_NE(chart, nullptr);

    std::vector<double> up;
    for (int i = 0; i < 5; ++i) {
        plot.ChangeTime(1);
        up.push_back(plot.showTime);
    }
    EXPECT_EQ(up, (std::vector<double>{180, 240, 300, 600, 900}));
    // The chart fetched before the loop is still the plot's chart; a time change sets its span and
    // does not replace it.
    EXPECT_EQ(chart->Span(), 900);

    std::vector<double> down;
    // Nine steps lead from 900 down to 15, the lowest shown time, and the tenth stays there.
    for (int i = 0; i < 10; ++i) {
        plot.ChangeTime(-1);
        down.push_back(plot.showTime);
    }
    EXPECT_EQ(down, (std::vector<double>{600, 300, 240, 180, 120, 90, 60, 30, 15, 15}));

    const struct {
        double from;
        int n;
        double to;
    } cases[] = {
        {15, 1, 30}, {240, 1, 300}, {300, 1, 600}, {600, -1, 300}, {360, -1, 300}, {30, -1, 15},
        {120, 45, 45}, {120, 5, 15}, {120, 5000, 3600},   // never above the kept time
    };
    // An n of 1 or -1 is a step to the next shown time, also from a value between two of them, as
    // 360 goes down to 300. The larger n in the table are taken as the time itself: 45 is used as
    // given, 5 is raised to 15 and 5000 is cut to the 3600 s kept.
    for (const auto& c : cases) {
        RTChartInfo p;
        ReadyStrip(p, c.from);
        p.ChangeTime(c.n);
        EXPECT_DOUBLE_EQ(p.showTime, c.to) << c.from << " " << c.n;
        EXPECT_EQ(dynamic_cast<StripChart*>(p.Chart())->Span(), int(c.to));
    }
}

TEST_F(RTChartInfoTest, ChangeTimeNeedsAStripPlotReadyForData)
{
    RTChartInfo xy;
    xy.active = true;
    xy.strip = false;
    xy.ScaleMe();
    EXPECT_EQ(xy.Chart(), nullptr) << "nothing pending";
    // With a rescale pending, ScaleMe also makes the chart that is still absent, so MakeChart need
    // not be called first.
    xy.rescale = true;
    xy.ScaleMe();
    ASSERT_TRUE(xy.OKForData());
    xy.ChangeTime(1);
    EXPECT_DOUBLE_EQ(xy.showTime, 120);

    RTChartInfo waiting;
    waiting.active = true;
    waiting.MakeChart();
    // The chart exists but was never scaled, so the plot is not ready and the default of 120
    // stays.
    waiting.ChangeTime(1);
    EXPECT_DOUBLE_EQ(waiting.showTime, 120);

    RTChartInfo inactive;
    inactive.ChangeTime(1);
    EXPECT_DOUBLE_EQ(inactive.showTime, 120);

    // Switched to strip while its chart is still an XY chart.
    xy.strip = true;
    // The strip flag alone is not enough, since the plot still holds the XY chart made earlier,
    // which has no time span to set.
    xy.ChangeTime(1);
    EXPECT_DOUBLE_EQ(xy.showTime, 120);
}

TEST_F(RTChartInfoTest, ChartsAreMadeDisabledAndEnabledWhenScaled)
{
    RTChartInfo plot;
    plot.MakeChart();
    EXPECT_EQ(plot.Chart(), nullptr) << "an inactive plot makes no chart";

    plot.active = true;
    plot.strip = false;
    plot.MakeChart();
    ASSERT_NE(dynamic_cast<XYChart*>(plot.Chart()), nullptr);
    // A new chart stays disabled until ScaleMe has given it limits, names and margins, so the
    // settings made below still reach it in time.
    EXPECT_FALSE(plot.Chart()->DrawEnabled());
    EXPECT_TRUE(plot.rescale);
    EXPECT_FALSE(plot.OKForData());

    plot.xAxis.min = -5;
    plot.xAxis.max = 5;
    plot.xAxis.inc = 2;
    plot.xAxis.scale = 3;
    plot.xAxis.var = Var(1, "TEMP");
    plot.yAxis.min = 1;
    plot.yAxis.max = 9;
    plot.yAxis.scale = 0;
    plot.yAxis.var = Var(2, "H2O");
    plot.ScaleMe();
    RTChart* chart = plot.Chart();
    EXPECT_TRUE(chart->DrawEnabled());
    EXPECT_TRUE(plot.OKForData());
    EXPECT_DOUBLE_EQ(chart->GetBottomAxis().scaling.min, -5);
    EXPECT_DOUBLE_EQ(chart->GetBottomAxis().scaling.inc, 2);
    // Mode 3 on the X axis keeps the increment fixed, and mode 0 on the Y axis fixes both limits,
    // so autoMax is off.
    EXPECT_TRUE(chart->GetBottomAxis().scaling.fixedDelta);
    EXPECT_DOUBLE_EQ(chart->GetLeftAxis().scaling.max, 9);
    EXPECT_FALSE(chart->GetLeftAxis().scaling.autoMax);
    EXPECT_EQ(chart->XName(), "TEMP");
    EXPECT_EQ(chart->YName(), "H2O");
    EXPECT_EQ(chart->Space().left, 10);
    EXPECT_EQ(chart->Space().top, 7);
    EXPECT_EQ(chart->Space().bottom, 10);

    plot.ScaleMe();   // nothing pending: nothing changes
    EXPECT_EQ(plot.Chart(), chart);

    RTChartInfo strip;
    strip.active = true;
    strip.showTime = 300;
    strip.saveTime = 1200;
    strip.rescale = true;
    strip.ScaleMe();   // makes its chart
    auto* stripChart = dynamic_cast<StripChart*>(strip.Chart());
    ASSERT_NE(stripChart, nullptr);
    // The kept time becomes the chart's data size and the shown time its span.
    EXPECT_DOUBLE_EQ(stripChart->DataSize(), 1200);
    EXPECT_EQ(stripChart->Span(), 300);

    strip.Deactivate();
    EXPECT_EQ(strip.Chart(), nullptr);
    EXPECT_FALSE(strip.active);
    // Deactivate also cleared the active flag, so a further MakeChart makes nothing.
    strip.MakeChart();
    EXPECT_EQ(strip.Chart(), nullptr);
}

TEST_F(RTChartInfoTest, HugeKeepTimeIsTakenAsItIs)
{
    RTChartInfo plot;
    plot.active = true;
    plot.saveTime = 1e12;   // as a definition file or RTGDEF may give it
    plot.showTime = 60;
    plot.rescale = true;
    // ScaleMe does not apply the upper bound of 10000 that RangeCheck sets, so the kept time
    // reaches the chart unchanged.
    plot.ScaleMe();
    auto* chart = dynamic_cast<StripChart*>(plot.Chart());
    ASSERT_NE(chart, nullptr);
    EXPECT_DOUBLE_EQ(chart->DataSize(), 1e12);
    EXPECT_DOUBLE_EQ(plot.saveTime, 1e12);
    plot.ChangeTime(1);
    EXPECT_DOUBLE_EQ(plot.showTime, 90);
}

TEST(RTChartInfoSources, VariablesAreBoundByIdFromTheList)
{
    auto names = Names({Var(1, "TEMP"), Var(2, "FLOW")});
    RTChartInfo plot;
    // Only the ids are set; the labels stay empty until a lookup in the list fills them in.
    plot.xAxis.var.id = 1;
    plot.yAxis.var.id = 2;

    plot.UpdateSources(names.get());   // inactive: stores the list, looks nothing up
    EXPECT_TRUE(plot.rescale);
    // The plot holds a plain pointer, so the caller owns the list and must keep it alive while the
    // plot looks names up in it.
    EXPECT_EQ(plot.names, names.get());
    EXPECT_EQ(plot.yAxis.var.label, "");

    plot.active = true;
    // Cleared by hand, so that the check below shows that binding from the list already held asks
    // for no rescale.
    plot.rescale = false;
    plot.UpdateSources(nullptr);   // the list already held
    EXPECT_FALSE(plot.rescale);
    EXPECT_EQ(plot.xAxis.var.label, "TEMP");
    EXPECT_EQ(plot.yAxis.var.label, "FLOW");

    auto empty = Names({});
    plot.UpdateSources(empty.get());
    EXPECT_TRUE(plot.active) << "an empty list leaves the entries as they are";
    EXPECT_EQ(plot.yAxis.var.label, "FLOW");

    auto other = Names({Var(1, "T2")});
    plot.MakeChart();
    // This list has id 1 but not id 2. X takes the new label T2, while the failed lookup for Y
    // deactivates the plot and drops the chart made just above.
    plot.UpdateSources(other.get());
    EXPECT_FALSE(plot.active) << "the Y id is missing";
    EXPECT_EQ(plot.Chart(), nullptr);
    EXPECT_EQ(plot.xAxis.var.label, "T2");
}
