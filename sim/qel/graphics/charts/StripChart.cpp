/*
 * Stores timed samples and draws the latest stretch of them as a line moving left. A new sample
 * goes into the series, and _PlotData then leaves a frozen view alone, redraws just the plot area,
 * or repaints everything when the Y limits moved. The window is held twice: end and span choose
 * samples by absolute time, while axisStart and axisEnd give the same window relative to the
 * newest sample for the labels. Code that moves the window must keep both in step and call _ScaleY
 * before Paint.
 */
#include "graphics/charts/StripChart.h"

#include <cstdint>

#include "graphics/TGraph.h"
#include "values/NumberConversion.h"
#include "values/TextUtils.h"

namespace {

constexpr int kStripLimitTick = 2;
constexpr int kStripLabelOffset = 4;
// A scroll freezes the view until the samples reach this many seconds past
// the newest one.
constexpr double kScrollFreeze = 15;
// The icon font's arrow-up glyph, drawn at each log mark.
constexpr char kMarkArrow[] = "\x0b";

// Differences of whole seconds wrap as the device's ints do.
int Minus(int64_t a, int64_t b)
{
    // The subtraction is done in 64 bits and cannot overflow for int operands; just the narrowing
    // wraps.
    return static_cast<int>(a - b);
}

}  // namespace

StripChart::StripChart() = default;

StripChart::~StripChart() = default;

DPoint StripChart::Newest() const
{
    DPoint p;
    series.Latest(p);
    return p;
}

// ---- sizes -------------------------------------------------------------------------

void StripChart::DataSize(double seconds)
{
    series.XRange(seconds);
}

double StripChart::DataSize() const
{
    return series.XRange();
}

void StripChart::TimeRange(double seconds)
{
    if (seconds == span)
        return;
    span = TruncToInt32(seconds);
    // The right edge stays, so a view scrolled back grows or shrinks at its older end.
    axisStart = Minus(axisEnd, span);
    _ScaleY();
    Paint();
}

bool StripChart::_ScaleY()
{
    double lo = 0, hi = 0;
    // With no limits to be had from the window, the Y axis keeps the ones it has.
    if (!series.Limits(end - span, end, lo, hi))
        return false;
    return leftAxis.Rescale(lo, hi);
}

void StripChart::AutoScaleX(double, bool, bool, bool) {}

// ---- drawing -----------------------------------------------------------------------

void StripChart::_MakeXAxis()
{
    bottomAxis.ClearLabels();
    bottomAxis.scaling.min = axisStart;
    bottomAxis.scaling.max = axisEnd;
    std::string from, to;
    const char* name = nullptr;
    // A start of -120 with an end of 0 reads "-2.0" and "0.0" MINS, while -119 is still printed in
    // seconds.
    if (axisStart < -119 || axisStart >= 120) {
        from = FormatValue("%1.1f", ToFloat(axisStart / 60.0));
        to = FormatValue("%1.1f", ToFloat(axisEnd / 60.0));
        name = "MINS";
    } else {
        from = FormatValue("%d", static_cast<long>(axisStart));
        to = FormatValue("%d", static_cast<long>(axisEnd));
        name = "SECS";
    }
    bottomAxis.AddLabel(axisStart, from.c_str(), 0, kStripLimitTick, kStripLabelOffset);
    bottomAxis.AddLabel(axisEnd, to.c_str(), 0, kStripLimitTick, kStripLabelOffset);
    // The middle is summed in 64 bits and cut to a whole second: -15 and 0 give -7.
    bottomAxis.AddLabel(static_cast<double>((int64_t(axisStart) + axisEnd) / 2), name, 0, 0, kStripLabelOffset);
    bottomAxis.drawLine = true;
}

void StripChart::Paint()
{
    if (!port || !drawEnabled)
        return;
    port->BeginUpdate();
    Clear();
    _MakeXAxis();
    _MakeYAxis();
    _MakeTopRight();
    DrawAxes();
    Scale();
    _LinesAndMarks();
    // Drawn after the lines and marks, because its text replaces what lies under it.
    ShowLatest();
    port->EndUpdate(false);
}

void StripChart::_LinesAndMarks()
{
    series.PlotLines(port, end - span, end);
    _ShowMarks();
}

