#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "graphics/IconChar.h"

class TGraph;

// The points the real-time charts keep. Language thread only.

struct DPoint {
    double x = 0;
    double y = 0;

    DPoint() = default;
    DPoint(double x, double y) : x(x), y(y) {}
};

// A bounded queue of points, oldest first, with cached extremes. The cache
// is refreshed on the first query after an addition; an empty series keeps
// answering the extremes last computed (0 before any).
class XYData {
public:
    XYData() = default;
    virtual ~XYData();

    virtual void AddData(double x, double y);
    // The first min(xs.size(), ys.size()) pairs, in order.
    virtual void AddData(const std::vector<double>& xs, const std::vector<double>& ys);
    // The most points kept; older ones go at once.
    virtual void SetMaxSize(unsigned int n);
    // False for an empty series (p untouched).
    virtual bool Latest(DPoint& p) const;
    virtual bool Oldest(DPoint& p) const;
    virtual double MinX();
    virtual double MaxX();
    virtual double MinY();
    virtual double MaxY();
    // Removes every point; the cached extremes stay as they are.
    virtual void Clear();
    // The glyph centred on every point, oldest first, in the port's user
    // scale and drawing mode.
    virtual void PlotPoints(TGraph* port, GlyphMask icon) const;

    size_t Size() const { return points.size(); }
    const std::deque<DPoint>& Points() const { return points; }
    unsigned int MaxSize() const { return maxSize; }
    bool StatsValid() const { return statsValid; }

protected:
    // Drops points beyond the bound after every addition.
    virtual void _PostAddTrim();
    // The extremes over all points; nothing for an empty series.
    void _UpdateStats();
    // Widens the cached extremes to take in p.
    void Widen(const DPoint& p);

    std::deque<DPoint> points;
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    bool statsValid = false;
    unsigned int maxSize = 100;
};

// Points over time (x in seconds): only the points of the last keepRange
// seconds before the newest stay. The y extremes of a time window are
// computed on demand and cached for that window; the window statistics
// and the whole-series ones share one cache.
class TimeSeries : public XYData {
public:
    // However long the keep time, a series holds at most this many points
    // (the oldest go first), so that a huge keep time cannot exhaust memory.
    static constexpr size_t kMaxPoints = 1000000;

    // A time series is bounded by its keep time alone: this does nothing.
    void SetMaxSize(unsigned int n) override;

    // The keep time; older points go at once.
    void XRange(double range);
    double XRange() const { return keepRange; }
    // The y extremes of the points with from <= x <= to; false for an empty
    // series (lo and hi untouched). A window without points gives the
    // extremes last computed.
    bool Limits(double from, double to, double& lo, double& hi);
    // The points of the window as lines relative to the newest point (which
    // lies at x 0), newest first; a step in x longer than gap starts a new
    // line.
    virtual void PlotLines(TGraph* port, double from, double to) const;

    double Gap() const { return gap; }
    void SetGap(double seconds) { gap = seconds; }

protected:
    void _PostAddTrim() override;
    void _UpdateStats(double from, double to);

    bool windowed = false;   // statsFrom and statsTo hold a window
    double statsFrom = 0;
    double statsTo = 0;
    double keepRange = 10;
    double gap = 5;
};
