#pragma once

#include "graphics/GraphDialogs.h"
#include "graphics/charts/Axis.h"
#include "graphics/charts/DataSeries.h"

// A chart placed on a graphics port: a rectangle (bounds), margins (space)
// that leave room for labels around a plot area, and four axes, one on each
// side of the plot area. The frame (axes, ticks, labels) is drawn in pixels;
// lines and symbols inside the plot area in data units, the user scale
// being given by one horizontal and one vertical axis (normally the bottom
// and the left one).
//
// Rectangles count rows upward from the bottom of the screen, as GWINDOW
// takes them; the four-number forms take left, top, right, bottom. Without
// a port, or while drawing is disabled, every drawing operation does
// nothing; the setters still store their values. Language thread only.
class JChart : public GObject {
public:
    JChart();
    ~JChart() override;

    // Locate(port) only changes the port; every form that sets the bounds
    // recomputes the plot area.
    void Locate(TGraph* port) override;
    void Locate(TGraph* port, int left, int top, int right, int bottom) override;
    void Locate(TGraph* port, const MRect& r) override;
    void Locate(const MRect& r) override;
    void Locate(int left, int top, int right, int bottom) override;
    // DrawAxes when drawing is enabled.
    void Paint() override;

    // The margins between the bounds and the plot area, one per side.
    virtual void DrawSpace(int left, int top, int right, int bottom);
    virtual void DrawSpace(const MRect& m);
    // Clears the chart's rectangle and draws the four axes, in one update
    // batch of the port.
    virtual void DrawAxes();
    // The port draws inside the plot area in data units: x from the
    // horizontal scale axis' limits, y upward from the vertical one's. The
    // two-argument form makes h and v the scale axes from then on.
    virtual void Scale(const HorizAxis& h, const VertAxis& v);
    virtual void Scale();
    // A polyline through the points, in data units.
    virtual void Lines(const DPoint* pts, int n);
    virtual void Lines(const double* xs, const double* ys, int n);
    // The upright glyph of sym at each point (looked up as it is, not
    // upper-cased).
    virtual void Points(const DPoint* pts, int n, char sym);
    virtual void Points(const double* xs, const double* ys, int n, char sym);
    // Clears the plot area only; the port's window, scale and mode are kept.
    virtual void ClearPlot();

    const MRect& Space() const { return space; }
    const MRect& Plot() const { return plot; }
    bool DrawEnabled() const { return drawEnabled; }
    void SetDrawEnabled(bool on) { drawEnabled = on; }

    LeftAxis& GetLeftAxis() { return leftAxis; }
    TopAxis& GetTopAxis() { return topAxis; }
    RightAxis& GetRightAxis() { return rightAxis; }
    BottomAxis& GetBottomAxis() { return bottomAxis; }

protected:
    // The plot area from the bounds and the margins.
    void _UpdateDrawLimits();

    MRect space;
    MRect plot;
    const HorizAxis* hAxis;
    const VertAxis* vAxis;
    LeftAxis leftAxis;
    TopAxis topAxis;
    RightAxis rightAxis;
    BottomAxis bottomAxis;
    bool drawEnabled = true;
};
