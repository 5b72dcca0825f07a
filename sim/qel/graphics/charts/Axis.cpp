/*
 * Keeps the limits of a chart coordinate in step with the data and draws axis lines, ticks and
 * label texts through a TGraph. AutoScale or QuickSet chooses which limits follow, and Rescale
 * then moves them by whole increments. The side-specific Draw methods first pass their placement
 * values up to Axis::Draw, because the label placement reads pos1 to pos3 and not the arguments.
 * The four sides share that path and differ in label origin, tick direction and whether the text
 * is kept within the axis.
 */
#include "graphics/charts/Axis.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "graphics/TGraph.h"
#include "values/NumberConversion.h"

namespace {

// The label origins of the four sides (see TGraph::GLORG).
constexpr short kLeftOrigin = 4;
constexpr short kRightOrigin = 2;
constexpr short kBottomOrigin = 6;
// Origin 4 is the middle column and bottom row. For text running upward this means centred on the
// row and left of the anchor, which is why the left axis has the same value.
constexpr short kTopOrigin = 4;

// A zero increment below this size stops the limits from following.
constexpr double kSmallestIncrement = 1e-18;

}  // namespace

AxisLabel::AxisLabel(double value, const char* text, int tickIn, int tickOut, int labelOffset)
    : tickIn(tickIn), tickOut(tickOut), value(value), text(text ? text : ""), labelOffset(labelOffset)
{
}

// ---- Axis --------------------------------------------------------------------------

Axis::~Axis()
{
    ClearLabels();
}

void Axis::ClearLabels()
{
    labels.clear();
}

void Axis::AddLabel(double value, const char* text, int tickIn, int tickOut, int labelOffset)
{
    // Each label has its own allocation, so a pointer from Label stays valid while the vector
    // grows, until the labels are cleared.
    labels.push_back(std::make_unique<AxisLabel>(value, text, tickIn, tickOut, labelOffset));
}

const AxisLabel* Axis::Label(unsigned i) const
{
    return i < labels.size() ? labels[i].get() : nullptr;
}

void Axis::Draw(TGraph*, int p1, int p2, int p3)
{
    pos1 = p1;
    pos2 = p2;
    pos3 = p3;
}

void Axis::AutoScale(double inc, bool autoMin, bool autoMax, bool fixedDelta)
{
    scaling.inc = inc;
    scaling.autoMin = autoMin;
    scaling.autoMax = autoMax;
    scaling.fixedDelta = fixedDelta;
    // Switching both flags off makes Rescale return before it divides by the increment.
    if (std::fabs(inc) < kSmallestIncrement) {
        scaling.autoMin = false;
        scaling.autoMax = false;
    } else if (fixedDelta) {
        scaling.autoMin = true;
        scaling.autoMax = true;
    }
}

void Axis::QuickSet(double inc, int option)
{
    scaling.inc = inc;
    switch (option) {
    case 1: AutoScale(inc, true, false, false); break;
    case 2: AutoScale(inc, false, true, false); break;
    case 3: AutoScale(inc, true, true, true); break;
    case 4: AutoScale(inc, true, true, false); break;
    default: AutoScale(inc, false, false, false); break;
    }
}

bool Axis::Rescale(double lo, double hi)
{
    ScalingInfo& s = scaling;
    if (!s.autoMin && !s.autoMax)
        return false;

    // Step counts are whole numbers of increments, truncated toward zero
    // (a count that is not a number or out of range is 0).
    if (s.autoMin && s.autoMax && s.fixedDelta) {
        // With limits 0..10 and inc 2, hi = 13 gives n = 2 (from 2.5) and limits 4..14. If the
        // data stick out on both sides, the upper side decides.
        if (lo >= s.min && hi <= s.max)
            return false;
        int32_t n = 0;
        if (hi > s.max) {
            n = TruncToInt32((hi - s.max) / s.inc + 1);
            s.max += n * s.inc;
            s.min += n * s.inc;
        } else {
            n = TruncToInt32((s.min - lo) / s.inc + 1);
            s.max -= n * s.inc;
            s.min -= n * s.inc;
        }
        return n != 0;
    }

    bool changedMin = false;
    bool changedMax = false;
    // With min 0 and inc 2, lo = 5 raises min to 4 and lo = -3 lowers it to -4. The extra step
    // downward applies to exact multiples too: lo = -4 gives -6. A lo that is not a number takes
    // neither branch.
    if (s.autoMin) {
        const double d = lo - s.min;
        if (d >= 0) {
            const int32_t n = TruncToInt32(d / s.inc);
            s.min += n * s.inc;
            changedMin = n != 0;
        } else if (d < 0) {
            const int32_t n = TruncToInt32(-d / s.inc);
            s.min -= (n + 1.0) * s.inc;
            changedMin = true;
        }
    }
    // The mirror image: from max 10 with inc 2, hi = 13 gives 14 and hi = 5 gives 6.
    if (s.autoMax) {
        const double d = hi - s.max;
        if (d > 0) {
            const int32_t n = TruncToInt32(d / s.inc);
            s.max += (n + 1.0) * s.inc;
            changedMax = true;
        } else if (d <= 0) {
            const int32_t n = TruncToInt32(-d / s.inc);
            s.max -= n * s.inc;
            changedMax = n != 0;
        }
    }
    // Limits that met or crossed would leave LabelPosition dividing by zero or running backwards,
    // so max is put one increment above min.
    if (s.max <= s.min) {
        s.max = s.min + s.inc;
        changedMax = true;
    }
    return changedMin || changedMax;
}

