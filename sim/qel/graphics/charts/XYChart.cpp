/*
 * Plots one variable against another: logged points are kept in data, while the pointer is a
 * single glyph toggled in exclusive-or mode. pointerShown records whether that glyph is on the
 * port, and erasing it works only at the place and in the scale it was drawn in. Both data calls
 * pass the new range to the axes first; a changed axis leads to a full Paint, otherwise only the
 * pointer or the new point is drawn.
 */
#include "graphics/charts/XYChart.h"

#include "graphics/GraphState.h"
#include "graphics/IconChar.h"
#include "graphics/TGraph.h"

namespace {

constexpr char kPointerChar = 4;   // the diamond
constexpr char kDataChar = '+';

}  // namespace

XYChart::XYChart()
{
    XYChart::DataSymbol(kDataChar);
    XYChart::PointerSymbol(kPointerChar);
}

XYChart::~XYChart() = default;

// ---- glyphs ------------------------------------------------------------------------

void XYChart::PointerSymbol(char c)
{
    PointerSymbol(OSIconFont().Icon5x5(c, 0));
}

void XYChart::PointerSymbol(GlyphMask mask)
{
    pointerIcon = mask;
}

void XYChart::DataSymbol(char c)
{
    // The char form goes through the virtual mask form, so an override of that one sees both kinds
    // of call.
    DataSymbol(OSIconFont().Icon5x5(c, 0));
}

void XYChart::DataSymbol(GlyphMask mask)
{
    dataIcon = mask;
}

// ---- the pointer -------------------------------------------------------------------

void XYChart::DrawPointer()
{
    // Drawn a second time in exclusive-or mode, the glyph erases itself
    // whatever lies beneath.
    port->GMODE(glXor);
    port->GMOVE(pointer.x, pointer.y);
    port->GICON(pointerIcon);
}

void XYChart::_ShowPointer()
{
    if (!port || !drawEnabled || pointerShown)
        return;
    DrawPointer();
    pointerShown = true;
    port->GMODE(glReplace);
}

void XYChart::_HidePointer()
{
    if (!port || !drawEnabled || !pointerShown)
        return;
    DrawPointer();
    pointerShown = false;
    port->GMODE(glReplace);
}

void XYChart::HidePointer()
{
    if (!port || !drawEnabled)
        return;
    GraphState saved(port);
    Scale();
    _HidePointer();
    saved.Restore();
}

// ---- drawing -----------------------------------------------------------------------

void XYChart::Paint()
{
    if (!port || !drawEnabled)
        return;
    port->BeginUpdate();
    // This also clears pointerShown; otherwise _ShowPointer below would take the pointer as still
    // there and leave it off the cleared chart.
    HidePointer();
    Clear();
    _MakeXAxis();
    _MakeYAxis();
    _MakeTopRight();
    DrawAxes();
    Scale();
    data.PlotPoints(port, dataIcon);
    _ShowPointer();
    port->EndUpdate(false);
}

void XYChart::FlushData()
{
    data.Clear();
    DrawAxes();
    pointerShown = false;   // the clearing took it away
}

// ---- data --------------------------------------------------------------------------

void XYChart::ShowData(double x, double y)
{
    if (!drawEnabled)
        return;
    GraphState saved(port);   // saves nothing without a port
    Scale();
    _HidePointer();   // at the old place, in the old scale
    pointer = DPoint(x, y);

    // The range always takes in the logged points (the cached extremes:
    // 0 when none was ever logged).
    double xLo = data.MinX(), xHi = data.MaxX();
    // With logged x from 0 to 10, a pointer at 12 gives 0 to 12, and one at 3 leaves 0 to 10.
    double yLo = data.MinY(), yHi = data.MaxY();
    if (x < xLo)
        xLo = x;
    if (x > xHi)
        xHi = x;
    if (y < yLo)
        yLo = y;
    if (y > yHi)
        yHi = y;
    const bool yChanged = leftAxis.Rescale(yLo, yHi);
    const bool xChanged = bottomAxis.Rescale(xLo, xHi);
    if (yChanged || xChanged)
        Paint();
    else
        _ShowPointer();
    saved.Restore();
}

void XYChart::LogData(double x, double y)
{
    data.AddData(x, y);
    const bool yChanged = leftAxis.Rescale(data.MinY(), data.MaxY());
    const bool xChanged = bottomAxis.Rescale(data.MinX(), data.MaxX());
    // The pointer goes first: a data glyph drawn over it would spoil the later exclusive-or
    // erasure.
    HidePointer();
    if (yChanged || xChanged) {
        Paint();
    } else if (port && drawEnabled) {
        port->BeginUpdate();
        Scale();
        port->GMOVE(x, y);
        port->GICON(dataIcon);
        port->EndUpdate(false);
    }
    // After a Paint the pointer is already shown and this does nothing; otherwise it draws in the
    // scale set just above.
    _ShowPointer();
}

void XYChart::ShowData(const std::vector<double>&, const std::vector<double>&) {}
void XYChart::Pause(double) {}
void XYChart::Resume() {}
void XYChart::ScrollHoriz(int) {}
void XYChart::ScrollVert(int) {}
