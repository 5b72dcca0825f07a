#pragma once

#include "graphics/charts/RTChart.h"

// The real-time chart of one variable against another. A shown sample only
// moves the pointer, a glyph drawn in exclusive-or mode at the current
// (x, y); a logged sample is stored (the newest 100 are kept) and drawn for
// good with the data glyph. Both axes follow the data as their scaling
// options allow: a pointer or point outside the limits moves them, always
// taking in the logged points, and repaints the chart.
//
// Glyphs are icon-font masks drawn centred on a point: the pointer is the
// diamond (character code 4), the data glyph the plus. A glyph changed while
// the pointer is shown is not redrawn until the next Paint; the pointer is
// erased with the glyph that is current then.
class XYChart : public RTChart {
public:
    XYChart();
    ~XYChart() override;

    // Full redraw: frame, labels, every stored point and the pointer. Leaves
    // the port in drawing mode 0.
    void Paint() override;
    // Discards the stored points and redraws the frame with its labels as
    // they stood; the cached extremes of the points stay.
    void FlushData() override;
    // Moves the pointer to (x, y); ignored while drawing is disabled. The
    // port's window, scale and mode are given back.
    void ShowData(double x, double y) override;
    // Stores and draws a point; the pointer comes back where it was.
    void LogData(double x, double y) override;
    // These do nothing on an XY chart.
    void ShowData(const std::vector<double>& xs, const std::vector<double>& ys) override;
    void Pause(double seconds) override;
    void Resume() override;
    void ScrollHoriz(int n) override;
    void ScrollVert(int n) override;

    // Erases the pointer until the next ShowData, LogData or Paint; the
    // port's window, scale and mode are given back.
    virtual void HidePointer();
    // The upright icon-font glyph of c, or a mask as it is.
    virtual void PointerSymbol(char c);
    virtual void PointerSymbol(GlyphMask mask);
    virtual void DataSymbol(char c);
    virtual void DataSymbol(GlyphMask mask);

    const XYData& Data() const { return data; }
    GlyphMask PointerIcon() const { return pointerIcon; }
    GlyphMask DataIcon() const { return dataIcon; }
    bool PointerShown() const { return pointerShown; }
    const DPoint& Pointer() const { return pointer; }

private:
    // Draw the pointer in exclusive-or mode in the port's current scale
    // (callers set the chart's scale first) unless it already is (is not)
    // shown; both leave the port in drawing mode 0 when they draw.
    void _ShowPointer();
    void _HidePointer();
    void DrawPointer();

    XYData data;
    GlyphMask pointerIcon = 0;
    bool pointerShown = false;
    DPoint pointer;
    GlyphMask dataIcon = 0;
};