void StripChart::_ShowMarks()
{
    if (!port || !drawEnabled)
        return;
    const double from = end - span;
    const double t0 = Newest().x;
    port->GLORG(4);
    for (double m : marks) {
        // Both ends are excluded, so a mark logged at the newest sample's time appears once a
        // later sample moves end past it. With the window 40..100 and the newest sample at 100, a
        // mark at 70 is drawn at -30.
        if (from < m && m < end) {
            port->GMOVE(m - t0, leftAxis.scaling.min);
            port->GLABEL(kMarkArrow, 0, 1);
        }
    }
}

void StripChart::ShowLatest()
{
    DPoint newest;
    if (!port || !drawEnabled || !series.Latest(newest))
        return;
    std::string text = Formatted(valueFormat, newest.y);
    // A value that fills the format's width has no leading blank, so one is added.
    if (text.empty() || text[0] != ' ')
        text.insert(text.begin(), ' ');
    port->GMODE(glReplace);
    port->GMOVE(bottomAxis.scaling.min, leftAxis.scaling.max);
    port->GLORG(3);
    port->GLABEL(text.c_str(), -2, -2);
}

// ---- data --------------------------------------------------------------------------

void StripChart::ShowData(double t, double y)
{
    series.AddData(t, y);
    _PlotData();
}

void StripChart::ShowData(const std::vector<double>& ts, const std::vector<double>& ys)
{
    series.AddData(ts, ys);
    _PlotData();
}

void StripChart::_PlotData()
{
    // Samples arriving while the port is neither shown nor watched are
    // stored and appear with the next repaint.
    if (!port || !drawEnabled || !port->Activated())
        return;
    const DPoint p = Newest();
    if (paused) {
        // With pauseUntil at 115, a newest sample at 114.9 keeps the view frozen and one at 115
        // releases it. Resume repaints by itself, so nothing more is drawn here.
        if (!(pauseUntil > p.x))
            Resume();
        return;
    }
    // Must precede _ScaleY, which reads the window from end. The relative axis limits need no
    // change, as they already stand at -span and 0 in the live view.
    end = p.x;
    if (_ScaleY()) {
        Paint();
        return;
    }
    // Only the plot area is redrawn; frame and labels stay.
    port->BeginUpdate();
    Scale();
    port->GCLEAR();
    _LinesAndMarks();
    ShowLatest();
    port->EndUpdate(false);
}

void StripChart::LogData(double t, double)
{
    marks.push_back(t);
    // The oldest marks go first, in the order they were logged, whatever their times.
    while (marks.size() > markLimit)
        marks.pop_front();
    Paint();
}

void StripChart::FlushData()
{
    // Only the contents go: the window, its labels and a running freeze keep their values.
    series.Clear();
    marks.clear();
    DrawAxes();
}

// ---- freezing and scrolling --------------------------------------------------------

void StripChart::Pause(double seconds)
{
    // The freeze is counted in sample time, not clock time, so it does not run out while no
    // samples arrive.
    pauseUntil = Newest().x + seconds;
    paused = true;
}

void StripChart::Resume()
{
    const DPoint p = Newest();
    paused = false;
    // The relative limits go back to the live window before the repaint, since the labels are
    // built from them.
    axisStart = Minus(0, span);
    axisEnd = 0;
    end = p.x;
    _ScaleY();
    Paint();
}

void StripChart::ScrollHoriz(int n)
{
    if (n == 0) {
        Resume();
        return;
    }
    const int step = span / 2;
    // Done before the direction is looked at, so each scroll renews the freeze; Resume cancels it
    // again when the view passes the newest sample.
    Pause(kScrollFreeze);
    const DPoint p = Newest();
    // Only the sign of n counts. With span 60 and the newest sample at 100, a step back from the
    // live view gives end 70 and the axis -90..-30. A step forward then gives end 100, still
    // frozen, and one more resumes.
    if (n > 0) {
        end += step;
        if (end > p.x) {
            Resume();
            return;
        }
    } else {
        // Nothing older to show: the chart stays frozen where it was.
        if (series.MinX() > end - step)
            return;
        end -= step;
    }
    _ScaleY();
    // Samples may have arrived during the freeze, so the offset is taken afresh from the newest
    // one rather than shifted by a step.
    axisEnd = TruncToInt32(end - p.x);
    axisStart = Minus(axisEnd, span);
    Paint();
}

void StripChart::ScrollVert(int) {}
