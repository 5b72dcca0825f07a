/*
 * Stores chart points in a queue, oldest at the front, drops old ones as new ones arrive and finds
 * their extremes on demand. Adding points marks the extremes stale, and the next query recomputes
 * them. TimeSeries also numbers its points with running indices that go on counting when the front
 * is dropped: firstIndex belongs to points.front(), indexedEnd is one past the last indexed point,
 * and gaps and orderedFrom hold such numbers. New points must pass through IndexNewPoints before
 * the trim drops any.
 */
#include "graphics/charts/DataSeries.h"

#include <algorithm>
#include <cmath>

#include "graphics/TGraph.h"

// ---- XYData ------------------------------------------------------------------------

XYData::~XYData() = default;

void XYData::AddData(double x, double y)
{
    points.emplace_back(x, y);
    statsValid = false;
    _PostAddTrim();
}

void XYData::AddData(const std::vector<double>& xs, const std::vector<double>& ys)
{
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < n; ++i)
        points.emplace_back(xs[i], ys[i]);
    statsValid = false;
    _PostAddTrim();
}

void XYData::SetMaxSize(unsigned int n)
{
    maxSize = n;
    _PostAddTrim();
}

void XYData::_PostAddTrim()
{
    // With maxSize 3 and five points the newest three stay; with 0 not even the point just added
    // does.
    while (points.size() > maxSize)
        points.pop_front();
}

bool XYData::Latest(DPoint& p) const
{
    if (points.empty())
        return false;
    p = points.back();
    return true;
}

bool XYData::Oldest(DPoint& p) const
{
    if (points.empty())
        return false;
    p = points.front();
    return true;
}

// Comparisons with a value that is not a number are false, so such a coordinate never moves a
// limit.
void XYData::Widen(const DPoint& p)
{
    if (p.x > maxX)
        maxX = p.x;
    if (p.x < minX)
        minX = p.x;
    if (p.y > maxY)
        maxY = p.y;
    if (p.y < minY)
        minY = p.y;
}

void XYData::_UpdateStats()
{
    if (points.empty())
        return;
    const DPoint& newest = points.back();
    minX = maxX = newest.x;
    minY = maxY = newest.y;
    for (auto it = std::next(points.rbegin()); it != points.rend(); ++it)
        Widen(*it);
    statsValid = true;
}

double XYData::MinX()
{
    if (!statsValid)
        _UpdateStats();
    return minX;
}

double XYData::MaxX()
{
    if (!statsValid)
        _UpdateStats();
    return maxX;
}

double XYData::MinY()
{
    if (!statsValid)
        _UpdateStats();
    return minY;
}

double XYData::MaxY()
{
    if (!statsValid)
        _UpdateStats();
    return maxY;
}

void XYData::Clear()
{
    points.clear();
}

void XYData::PlotPoints(TGraph* port, GlyphMask icon) const
{
    if (!port)
        return;
    for (const DPoint& p : points) {
        port->GMOVE(p.x, p.y);
        port->GICON(icon);
    }
}

// ---- TimeSeries --------------------------------------------------------------------

void TimeSeries::SetMaxSize(unsigned int) {}

void TimeSeries::XRange(double range)
{
    keepRange = range;
    _PostAddTrim();
}

void TimeSeries::Clear()
{
    XYData::Clear();
    // The emptied queue goes on from indexedEnd, so the next point gets a fresh number and
    // disorder seen earlier no longer counts.
    firstIndex = indexedEnd;
    orderedFrom = indexedEnd;
    gaps.clear();
    extremes.Reset(indexedEnd);
}

void TimeSeries::SetGap(double seconds)
{
    gap = seconds;
    // Each entry is the number of the older point of a pair, the same as IndexNewPoints stores; a
    // spacing exactly equal to the gap does not count.
    gaps.clear();
    for (size_t i = 1; i < points.size(); ++i)
        if (IsGap(points[i].x, points[i - 1].x))
            gaps.push_back(firstIndex + i - 1);
}

bool TimeSeries::IsGap(double newer, double older) const
{
    return std::fabs(newer - older) > gap;
}

