/*
 * Builds the frame of a chart whose limits are labelled at the axis ends, and marks a selected
 * chart by inverting the band above its plot area. The limit setters only store numbers; the label
 * builders read them, so they must run again after a change, and the frame must then be redrawn.
 */
#include "graphics/charts/RTChart.h"

#include "graphics/TGraph.h"
#include "values/CheckedFormat.h"
#include "values/TextUtils.h"

namespace {

// Ticks and label distances of the frame's labels.
constexpr int kLimitTick = 2;
constexpr int kLabelOffset = 4;
constexpr int kYNameOffset = 2;

}  // namespace

RTChart::RTChart()
{
    RTChart::AutoScaleX(1, false, false, false);
    RTChart::AutoScaleY(1, false, false, false);
}

RTChart::~RTChart() = default;

std::string RTChart::Formatted(const std::string& format, double value)
{
    if (auto text = FormatChecked(format, value))
        return *text;
    // Used when the format yields no text; 1234567 then reads 1.23457e+06.
    return Printed("%g", value);
}

void RTChart::Select(bool on)
{
    // Stored even if Paint draws nothing, so the mark appears with the next drawing.
    selected = on;
    Paint();
}

void RTChart::DrawAxes()
{
    if (!port || !drawEnabled)
        return;
    port->BeginUpdate();
    JChart::DrawAxes();
    if (selected) {
        // The band above the plot area, which holds the Y name, inverted.
        MRect band;
        band.top = bounds.top;
        band.left = plot.left;
        band.bottom = plot.top;
        band.right = plot.right;
        const GraphLogic mode = port->GMDGET();
        // Exclusive-or twice would cancel out; the base drawing has just cleared the rectangle, so
        // one pass inverts fresh pixels.
        port->GMODE(glXor);
        port->GBOX(2, band);
        port->GMODE(mode);
    }
    port->EndUpdate(false);
}

void RTChart::_MakeXAxis()
{
    const ScalingInfo& s = bottomAxis.scaling;
    // Without this, every rebuild would add to the old labels.
    bottomAxis.ClearLabels();
    bottomAxis.AddLabel(s.min, Formatted(xFormat, s.min).c_str(), 0, kLimitTick, kLabelOffset);
    bottomAxis.AddLabel(s.max, Formatted(xFormat, s.max).c_str(), 0, kLimitTick, kLabelOffset);
    // The name sits midway without a tick: at 5 for limits 0 and 10.
    bottomAxis.AddLabel((s.min + s.max) / 2, xName.c_str(), 0, 0, kLabelOffset);
    bottomAxis.drawLine = true;
}

void RTChart::_MakeYAxis()
{
    const ScalingInfo& s = leftAxis.scaling;
    leftAxis.ClearLabels();
    leftAxis.AddLabel(s.min, Formatted(yFormat, s.min).c_str(), 0, kLimitTick, kLabelOffset);
    leftAxis.AddLabel(s.max, Formatted(yFormat, s.max).c_str(), 0, kLimitTick, kLabelOffset);
    leftAxis.drawLine = true;
}

void RTChart::_MakeTopRight()
{
    topAxis.ClearLabels();
    // A fixed scale of 0 to 1 keeps the Y name at the axis minimum whatever the x limits are.
    topAxis.scaling.min = 0;
    topAxis.scaling.max = 1;
    topAxis.drawLine = true;
    topAxis.AddLabel(0, yName.c_str(), 0, 0, kYNameOffset);
    rightAxis.drawLine = true;
}

void RTChart::XLimits(double min, double max)
{
    bottomAxis.scaling.min = min;
    bottomAxis.scaling.max = max;
}

void RTChart::YLimits(double min, double max)
{
    leftAxis.scaling.min = min;
    leftAxis.scaling.max = max;
}

void RTChart::AutoScaleX(double inc, bool autoMin, bool autoMax, bool fixedDelta)
{
    bottomAxis.AutoScale(inc, autoMin, autoMax, fixedDelta);
}

void RTChart::AutoScaleY(double inc, bool autoMin, bool autoMax, bool fixedDelta)
{
    leftAxis.AutoScale(inc, autoMin, autoMax, fixedDelta);
}
