#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "graphics/IconChar.h"
#include "graphics/TGraph.h"
#include "graphics/charts/DPoint.h"
#include "graphics/charts/ExtremesIndex.h"

// The points the real-time charts keep. Language thread only.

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
//
// While the times run in order (each finite and none before the one
// before it), a window is found by its times and summed up by an index of
// y extremes, and its lines are drawn a pixel column at a time, so that
// neither costs in proportion to the points kept or in view. A series
// whose times go back is walked point by point, as is the drawing on a
// port where that would change the picture (exclusive-or drawing, scroll
// steps, a scale that is not finite).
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

    // Removes every point; the cached extremes stay as they are.
    void Clear() override;

    double Gap() const { return gap; }
    void SetGap(double seconds);

protected:
    void _PostAddTrim() override;
    void _UpdateStats(double from, double to);

    bool windowed = false;   // statsFrom and statsTo hold a window
    double statsFrom = 0;
    double statsTo = 0;
    double keepRange = 10;
    double gap = 5;

private:
    // Takes the points added since the last call into the indexes.
    void IndexNewPoints();
    // The front point has gone.
    void DropFront();
    // Every kept time is finite and none lies before the one before it.
    bool InOrder() const { return orderedFrom <= firstIndex; }
    // The positions first..last of the points with from <= x <= to in an
    // ordered series; false when there are none.
    bool Window(double from, double to, size_t& first, size_t& last) const;
    // The points first..last (positions), newest first, as PlotLines draws
    // them: every point, moving to the newest and past each gap.
    void WalkLines(TGraph* port, size_t first, size_t last, double t0) const;
    // The same picture, drawn by pixel columns; the port must draw each
    // pixel the same however often it is drawn.
    void ColumnLines(TGraph* port, size_t first, size_t last, double t0) const;
    // One connected run of points (positions first..last) by pixel columns,
    // as steps of the port's path from steps[n] on; n moves past them.
    void ColumnRun(const TGraph& port, size_t first, size_t last, double t0, std::vector<TGraph::PathStep>& steps,
                   size_t& n) const;
    // The oldest position in first..top whose point lies in top's pixel
    // column, `column`; `guess` is the likely number of points in it. Unless
    // that is `first`, `before` is set to the column of the point before it.
    size_t ColumnStart(const TGraph& port, size_t first, size_t top, short column, double t0, size_t guess,
                       short& before) const;
    // Whether the step between the times of two neighbouring points starts
    // a new line.
    bool IsGap(double newer, double older) const;

    // Absolute indices count the points since the series began.
    uint64_t firstIndex = 0;    // of the front point
    uint64_t indexedEnd = 0;    // one past the last point in the indexes
    uint64_t orderedFrom = 0;   // the points from here on are in order
    // Absolute indices i whose step to the point i + 1 is a gap, oldest
    // first.
    std::deque<uint64_t> gaps;
    ExtremesIndex extremes;
    // The steps of the last drawing by columns, kept for the next.
    mutable std::vector<TGraph::PathStep> pathSteps;
};