void TimeSeries::IndexNewPoints()
{
    const uint64_t end = firstIndex + points.size();
    for (uint64_t i = indexedEnd; i < end; ++i) {
        const size_t at = static_cast<size_t>(i - firstIndex);
        const double x = points[at].x;
        extremes.Add(points[at].y);
        // orderedFrom is the number from which the times are finite and do not fall. Times 1, 5, 3
        // numbered 0 to 2 set it to 2. The max below keeps i + 1 when x is minus infinity, which
        // also falls below a finite predecessor.
        if (!std::isfinite(x))
            orderedFrom = i + 1;
        if (at == 0)
            continue;
        const double before = points[at - 1].x;
        if (x < before)
            orderedFrom = std::max(orderedFrom, i);
        if (IsGap(x, before))
            gaps.push_back(i - 1);
    }
    indexedEnd = end;
}

void TimeSeries::DropFront()
{
    points.pop_front();
    ++firstIndex;
    // A gap is filed under its older point, so it goes when that point does; the numbers are
    // stored in ascending order, so checking the front is enough.
    while (!gaps.empty() && gaps.front() < firstIndex)
        gaps.pop_front();
}

void TimeSeries::_PostAddTrim()
{
    IndexNewPoints();
    if (points.empty())
        return;
    const double t = points.back().x;
    // A point exactly keepRange older than the newest stays. Points that
    // came out of time order are trimmed by their place in the queue.
    while (!points.empty() && t - points.front().x > keepRange)
        DropFront();
    while (points.size() > kMaxPoints)
        DropFront();
    extremes.DropBefore(firstIndex);
}

bool TimeSeries::Window(double from, double to, size_t& first, size_t& last) const
{
    // Both searches need times in ascending order, which _UpdateStats checks with InOrder() first.
    // The window includes both bounds: times 1, 2, 3, 4 with 2..3 give first 1 and last 2.
    const auto begin = std::lower_bound(points.begin(), points.end(), from,
                                        [](const DPoint& p, double t) { return p.x < t; });
    const auto end = std::upper_bound(points.begin(), points.end(), to,
                                      [](double t, const DPoint& p) { return t < p.x; });
    // Bounds that are not numbers take in no point at all.
    if (!(from <= to) || begin >= end)
        return false;
    first = static_cast<size_t>(begin - points.begin());
    last = static_cast<size_t>(end - points.begin()) - 1;
    return true;
}

void TimeSeries::_UpdateStats(double from, double to)
{
    if (points.empty())
        return;
    if (InOrder()) {
        // As the walk from the newest point to the oldest below finds them.
        size_t first = 0, last = 0;
        if (Window(from, to, first, last)) {
            const auto begin = points.begin() + static_cast<std::ptrdiff_t>(first);
            const auto end = points.begin() + static_cast<std::ptrdiff_t>(last) + 1;
            maxX = points[last].x;
            // The newest of the points at the earliest time.
            minX = std::prev(std::upper_bound(begin, end, begin->x,
                                              [](double t, const DPoint& p) { return t < p.x; }))
                       ->x;
            const double newestY = points[last].y;
            // The walk below would start from this value and Widen could not replace it, so the
            // same result is set directly.
            if (std::isnan(newestY)) {
                minY = maxY = newestY;
            } else {
                const YSpan e = extremes.SpanOver(firstIndex + first, firstIndex + last, points, firstIndex);
                minY = e.lo;
                maxY = e.hi;
            }
        }
    } else {
        bool first = true;
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            const DPoint& p = *it;
            if (!(from <= p.x && p.x <= to))
                continue;
            if (first) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                first = false;
            } else {
                Widen(p);
            }
        }
    }
    statsFrom = from;
    statsTo = to;
    windowed = true;
    statsValid = true;
}

bool TimeSeries::Limits(double from, double to, double& lo, double& hi)
{
    if (points.empty())
        return false;
    // The last result is reused only for the very same window; a bound that is not a number never
    // compares equal, so it is computed afresh each time.
    if (!statsValid || !windowed || from != statsFrom || to != statsTo)
        _UpdateStats(from, to);
    lo = minY;
    hi = maxY;
    return true;
}
