/*
 * Draws into one port's one-bit image and hands the result to the port's owner. Shapes are drawn
 * from a copy of the arguments, which ToAbs shifts by the window's origin and clamps to the
 * screen; StrokeFor then turns the mode into a paint style for lines, frames and fills, and
 * clipRect bounds the pixels they may change. Icons combine their own bits with the screen and
 * ignore clipRect. markForUpdate comes last, when the image is complete.
 */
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
    // dx is kept positive and dy negative, so err holds the balance of both axes. From (0, 0) to
    // (3, 1): dx = 3, dy = -1, err = 2, and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
    int err = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == x1 && y0 == y1)
            return;
        // Taken once before either step: both tests must see the same error, and when both pass
        // the line moves diagonally.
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

// The paint style of a line, frame or fill in a mode; false when the mode
// draws nothing.
bool StrokeFor(GraphLogic mode, GraphImageVell::Paint* how)
{
    switch (mode) {
    case glReplace:
    case glOr: *how = GraphImageVell::Paint::On; return true;
    case glXor: *how = GraphImageVell::Paint::Invert; return true;
    case glInverse: *how = GraphImageVell::Paint::Off; return true;
    // glAnd ends here too: a source of all ones leaves p & 1 = p. *how stays unset, so callers
    // must test the result before using it.
    default: return false;
    }
}

