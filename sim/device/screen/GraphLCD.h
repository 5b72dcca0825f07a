#pragma once

#include <QRect>

#include <algorithm>

#include "values/ScreenGeometry.h"
#include "device/screen/GraphLogic.h"
#include "lcd/image/GraphImageVell.h"

class GraphInfo;

// One graphics port: a full-screen one-bit image with a clipping window and a
// drawing mode. Points and rectangles given to a port are 0-based pixels
// relative to the window's top-left corner; each coordinate is then clamped
// to the screen on its own, which moves an end point or a corner rather than
// cutting the shape. Lines, frames, fills, block moves and puts change only
// pixels inside the window; icons and single pixels are bounded by the screen
// alone. Every drawing operation but DrawPixel publishes the port through its
// owner. Null pointers are ignored.
class GraphLCD {
public:
    GraphLCD(GraphInfo* owner, int port);

    void SetWindow(const MRect* window);   // stored as given; no clipping here
    void GetWindow(MRect* window) const;
    short Height() const { return static_cast<short>(image.height()); }
    short Width() const { return static_cast<short>(image.width()); }
    GraphLogic GetMode() const { return mode; }
    void SetMode(GraphLogic m) { mode = m; }

    void DrawLine(const MPoint* from, const MPoint* to);
    // The lines from ends[2i] to ends[2i + 1], i below count, in turn, as
    // DrawLine draws each; the port is published once.
    void DrawLines(const MPoint* ends, size_t count);
    void DrawIcon(const MPoint* topLeft, long glyph);
    void DrawFillRect(const MRect* r);
    void DrawFrameRect(const MRect* r);
    void MoveRect(const MRect* r, short dx, short dy);

    short ImageSize() const;
    short ImageSize(const MRect* r) const;
    void GetImage(void* out) const;
    void GetImage(const MRect* r, void* out) const;
    void PutImage(const void* bytes);
    void PutImage(const MRect* r, const void* bytes);

    // Turns the pixel on whatever the mode; converts the caller's point in
    // place. It does not publish: the change shows with the next publication.
    void DrawPixel(MPoint* p);
    // 255 when the pixel is on, 0 when off; converts the caller's point.
    short ReadPixel(MPoint* p) const;

    bool IsChanged() const { return changed; }
    void ClearChanged() { changed = false; }
    const GraphImageVell& Image() const { return image; }

private:
    void ToAbs(MPoint* p) const
    {
        p->h = static_cast<int16_t>(HRangeCheck(int(p->h) + window.left));
        p->v = static_cast<int16_t>(VRangeCheck(int(p->v) + window.top));
    }
    void ToAbs(MRect* r) const;
    static int HRangeCheck(int h) { return std::clamp(h, 0, GraphImageVell::lcdWidth - 1); }
    static int VRangeCheck(int v) { return std::clamp(v, 0, GraphImageVell::lcdHeight - 1); }
    static QRect M2QRect(const MRect& r);
    // The area painted operations may change: the window inside the screen.
    const QRect& Clip() const { return clipRect; }
    QRect ClipOf(const QRect& window) const;
    // Draws the line in one of the three paint styles, clipped to the window.
    void PaintLine(const MPoint& from, const MPoint& to, GraphImageVell::Paint how, GraphImageVell& target) const;
    void _PutImage(const QRect& dest, const void* bytes);
    void _GetImage(const QRect& absolute, void* out) const;
    short _ImageSize(const QRect& absolute) const;
    void markForUpdate();

    bool changed = false;
    GraphInfo* owner;
    int port;
    GraphImageVell image;
    MRect window{0, 0, 63, 239};
    QRect windowRect;
    QRect clipRect;   // Clip(), kept with the window
    GraphLogic mode = glOr;
};
