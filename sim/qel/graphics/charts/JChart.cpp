/*
 * Turns the chart's bounds and margins into a plot rectangle, draws the four axes around it and
 * plots data inside it. Bounds and margins may be set in either order, since each setter
 * recomputes the rectangle. The line and symbol methods call Scale before drawing, so changed axis
 * limits count from the next call. They leave that window and scale on the port, whereas ClearPlot
 * restores what it found.
 */
#include "graphics/charts/JChart.h"

#include "graphics/GraphState.h"
#include "graphics/IconChar.h"
#include "graphics/TGraph.h"

namespace {

short Short(int v)
{
    return static_cast<short>(v);
}

}  // namespace

// Until Scale is given other axes, the user scale follows the chart's own bottom and left axes.
JChart::JChart() : hAxis(&bottomAxis), vAxis(&leftAxis) {}

JChart::~JChart() = default;

// ---- placing ---------------------------------------------------------------------------

void JChart::Locate(TGraph* graph)
{
    GObject::Locate(graph);
}

void JChart::Locate(TGraph* graph, int left, int top, int right, int bottom)
{
    GObject::Locate(graph, left, top, right, bottom);
    _UpdateDrawLimits();
}

void JChart::Locate(TGraph* graph, const MRect& r)
{
    GObject::Locate(graph, r);
    _UpdateDrawLimits();
}

void JChart::Locate(const MRect& r)
{
    GObject::Locate(r);
    _UpdateDrawLimits();
}

void JChart::Locate(int left, int top, int right, int bottom)
{
    GObject::Locate(left, top, right, bottom);
    _UpdateDrawLimits();
}

void JChart::DrawSpace(int left, int top, int right, int bottom)
{
    SetMRect(&space, Short(left), Short(top), Short(right), Short(bottom));
    _UpdateDrawLimits();
}

void JChart::DrawSpace(const MRect& m)
{
    space = m;
    _UpdateDrawLimits();
}

void JChart::_UpdateDrawLimits()
{
    // Rows count upward, so the top margin is subtracted and the bottom one added. Bounds of left
    // 10, top 200, right 300, bottom 20 with margins 30, 15, 10, 25 give a plot area of 40, 184,
    // 289, 45.
    plot.top = Short(bounds.top - space.top - 1);
    plot.left = Short(bounds.left + space.left);
    plot.bottom = Short(bounds.bottom + space.bottom);
    plot.right = Short(bounds.right - space.right - 1);
}

// ---- drawing ---------------------------------------------------------------------------

void JChart::Paint()
{
    if (drawEnabled)
        DrawAxes();
}

void JChart::DrawAxes()
{
    if (!port || !drawEnabled)
        return;
    // Both early exits come before this call, so each BeginUpdate meets its EndUpdate.
    port->BeginUpdate();
    Clear();
    // The vertical lines run just outside the plot area, from its bottom row
    // to one row above its top; the bottom line just below it, the top line
    // two rows above it.
    leftAxis.Draw(port, plot.left - 1, plot.bottom, plot.top + 1);
    rightAxis.Draw(port, plot.right + 1, plot.bottom, plot.top + 1);
    bottomAxis.Draw(port, plot.left, plot.bottom - 1, plot.right);
    topAxis.Draw(port, plot.left, plot.top + 2, plot.right);
    port->EndUpdate(false);
}

void JChart::Scale(const HorizAxis& h, const VertAxis& v)
{
    // Only the addresses are kept: h and v must outlive every later Scale, Lines or Points call.
    hAxis = &h;
    vAxis = &v;
    Scale();
}

void JChart::Scale()
{
    if (!port)
        return;
    port->GWINDOW(plot);
    // The corners go in as left, top, right, bottom; passing the vertical maximum as top makes y
    // grow upward.
    port->GSCALE(hAxis->scaling.min, vAxis->scaling.max, hAxis->scaling.max, vAxis->scaling.min);
}

void JChart::Lines(const DPoint* pts, int n)
{
    if (!port || !drawEnabled || n < 1 || !pts)
        return;
    port->BeginUpdate();
    Scale();
    // The first point only sets the pen position, so a single point draws no line.
    port->GMOVE(pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i)
        port->GDRAW(pts[i].x, pts[i].y);
    port->EndUpdate(false);
}

void JChart::Lines(const double* xs, const double* ys, int n)
{
    if (!port || !drawEnabled || n < 1 || !xs || !ys)
        return;
    port->BeginUpdate();
    Scale();
    port->GMOVE(xs[0], ys[0]);
    for (int i = 1; i < n; ++i)
        port->GDRAW(xs[i], ys[i]);
    port->EndUpdate(false);
}

void JChart::Points(const DPoint* pts, int n, char sym)
{
    if (!port || !drawEnabled || n < 1 || !pts)
        return;
    Scale();
    const GlyphMask mask = OSIconFont().Icon5x5(sym, 0);
    port->BeginUpdate();
    for (int i = 0; i < n; ++i) {
        port->GMOVE(pts[i].x, pts[i].y);
        port->GICON(mask);
    }
    port->EndUpdate(false);
}

void JChart::Points(const double* xs, const double* ys, int n, char sym)
{
    if (!port || !drawEnabled || n < 1 || !xs || !ys)
        return;
    Scale();
    const GlyphMask mask = OSIconFont().Icon5x5(sym, 0);
    port->BeginUpdate();
    for (int i = 0; i < n; ++i) {
        port->GMOVE(xs[i], ys[i]);
        port->GICON(mask);
    }
    port->EndUpdate(false);
}

void JChart::ClearPlot()
{
    if (!port || !drawEnabled)
        return;
    // Taken before GWINDOW changes the window, so that Restore brings back the caller's.
    GraphState saved(port);
    port->GWINDOW(plot);
    port->GCLEAR();
    saved.Restore();
}
