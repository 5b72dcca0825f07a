// The lines of a time series: every point in the window, newest first,
// relative to the newest point, a new line past each gap. An ordered series
// is drawn by pixel columns where overdrawing changes nothing: the lines
// between the points of one connected run that share a pixel column fill
// that column from the lowest of them to the highest, so a column needs
// only its first point (where the line from the column before arrives), a
// line through its extremes and its last point (where the line to the next
// column leaves), however many points it holds.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "graphics/TGraph.h"
#include "graphics/charts/DataSeries.h"

namespace {

// A column of fewer points is read point by point rather than through the
// index.
constexpr size_t kFewPoints = 8;

}  // namespace

void TimeSeries::PlotLines(TGraph* port, double from, double to) const
{
    if (!port || points.empty())
        return;
    const double t0 = points.back().x;
    if (InOrder()) {
        size_t first = 0, last = 0;
        if (!Window(from, to, first, last))
            return;
        if (port->OverdrawsAlike())
            ColumnLines(port, first, last, t0);
        else
            WalkLines(port, first, last, t0);
        return;
    }
    // Times that go back: every point is looked at.
    double prev = t0;
    bool first = true;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const DPoint& p = *it;
        if (!(from <= p.x && p.x <= to))
            continue;
        if (first) {
            port->GMOVE(p.x - t0, p.y);
            first = false;
        } else if (std::fabs(p.x - prev) > gap) {
            port->GMOVE(p.x - t0, p.y);
        } else {
            port->GDRAW(p.x - t0, p.y);
        }
        prev = p.x;
    }
}

void TimeSeries::WalkLines(TGraph* port, size_t first, size_t last, double t0) const
{
    port->GMOVE(points[last].x - t0, points[last].y);
    for (size_t i = last; i-- > first;) {
        const DPoint& p = points[i];
        if (IsGap(points[i + 1].x, p.x))
            port->GMOVE(p.x - t0, p.y);
        else
            port->GDRAW(p.x - t0, p.y);
    }
}

void TimeSeries::ColumnLines(TGraph* port, size_t first, size_t last, double t0) const
{
    std::vector<TGraph::PathStep>& steps = pathSteps;
    size_t n = 0;
    // The gaps in the window, newest first, split it into runs.
    size_t top = last;
    if (last > first) {
        auto gap = std::upper_bound(gaps.begin(), gaps.end(), firstIndex + last - 1);
        for (; gap != gaps.begin() && *std::prev(gap) >= firstIndex + first; --gap) {
            const auto after = static_cast<size_t>(*std::prev(gap) - firstIndex) + 1;
            ColumnRun(*port, after, top, t0, steps, n);
            top = after - 1;
        }
    }
    ColumnRun(*port, first, top, t0, steps, n);
    port->Path(std::span(steps.data(), n));
}

void TimeSeries::ColumnRun(const TGraph& port, size_t first, size_t last, double t0,
                           std::vector<TGraph::PathStep>& steps, size_t& n) const
{
    bool moveIn = true;   // the run's first column is moved to, the others drawn to
    size_t guess = 1;
    short column = port.ToAbsColumn(points[last].x - t0);
    for (size_t top = last;;) {
        const DPoint& in = points[top];
        // Every step of a column is drawn at its newest point's x, which
        // lies in the same pixel column as the others.
        const double x = in.x - t0;
        short before = 0;
        const size_t bottom = ColumnStart(port, first, top, column, t0, guess, before);
        guess = top - bottom + 1;
        // At most five steps a column.
        if (steps.size() < n + 5)
            steps.resize(std::max<size_t>(2 * steps.size(), 1024));
        TGraph::PathStep* step = steps.data() + n;
        *step++ = {x, in.y, !moveIn};
        const DPoint& out = points[bottom];
        if (bottom + 1 == top) {
            *step++ = {x, out.y, true};
        } else if (bottom < top) {
            // A y that is not a number lies on row 0. A line through the
            // lowest, the highest and row 0 covers the column's pixels,
            // whatever their order.
            Extremes e;
            if (top - bottom < kFewPoints) {
                for (size_t i = bottom; i <= top; ++i) {
                    if (std::isnan(points[i].y))
                        e.noNumber = true;
                    else
                        e.span.TakeNewer(points[i].y);
                }
            } else {
                e = extremes.Over(firstIndex + bottom, firstIndex + top, points, firstIndex);
            }
            const bool numbers = !e.span.Empty();
            *step++ = {x, numbers ? e.span.lo : NAN, false};
            if (numbers)
                *step++ = {x, e.span.hi, true};
            if (e.noNumber || !numbers)
                *step++ = {x, NAN, true};
            *step++ = {x, out.y, false};
        }
        n = static_cast<size_t>(step - steps.data());
        moveIn = false;
        if (bottom == first)
            return;
        top = bottom - 1;
        column = before;
    }
}

size_t TimeSeries::ColumnStart(const TGraph& port, size_t first, size_t top, short column, double t0, size_t guess,
                               short& before) const
{
    // The columns of an ordered series never go back, so the points of one
    // column are consecutive: `in` is the oldest known to lie in it, `out`
    // the newest known to lie before it, in the column `before`. The guess
    // is tried first.
    auto inColumn = [&](size_t i) {
        const short c = port.ToAbsColumn(points[i].x - t0);
        if (c == column)
            return true;
        before = c;
        return false;
    };
    size_t in = top;
    size_t out = 0;
    const size_t probe = top - std::min(top - first, guess - 1);
    if (inColumn(probe)) {
        in = probe;
        for (size_t step = 1;; step *= 2) {
            if (in == first)
                return first;
            const size_t next = in - std::min(step, in - first);
            if (!inColumn(next)) {
                out = next;
                break;
            }
            in = next;
        }
    } else {
        out = probe;
        if (inColumn(out + 1))
            return out + 1;
        ++out;
    }
    while (in - out > 1) {
        const size_t mid = out + (in - out) / 2;
        if (inColumn(mid))
            in = mid;
        else
            out = mid;
    }
    return in;
}
