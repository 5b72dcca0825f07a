// Segment clipping against a port's window, for callers that want a line's
// visible part themselves (the screen layer clips what the port draws).
#include <algorithm>

#include "graphics/TGraph.h"

bool TGraph::PtInRect(const MPoint& p, const MRect& r)
{
    return r.left <= p.h && p.h <= r.right && r.top <= p.v && p.v <= r.bottom;
}

bool TGraph::IsBetween(const double& v, const double& a, const double& b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

bool TGraph::ExitPoint(const MPoint& p, const MRect& r, MPoint& q)
{
    // Walk the segment as p + t (q - p), t in [0, 1]; of the crossings with
    // the border, the one with the largest t lies nearest to q.
    const double ph = p.h, pv = p.v;
    const double dh = double(q.h) - ph, dv = double(q.v) - pv;
    bool found = false;
    double bestT = -1, bestH = 0, bestV = 0;
    auto consider = [&](double t) {
        if (t < 0 || t > 1 || t <= bestT)
            return;
        const double h = ph + t * dh, v = pv + t * dv;
        // A small tolerance keeps crossings exactly on a corner.
        constexpr double eps = 1e-9;
        if (h < r.left - eps || h > r.right + eps || v < r.top - eps || v > r.bottom + eps)
            return;
        found = true;
        bestT = t;
        bestH = h;
        bestV = v;
    };
    if (dh != 0) {
        consider((r.left - ph) / dh);
        consider((r.right - ph) / dh);
    }
    if (dv != 0) {
        consider((r.top - pv) / dv);
        consider((r.bottom - pv) / dv);
    }
    if (!found)
        return false;
    q.h = ShortRangeCheck(bestH);
    q.v = ShortRangeCheck(bestV);
    return true;
}

bool TGraph::VisibleSegment(MPoint& a, MPoint& b) const
{
    const MRect window{0, 0, gh, gw};
    const bool aIn = PtInRect(a, window);
    const bool bIn = PtInRect(b, window);
    if (aIn && bIn)
        return true;
    const MPoint a0 = a, b0 = b;
    if (!aIn && !ExitPoint(b0, window, a))
        return false;
    if (!bIn && !ExitPoint(a0, window, b))
        return false;
    return true;
}
