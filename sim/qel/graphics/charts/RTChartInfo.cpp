/*
 * Keeps one plot's settings within range and carries them into the chart that draws it. A new
 * chart starts with drawing disabled and a rescale pending; ScaleMe then hands it the times or X
 * limits, the Y limits, names and scaling options, and clears the flag, which opens OKForData.
 * Editing the fields alone does not reach an existing chart: rescale has to be set and ScaleMe
 * called, while ChangeTime updates field and chart together. A variable missing from a filled name
 * list drops the chart.
 */
#include "graphics/charts/RTChartInfo.h"

#include <algorithm>

#include "graphics/charts/StripChart.h"
#include "graphics/charts/XYChart.h"
#include "values/TextUtils.h"

namespace {

constexpr double kShortestShown = 15;
constexpr double kShortestKept = 120;
constexpr double kLongestKept = 10000;

// The margins a plot's chart leaves for its labels: left, top, right, bottom.
constexpr int kSpaceLeft = 10;
constexpr int kSpaceTop = 7;
constexpr int kSpaceRight = 0;
constexpr int kSpaceBottom = 10;

}  // namespace

// ---- RTAxisDef -----------------------------------------------------------------------

void RTAxisDef::RangeCheck()
{
    // The order matters, as the second test sees the min set here: 5..3 becomes 0..3, while 5..-2
    // becomes 0..-2 and then 0..1.
    if (min > max)
        min = 0;
    if (max <= min)
        max = min + 1;
    // On limits 0..10 an increment of 12 becomes 5, and one of 8 stays.
    if (inc > max - min)
        inc = (max - min) / 2;
    scale = std::clamp(scale, 0, 4);
}

std::string RTAxisDef::ScaleDef(int scale)
{
    switch (scale) {
    case 1: return "Adj Min, Fixed Max";
    case 2: return "Fixed Min, Adj Max";
    case 3: return "Adj Min&Max, Fixed Delta";
    case 4: return "Adj Min, Adj Max";
    default: return "Fixed Min & Max";
    }
}

std::string RTAxisDef::ScaleDef() const
{
    return ScaleDef(scale);
}

std::string RTAxisDef::Def() const
{
    return "\"" + var.label + "\" " + Printed("%g %g %g %d", min, max, inc, scale);
}

// ---- RTChartInfo ---------------------------------------------------------------------

RTChartInfo::RTChartInfo() = default;

RTChartInfo::~RTChartInfo() = default;

bool RTChartInfo::OKForData() const
{
    return chart && active && !rescale;
}

void RTChartInfo::Deactivate()
{
    active = false;
    chart.reset();
}

void RTChartInfo::RangeCheck()
{
    if (showTime < kShortestShown)
        showTime = kShortestShown;
    if (saveTime < kShortestKept)
        saveTime = kShortestKept;
    if (saveTime > kLongestKept)
        saveTime = kLongestKept;
    yAxis.RangeCheck();
    xAxis.RangeCheck();
}

void RTChartInfo::ChangeTime(int n)
{
    if (!OKForData() || !strip)
        return;
    // The kind of chart decides: a plot switched to strip whose chart was
    // not yet rebuilt has no shown time to change.
    auto* stripChart = dynamic_cast<StripChart*>(chart.get());
    if (!stripChart)
        return;
    // The steps are 15, 30, 60, 90 and 120 s, then 60 s apart up to 300, then 300 s apart: 240
    // goes up to 300 and 300 up to 600, while 400 goes down to 300.
    double t = showTime;
    if (n == 1) {
        if (t <= 15)
            t = 30;
        else if (t <= 30)
            t = 60;
        else if (t <= 60)
            t = 90;
        else if (t <= 90)
            t = 120;
        else if (t <= 240)
            t += 60;
        else
            t += 300;
    } else if (n == -1) {
        if (t <= 30)
            t = 15;
        else if (t <= 60)
            t = 30;
        else if (t <= 90)
            t = 60;
        else if (t <= 120)
            t = 90;
        else if (t <= 300)
            t -= 60;
        else
            t = std::max(t - 300, 300.0);
    } else {
        t = n;
    }
    if (t < kShortestShown)
        t = kShortestShown;
    // Tested last, so the chart's kept time wins over the 15 s minimum.
    if (t > stripChart->DataSize())
        t = stripChart->DataSize();
    showTime = t;
    stripChart->TimeRange(t);
}

void RTChartInfo::UpdateSources(QelNameList* list)
{
    if (list) {
        rescale = true;
        names = list;
    }
    // A list freed since it was given (NLFREE) is forgotten, not read.
    if (names && !QelNameList::IsLive(static_cast<const ComplexObject*>(names)))
        names = nullptr;
    // An empty list proves nothing about the variables, so the plot stays active with its earlier
    // bindings.
    if (!active || !names || names->Count() < 1)
        return;
    // The X variable must be found for a strip plot too, although its X axis shows time.
    if (!names->ObjectFromID(xAxis.var.id, xAxis.var)) {
        Deactivate();
        return;
    }
    if (!names->ObjectFromID(yAxis.var.id, yAxis.var))
        Deactivate();
}

void RTChartInfo::MakeChart()
{
    if (!active)
        return;
    // A strip chart's samples and log marks are lost with it.
    chart.reset();
    if (strip)
        chart = std::make_unique<StripChart>();
    else
        chart = std::make_unique<XYChart>();
    chart->SetDrawEnabled(false);   // nothing is drawn until it is scaled
    rescale = true;
}

void RTChartInfo::ScaleMe()
{
    if (!active || !rescale)
        return;
    if (!chart)
        MakeChart();
    chart->SetDrawEnabled(true);
    // The chart's real type is asked, since the strip flag may have changed after it was built.
    if (auto* stripChart = dynamic_cast<StripChart*>(chart.get())) {
        stripChart->DataSize(saveTime);
        stripChart->TimeRange(showTime);
    } else {
        chart->XLimits(xAxis.min, xAxis.max);
        chart->GetBottomAxis().QuickSet(xAxis.inc, xAxis.scale);
        chart->SetXName(xAxis.var.label);
    }
    chart->DrawSpace(kSpaceLeft, kSpaceTop, kSpaceRight, kSpaceBottom);
    chart->YLimits(yAxis.min, yAxis.max);
    chart->SetYName(yAxis.var.label);
    chart->GetLeftAxis().QuickSet(yAxis.inc, yAxis.scale);
    // Cleared last, so OKForData stays false until every setting is in place.
    rescale = false;
}