QRect Corners(int left, int top, int right, int bottom)
{
    // This QRect constructor counts both corners as inside: left 0 and right 239 give width 240,
    // and right = left - 1 gives an empty rectangle.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

// The initializers read window and image, so both must stay declared before windowRect and
// clipRect in the class.
GraphLCD::GraphLCD(GraphInfo* owner, int port)
    : owner(owner), port(port), windowRect(M2QRect(window)), clipRect(ClipOf(windowRect))
{
}

void GraphLCD::SetWindow(const MRect* w)
{
    if (!w)
        return;
    window = *w;
    windowRect = M2QRect(window);
    // Worked out here once, so that drawing calls just read it. A window changed without this step
    // would leave them clipped to the old one.
    clipRect = ClipOf(windowRect);
}

void GraphLCD::GetWindow(MRect* w) const
{
    if (w)
        *w = window;
}

void GraphLCD::ToAbs(MRect* r) const
{
    // The sum is made in int, so it cannot overflow 16 bits before the clamp. On a screen 240
    // wide, with window.left = 200, a rectangle from 50 to 60 becomes 250 to 260 and then the
    // single column 239.
    r->top = static_cast<int16_t>(VRangeCheck(int(r->top) + window.top));
    r->bottom = static_cast<int16_t>(VRangeCheck(int(r->bottom) + window.top));
    r->left = static_cast<int16_t>(HRangeCheck(int(r->left) + window.left));
    r->right = static_cast<int16_t>(HRangeCheck(int(r->right) + window.left));
}

QRect GraphLCD::M2QRect(const MRect& r)
{
    return Corners(r.left, r.top, r.right, r.bottom);
}

QRect GraphLCD::ClipOf(const QRect& w) const
{
    // An inverted window lets nothing through.
    if (w.isEmpty())
        return QRect();
    return w.intersected(image.rect());
}

namespace {

// Changes the pixel in the way of the paint style.
template <GraphImageVell::Paint how>
struct PixelPaint {
    uchar* bits;
    qsizetype stride;
    void operator()(int x, int y) const
    {
        // Eight pixels share a byte, the leftmost in the top bit: x = 10 is byte 1, mask 0x20.
        uchar& b = bits[y * stride + (x >> 3)];
        const auto bit = static_cast<uchar>(0x80u >> (x & 7));
        if constexpr (how == GraphImageVell::Paint::On)
            b = static_cast<uchar>(b | bit);
        else if constexpr (how == GraphImageVell::Paint::Off)
            b = static_cast<uchar>(b & ~bit);
        else
            b = static_cast<uchar>(b ^ bit);
    }
};

template <GraphImageVell::Paint how>
void PaintClipped(const MPoint& from, const MPoint& to, const QRect& clip, uchar* bits, qsizetype stride)
{
    const PixelPaint<how> paint{bits, stride};
    const int left = clip.left(), right = clip.right(), top = clip.top(), bottom = clip.bottom();
    // The column stays the same, so one mask serves all rows and the pointer just steps by stride.
    // A single point also takes this path.
    if (from.h == to.h) {
        // A vertical line: the rows between its ends, inside the clip.
        if (from.h < left || from.h > right)
            return;
        const int y0 = std::max<int>(std::min(from.v, to.v), top);
        const int y1 = std::min<int>(std::max(from.v, to.v), bottom);
        if (y0 > y1)
            return;
        const auto bit = static_cast<uchar>(0x80u >> (from.h & 7));
        uchar* b = bits + y0 * stride + (from.h >> 3);
        for (int y = y0; y <= y1; ++y, b += stride) {
            if constexpr (how == GraphImageVell::Paint::On)
                *b = static_cast<uchar>(*b | bit);
            else if constexpr (how == GraphImageVell::Paint::Off)
                *b = static_cast<uchar>(*b & ~bit);
            else
                *b = static_cast<uchar>(*b ^ bit);
        }
        return;
    }
    const bool inside = std::min(from.h, to.h) >= left && std::max(from.h, to.h) <= right
        && std::min(from.v, to.v) >= top && std::max(from.v, to.v) <= bottom;
    // A line stays within the box of its two ends, so with both ends inside the clip no pixel
    // needs a test.
    if (inside) {
        Bresenham(from.h, from.v, to.h, to.v, paint);
        return;
    }
    // The full line is walked and its pixels filtered. Cutting the ends at the clip instead would
    // restart the error term and could shift the visible pixels.
    Bresenham(from.h, from.v, to.h, to.v, [&](int x, int y) {
        if (x >= left && x <= right && y >= top && y <= bottom)
            paint(x, y);
    });
}

}  // namespace

void GraphLCD::PaintLine(const MPoint& from, const MPoint& to, GraphImageVell::Paint how,
                         GraphImageVell& target) const
{
    // clipRect is already limited to this port's image; another target may differ in size and
    // needs its own limit.
    const QRect clip = &target == &image ? Clip() : Clip().intersected(target.rect());
    if (clip.isEmpty())
        return;
    // The pixels are changed in place: one detach for the whole line.
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    switch (how) {
    case GraphImageVell::Paint::On: PaintClipped<GraphImageVell::Paint::On>(from, to, clip, bits, stride); break;
    case GraphImageVell::Paint::Off: PaintClipped<GraphImageVell::Paint::Off>(from, to, clip, bits, stride); break;
    case GraphImageVell::Paint::Invert:
        PaintClipped<GraphImageVell::Paint::Invert>(from, to, clip, bits, stride);
        break;
    }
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

// Reads 2 * count points. Mode, clip and image memory are looked up once for the batch. In
// exclusive-or mode a pixel shared by two lines is inverted twice, just as with separate DrawLine
// calls.
void GraphLCD::DrawLines(const MPoint* ends, size_t count)
{
    if (!ends || count == 0)
        return;
    GraphImageVell::Paint how;
    if (!StrokeFor(mode, &how))
        return;
    const QRect& clip = Clip();
    if (!clip.isEmpty()) {
        // One detach for all the lines.
        uchar* const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        // Takes one instance of PaintClipped, so the style is switched on once outside the loop.
        // The bits pointer holds because nothing copies the image until markForUpdate.
        auto each = [&](auto paint) {
            for (size_t i = 0; i < count; ++i) {
                MPoint a = ends[2 * i], b = ends[2 * i + 1];
                ToAbs(&a);
                ToAbs(&b);
                paint(a, b, clip, bits, stride);
            }
        };
        switch (how) {
        case GraphImageVell::Paint::On: each(PaintClipped<GraphImageVell::Paint::On>); break;
        case GraphImageVell::Paint::Off: each(PaintClipped<GraphImageVell::Paint::Off>); break;
        case GraphImageVell::Paint::Invert: each(PaintClipped<GraphImageVell::Paint::Invert>); break;
        }
    }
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
    // Turning a pixel on or off twice gives the same result as once, so these styles can draw the
    // shared corners directly.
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
        // The four lines are drawn even when the rectangle's edges are in reverse order, so the
        // scan sorts them first to cover the same box.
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
    // Bit 31 is the top-left pixel, bit 7 the bottom-right one: five rows of
    // five bits, each row's first bit its leftmost pixel, as in a scan line.
    // A row goes into the two bytes its columns fall in, under a mask of the
    // columns that lie on the screen (ToAbs keeps the corner itself there).
    const auto bits = static_cast<uint32_t>(static_cast<unsigned long>(glyph) & 0xFFFFFFFFul) >> 7;
    const int firstByte = p.h >> 3;
    // The pair of bytes is treated as 16 bits with the leftmost column at bit 15. For p.h = 13,
    // firstByte is 1 and shift is 6, so the cell mask is 0x07C0: three columns in the first byte,
    // two in the second.
    const int shift = 11 - (p.h & 7);   // puts the row's first bit on column p.h
    const int columnsLeft = image.width() - 8 * firstByte;
    // Cuts columns past the right edge. At p.h = 237 on a 240-pixel row, columnsLeft is 8,
    // onScreen is 0xFF00 and the cell shrinks from 0x07C0 to 0x0700.
    const unsigned onScreen = columnsLeft >= 16 ? 0xFFFFu : (0xFFFFu << (16 - columnsLeft)) & 0xFFFFu;
    const unsigned cell = (0x1Fu << shift) & onScreen;
    for (int row = 0; row < 5; ++row) {
        const int y = p.v + row;
        if (y >= image.height())
            break;
        const unsigned source = ((bits >> (5 * (4 - row))) & 0x1Fu) << shift & cell;
        uchar* line = image.scanLine(y) + firstByte;
        for (int half = 0; half < 2; ++half) {
            const auto m = static_cast<uchar>(cell >> (8 - 8 * half));
            // No glyph column falls in this byte. At the right edge it may lie beyond the row, so
            // it must not be touched.
            if (!m)
                continue;
            const auto s = static_cast<uchar>(source >> (8 - 8 * half));
            uchar& b = line[half];
            // s has no bits outside m, so or and exclusive-or leave neighbouring pixels alone; the
            // other modes need m to keep them.
            switch (mode) {
            case glOr: b = static_cast<uchar>(b | s); break;
            case glXor: b = static_cast<uchar>(b ^ s); break;
            case glAnd: b = static_cast<uchar>(b & (~m | s)); break;
            case glInverse: b = static_cast<uchar>((b & ~m) | (m & ~s)); break;
            default: b = static_cast<uchar>((b & ~m) | s); break;   // replace, and unknown modes
            }
        }
    }
    markForUpdate();
}

// Works the same in every drawing mode. The window limits the pixels written, not those read, so a
// block may bring in content from outside the window.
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
        // The offset leads from a destination pixel back to its source, hence the negated shift.
        image.copyFrom(before, QPoint(-dx, -dy), src.translated(dx, dy).intersected(clip));
        // Turn off the rows and columns the block left, within the source.
        if (dy > 0)
            image.paint(Corners(src.left(), src.top(), src.right(), std::min(src.top() + dy - 1, src.bottom()))
                            .intersected(clip), GraphImageVell::Paint::Off);
        else if (dy < 0)
            image.paint(Corners(src.left(), std::max(src.bottom() + dy + 1, src.top()), src.right(), src.bottom())
                            .intersected(clip), GraphImageVell::Paint::Off);
        // A diagonal move clears a row strip and a column strip; where they overlap, turning
        // pixels off twice does no harm.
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

// Measures the whole screen, whatever the window.
short GraphLCD::ImageSize() const
{
    return _ImageSize(image.rect());
}

short GraphLCD::ImageSize(const MRect* rect) const
{
    if (!rect)
        return 0;
    MRect r = *rect;
    // GetImage converts its rectangle in the same way, so size and copy refer to the same pixels
    // as long as the window does not change between the calls.
    ToAbs(&r);
    return _ImageSize(M2QRect(r));
}

// No capacity is passed: out must have room for all the bytes that toBits produces for the
// rectangle.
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
        // The block is laid out for the rectangle after clamping. One from column 230 to 249 on a
        // 240-pixel screen is read as 10 pixels wide, not 20. The whole block is read even if the
        // window shows part of it.
        const GraphImageVell block(dest.width(), dest.height(), bytes);
        image.copyFrom(block, -dest.topLeft(), dest.intersected(Clip()));
    }
    markForUpdate();
}

void GraphLCD::PutImage(const void* bytes)
{
    // The block starts at the screen's corner, not the window's; the window just masks what is
    // changed.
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
    // The caller's point now holds screen coordinates. Passing it in again adds the window's
    // origin a second time: with window.left = 10, h = 5 becomes 15, then 25.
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
    // Set before the owner is called, so the owner already finds IsChanged() true. Without an
    // owner the flag is the sole trace of the change.
    changed = true;
    if (owner)
        owner->IHaveChanged(port, image);
}
