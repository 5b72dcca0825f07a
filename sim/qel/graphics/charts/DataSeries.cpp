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

void TimeSeries::_PostAddTrim()
{
    if (points.empty())
        return;
    const double t = points.back().x;
    // A point exactly keepRange older than the newest stays. Points that
    // came out of time order are trimmed by their place in the queue.
    while (!points.empty() && t - points.front().x > keepRange)
        points.pop_front();
    while (points.size() > kMaxPoints)
        points.pop_front();
}

void TimeSeries::_UpdateStats(double from, double to)
{
    if (points.empty())
        return;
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
    statsFrom = from;
    statsTo = to;
    windowed = true;
    statsValid = true;
}

bool TimeSeries::Limits(double from, double to, double& lo, double& hi)
{
    if (points.empty())
        return false;
    if (!statsValid || !windowed || from != statsFrom || to != statsTo)
        _UpdateStats(from, to);
    lo = minY;
    hi = maxY;
    return true;
}

void TimeSeries::PlotLines(TGraph* port, double from, double to) const
{
    if (!port || points.empty())
        return;
    const double t0 = points.back().x;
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