double Axis::LabelPosition(const AxisLabel& label, int s) const
{
    // Linear between the ends: value 5 on 0..10 with s = 20 and pos3 = 120 gives 70. Values
    // outside the limits are not clipped and land beyond the ends.
    const double t = (label.value - scaling.min) / (scaling.max - scaling.min) * (pos3 - s);
    return s + t;
}

int Axis::KeepWithin(TGraph* port, const char* text, int c, int start, int end)
{
    short h = 0, w = 0;
    if (port)
        port->GLSIZE(text, h, w);
    else
        w = static_cast<short>(5 * std::strlen(text ? text : ""));
    // In 64 bits: a centre far off the axis must not overflow. A shifted
    // result lies within half a text of start or end.
    const int64_t half = w / 2;
    const int64_t centre = c;
    // Five characters are 25 wide and half is 12: on 0..100 a centre of 5 moves to 12 and one of
    // 95 to 88. The second test starts from the original centre and overrides the first.
    int64_t r = centre;
    if (centre - half < start)
        r = centre + (start - (centre - half));
    if (centre + half > end)
        r = centre - ((centre + half) - end);
    return static_cast<int>(r);
}

// ---- the vertical axes -------------------------------------------------------------

void VertAxis::Draw(TGraph* port, int p1, int p2, int p3)
{
    Axis::Draw(port, p1, p2, p3);
    if (port && drawLine) {
        port->GMOVE(pos1, pos2);
        port->GDRAW(pos1, pos3);
    }
}

int LeftAxis::_LabelY(TGraph* port, const char* text, int y) const
{
    return KeepWithin(port, text, y, pos2, pos3);
}

void LeftAxis::Draw(TGraph* port, int p1, int p2, int p3)
{
    VertAxis::Draw(port, p1, p2, p3);
    if (!port)
        return;
    port->GLDIR(-1);
    for (const auto& label : labels) {
        const double p = LabelPosition(*label, pos2);
        port->GMOVE(pos1 + label->tickIn, p);
        port->GRDRAW(-(label->tickIn + label->tickOut), 0);
        port->GLORG(kLeftOrigin);
        port->GMOVE(pos1 - label->labelOffset, _LabelY(port, label->text.c_str(), TruncToInt32(p)));
        port->GLABEL(label->text.c_str(), 0, 0);
    }
    // The other axes set no direction of their own, so without this their labels would run upward
    // too.
    port->GLDIR(0);
}

void RightAxis::Draw(TGraph* port, int p1, int p2, int p3)
{
    VertAxis::Draw(port, p1, p2, p3);
    if (!port)
        return;
    for (const auto& label : labels) {
        const double p = LabelPosition(*label, pos2);
        port->GMOVE(pos1 - label->tickOut, p);
        port->GRDRAW(label->tickIn + label->tickOut, 0);
        port->GLORG(kRightOrigin);
        port->GMOVE(pos1 + label->labelOffset, p);
        port->GLABEL(label->text.c_str(), 0, 0);
    }
}

// ---- the horizontal axes -----------------------------------------------------------

void HorizAxis::Draw(TGraph* port, int p1, int p2, int p3)
{
    Axis::Draw(port, p1, p2, p3);
    if (port && drawLine) {
        port->GMOVE(pos1, pos2);
        port->GDRAW(pos3, pos2);
    }
}

int HorizAxis::_LabelX(TGraph* port, const char* text, int x) const
{
    return KeepWithin(port, text, x, pos1, pos3);
}

void BottomAxis::Draw(TGraph* port, int p1, int p2, int p3)
{
    HorizAxis::Draw(port, p1, p2, p3);
    if (!port)
        return;
    for (const auto& label : labels) {
        const double p = LabelPosition(*label, pos1);
        port->GMOVE(p, pos2 + label->tickIn);
        port->GRDRAW(0, -(label->tickIn + label->tickOut));
        port->GLORG(kBottomOrigin);
        // Only the text is shifted to fit the axis; its tick stays at p, so near the ends the two
        // need not line up.
        port->GMOVE(_LabelX(port, label->text.c_str(), TruncToInt32(p)), pos2 - label->labelOffset);
        port->GLABEL(label->text.c_str(), 0, 0);
    }
}

void TopAxis::Draw(TGraph* port, int p1, int p2, int p3)
{
    HorizAxis::Draw(port, p1, p2, p3);
    if (!port)
        return;
    for (const auto& label : labels) {
        const double p = LabelPosition(*label, pos1);
        port->GMOVE(p, pos2 - label->tickIn);
        port->GRDRAW(0, label->tickIn + label->tickOut);
        port->GLORG(kTopOrigin);
        port->GMOVE(_LabelX(port, label->text.c_str(), TruncToInt32(p)), pos2 + label->labelOffset);
        port->GLABEL(label->text.c_str(), 0, 0);
    }
}
