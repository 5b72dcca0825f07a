#include "device/screen/GraphLCD.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "device/screen/GraphInfo.h"

namespace {

// Bresenham's line from (x0, y0) to (x1, y1), both ends included; every pixel
// of the line is visited exactly once.
template <class Plot>
void Bresenham(int x0, int y0, int x1, int y1, Plot plot)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Apply(GraphImageVell& img, int x, int y, GraphImageVell::Paint how)
{
    switch (how) {
    case GraphImageVell::Paint::On: img.setOn(x, y, true); break;
    case GraphImageVell::Paint::Off: img.setOn(x, y, false); break;
    case GraphImageVell::Paint::Invert: img.setOn(x, y, !img.isOn(x, y)); break;
    }
}

// The paint style of a line, frame or fill in a mode; false when the mode
// draws nothing.
bool StrokeFor(GraphLogic mode, GraphImageVell::Paint* how)
{
    switch (mode) {
    case glReplace:
    case glOr: *how = GraphImageVell::Paint::On; return true;
    case glXor: *how = GraphImageVell::Paint::Invert; return true;
    case glInverse: *how = GraphImageVell::Paint::Off; return true;
    default: return false;
    }
}

QRect Corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

GraphLCD::GraphLCD(GraphInfo* owner, int port)
    : owner(owner), port(port), windowRect(M2QRect(window))
{
}

void GraphLCD::SetWindow(const MRect* w)
{
    if (!w)
        return;
    window = *w;
    windowRect = M2QRect(window);
}

void GraphLCD::GetWindow(MRect* w) const
{
    if (w)
        *w = window;
}

int GraphLCD::HRangeCheck(int h)
{
    return std::clamp(h, 0, GraphImageVell::lcdWidth - 1);
}

int GraphLCD::VRangeCheck(int v)
{
    return std::clamp(v, 0, GraphImageVell::lcdHeight - 1);
}

void GraphLCD::ToAbs(MPoint* p) const
{
    p->h = static_cast<int16_t>(HRangeCheck(int(p->h) + window.left));
    p->v = static_cast<int16_t>(VRangeCheck(int(p->v) + window.top));
}

void GraphLCD::ToAbs(MRect* r) const
{
    r->top = static_cast<int16_t>(VRangeCheck(int(r->top) + window.top));
    r->bottom = static_cast<int16_t>(VRangeCheck(int(r->bottom) + window.top));
    r->left = static_cast<int16_t>(HRangeCheck(int(r->left) + window.left));
    r->right = static_cast<int16_t>(HRangeCheck(int(r->right) + window.left));
}

QRect GraphLCD::M2QRect(const MRect& r)
{
    return Corners(r.left, r.top, r.right, r.bottom);
}

QRect GraphLCD::Clip() const
{
    // An inverted window lets nothing through.
    if (windowRect.isEmpty())
        return QRect();
    return windowRect.intersected(image.rect());
}

void GraphLCD::PaintLine(const MPoint& from, const MPoint& to, GraphImageVell::Paint how,
                         GraphImageVell& target) const
{
    const QRect clip = Clip();
    Bresenham(from.h, from.v, to.h, to.v, [&](int x, int y) {
        if (clip.contains(x, y))
            Apply(target, x, y, how);
    });
}

void GraphLCD::DrawLine(const MPoint* from, const MPoint* to)
{
    if (!from || !to)
        return;
    MPoint a = *from, b = *to;
    ToAbs(&a);
    ToAbs(&b);
    GraphImageVell::Paint how;
    if (!StrokeFor(mode, &how))
        return;
    // Bresenham visits each pixel once, so an exclusive-or line inverts each
    // of its pixels exactly once.
    PaintLine(a, b, how, image);
    markForUpdate();
}

void GraphLCD::DrawFrameRect(const MRect* rect)
{
    if (!rect)
        return;
    MRect r = *rect;
    ToAbs(&r);
    GraphImageVell::Paint how;
    if (!StrokeFor(mode, &how))
        return;
    const MPoint bl{r.bottom, r.left}, br{r.bottom, r.right}, tr{r.top, r.right}, tl{r.top, r.left};
    if (how != GraphImageVell::Paint::Invert) {
        PaintLine(bl, br, how, image);
        PaintLine(br, tr, how, image);
        PaintLine(tr, tl, how, image);
        PaintLine(tl, bl, how, image);
    } else {
        // The edges share their corners (and all of their pixels when the
        // rectangle is one row or column): collect the outline first so that
        // each pixel is inverted once.
        GraphImageVell scratch;
        PaintLine(bl, br, GraphImageVell::Paint::On, scratch);
        PaintLine(br, tr, GraphImageVell::Paint::On, scratch);
        PaintLine(tr, tl, GraphImageVell::Paint::On, scratch);
        PaintLine(tl, bl, GraphImageVell::Paint::On, scratch);
        const int x0 = std::min(r.left, r.right), x1 = std::max(r.left, r.right);
        const int y0 = std::min(r.top, r.bottom), y1 = std::max(r.top, r.bottom);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (scratch.isOn(x, y))
                    image.setOn(x, y, !image.isOn(x, y));
    }
    markForUpdate();
}

void GraphLCD::DrawFillRect(const MRect* rect)
{
    if (!rect)
        return;
    MRect r = *rect;
    ToAbs(&r);
    GraphImageVell::Paint how;
    if (StrokeFor(mode, &how)) {
        // An inverted rectangle covers nothing.
        const QRect area = M2QRect(r);
        if (!area.isEmpty())
            image.paint(area.intersected(Clip()), how);
    }
    // Published in every mode, even when nothing changed.
    markForUpdate();
}

void GraphLCD::DrawIcon(const MPoint* topLeft, long glyph)
{
    if (!topLeft)
        return;
    MPoint p = *topLeft;
    ToAbs(&p);
    // Bit 31 is the top-left pixel, bit 7 the bottom-right one; walk from the
    // bottom-right corner upwards, taking the lowest bit each time.
    auto bits = static_cast<uint32_t>(static_cast<unsigned long>(glyph) & 0xFFFFFFFFul) >> 7;
    for (int y = p.v + 4; y >= p.v; --y) {
        uint32_t row = bits & 0x1F;
        for (int x = p.h + 4; x >= p.h; --x) {
            const bool s = row & 1;
            row >>= 1;
            if (x >= image.width() || y >= image.height())
                continue;
            const bool px = image.isOn(x, y);
            bool result;
            switch (mode) {
            case glOr: result = px || s; break;
            case glXor: result = px != s; break;
            case glAnd: result = px && s; break;
            case glInverse: result = !s; break;
            default: result = s; break;   // replace, and unknown modes
            }
            image.setOn(x, y, result);
        }
        bits >>= 5;
    }
    markForUpdate();
}

void GraphLCD::MoveRect(const MRect* rect, short dx, short dy)
{
    if (!rect || (dx == 0 && dy == 0))
        return;
    MRect r = *rect;
    ToAbs(&r);
    const QRect src = M2QRect(r);
    const QRect clip = Clip();
    if (!src.isEmpty()) {
        // Read from a snapshot: source and destination may overlap.
        const GraphImageVell before = image;
        image.copyFrom(before, QPoint(-dx, -dy), src.translated(dx, dy).intersected(clip));
        // Turn off the rows and columns the block left, within the source.
        if (dy > 0)
            image.paint(Corners(src.left(), src.top(), src.right(), std::min(src.top() + dy - 1, src.bottom()))
                            .intersected(clip), GraphImageVell::Paint::Off);
        else if (dy < 0)
            image.paint(Corners(src.left(), std::max(src.bottom() + dy + 1, src.top()), src.right(), src.bottom())
                            .intersected(clip), GraphImageVell::Paint::Off);
        if (dx > 0)
            image.paint(Corners(src.left(), src.top(), std::min(src.left() + dx - 1, src.right()), src.bottom())
                            .intersected(clip), GraphImageVell::Paint::Off);
        else if (dx < 0)
            image.paint(Corners(std::max(src.right() + dx + 1, src.left()), src.top(), src.right(), src.bottom())
                            .intersected(clip), GraphImageVell::Paint::Off);
    }
    markForUpdate();
}

short GraphLCD::_ImageSize(const QRect& absolute) const
{
    return static_cast<short>(GraphImageVell::mySize(image.checkLimits(absolute)));
}

short GraphLCD::ImageSize() const
{
    return _ImageSize(image.rect());
}

short GraphLCD::ImageSize(const MRect* rect) const
{
    if (!rect)
        return 0;
    MRect r = *rect;
    ToAbs(&r);
    return _ImageSize(M2QRect(r));
}

void GraphLCD::_GetImage(const QRect& absolute, void* out) const
{
    if (!out)
        return;
    std::vector<std::uint8_t> bytes;
    image.toBits(bytes, absolute);
    if (!bytes.empty())
        std::memcpy(out, bytes.data(), bytes.size());
}

void GraphLCD::GetImage(void* out) const
{
    _GetImage(image.rect(), out);
}

void GraphLCD::GetImage(const MRect* rect, void* out) const
{
    if (!rect)
        return;
    MRect r = *rect;
    ToAbs(&r);
    _GetImage(M2QRect(r), out);
}

void GraphLCD::_PutImage(const QRect& dest, const void* bytes)
{
    // A rectangle without width or height reads no bytes and draws nothing.
    if (bytes && !dest.isEmpty()) {
        const GraphImageVell block(dest.width(), dest.height(), bytes);
        image.copyFrom(block, -dest.topLeft(), dest.intersected(Clip()));
    }
    markForUpdate();
}

void GraphLCD::PutImage(const void* bytes)
{
    _PutImage(image.rect(), bytes);
}

void GraphLCD::PutImage(const MRect* rect, const void* bytes)
{
    if (!rect)
        return;
    MRect r = *rect;
    ToAbs(&r);
    _PutImage(M2QRect(r), bytes);
}

void GraphLCD::DrawPixel(MPoint* p)
{
    if (!p)
        return;
    ToAbs(p);
    image.setOn(p->h, p->v, true);
}

short GraphLCD::ReadPixel(MPoint* p) const
{
    if (!p)
        return 0;
    ToAbs(p);
    return static_cast<short>(qBlue(image.pixel(p->h, p->v)));
}

void GraphLCD::markForUpdate()
{
    changed = true;
    if (owner)
        owner->IHaveChanged(port, image);
}
