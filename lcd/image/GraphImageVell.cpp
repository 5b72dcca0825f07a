/*
 * Keeps a picture of one bit per pixel as a QImage, the leftmost pixel of each byte in bit 7. The
 * constructors give a black-and-white image, blank or filled from packed rows; setOn, paint and
 * copyFrom change its pixels, and toBits and toColor export them. Packed rows end on whole bytes
 * while scan lines are padded to 32 bits, so each side must be stepped by its own row length. A
 * width or height that is not positive gives a null image, on which pixel reads, writes and
 * exports do nothing or return empty results.
 */
#include "GraphImageVell.h"

#include <algorithm>
#include <cstring>

namespace {

// The mask of bits first..last (0 = leftmost, bit 7) within one byte.
std::uint8_t SpanMask(int first, int last)
{
    // Both ends must lie in 0 to 7. For 2 to 5 the right shift gives 0x3F, the left shift 0x3FC,
    // and their overlap is 0x3C.
    return static_cast<std::uint8_t>((0xFFu >> first) & (0xFFu << (7 - last)));
}

}  // namespace

GraphImageVell::GraphImageVell() : GraphImageVell(lcdWidth, lcdHeight) {}

GraphImageVell::GraphImageVell(int width, int height)
    : QImage(width > 0 && height > 0 ? QImage(width, height, QImage::Format_Mono) : QImage())
{
    if (isNull())
        return;
    makeBlackAndWhite();
    // A new QImage holds undefined pixels, so they are cleared before use.
    fill(0);
}

// The packed data must hold (width + 7) / 8 bytes for each row; a null pointer leaves the image
// blank.
GraphImageVell::GraphImageVell(int width, int height, const void* packed)
    : GraphImageVell(width, height)
{
    if (isNull() || !packed)
        return;
    // The packed rows and the image's scan lines share their bit order; only
    // the row length differs (scan lines are padded to 32 bits).
    const int rowBytes = (width + 7) / 8;
    const auto* src = static_cast<const std::uint8_t*>(packed);
    // Width 10 takes 2 bytes with 6 spare bits, so the mask is 0xC0 and stray bits beyond the last
    // pixel are cleared.
    const int spare = rowBytes * 8 - width;
    const std::uint8_t lastMask = static_cast<std::uint8_t>(0xFFu << spare);
    for (int y = 0; y < height; ++y, src += rowBytes) {
        uchar* line = scanLine(y);
        std::memcpy(line, src, static_cast<size_t>(rowBytes));
        line[rowBytes - 1] &= lastMask;
    }
}

void GraphImageVell::registerMetaType()
{
    qRegisterMetaType<GraphImageVell>("GraphImageVell");
}

void GraphImageVell::makeBlackAndWhite()
{
    setColorCount(2);
    setColor(0, qRgb(0, 0, 0));
    setColor(1, qRgb(255, 255, 255));
}

// Rounds each row up to whole bytes: 10 by 3 pixels take 2 * 3 = 6. An inverted area counts as 0.
int GraphImageVell::mySize(const QRect& r)
{
    const int w = r.right() - r.left() + 1;
    const int h = r.bottom() - r.top() + 1;
    if (w <= 0 || h <= 0)
        return 0;
    return ((w >> 3) + ((w & 7) ? 1 : 0)) * h;
}

// Yields at least one pixel, provided the image is not null, which the caller must check. The top
// and left are clamped first, then the bottom and right are raised to them if needed and clamped
// too. Rows 70 to 80 of a 64-row image become row 63 alone, so an area wholly outside still gives
// an edge row or column.
QRect GraphImageVell::checkLimits(const QRect& r) const
{
    const int w = width();
    const int h = height();
    int top = r.top(), left = r.left(), bottom = r.bottom(), right = r.right();
    if (top < 0)
        top = 0;
    if (top >= h)
        top = h - 1;
    if (!(top < bottom))
        bottom = top;
    if (bottom >= h)
        bottom = h - 1;
    if (left < 0)
        left = 0;
    if (left >= w)
        left = w - 1;
    if (!(left < right))
        right = left;
    if (right >= w)
        right = w - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void GraphImageVell::toBits(std::vector<std::uint8_t>& out, const QRect& r) const
{
    out.clear();
    if (isNull())
        return;
    const QRect c = checkLimits(r);
    out.assign(static_cast<size_t>(mySize(c)), 0);
    size_t pos = 0;
    unsigned mask = 128;
    bool first = true;
    for (int y = c.top(); y <= c.bottom(); ++y) {
        // Every row after the first starts on a fresh byte.
        if (!first && mask < 128)
            ++pos;
        first = false;
        mask = 128;
        const uchar* line = constScanLine(y);
        for (int x = c.left(); x <= c.right(); ++x) {
            // The step to the next byte waits until another pixel needs it. A row of exactly 8
            // pixels thus ends with pos still on its own byte, and the start of the next row moves
            // it on once.
            if (mask == 0) {
                ++pos;
                mask = 128;
            }
            if (line[x >> 3] & (0x80u >> (x & 7)))
                out[pos] |= static_cast<std::uint8_t>(mask);
            mask >>= 1;
        }
    }
}

void GraphImageVell::toBits(std::vector<std::uint8_t>& out) const
{
    toBits(out, QRect(0, 0, width(), height()));
}

QImage GraphImageVell::toColor(QRgb on, QRgb off) const
{
    if (isNull())
        return QImage();
    // The palette is changed on a copy, so this image stays black and white; the conversion then
    // writes the looked-up colours into the pixels.
    QImage coloured(*this);
    coloured.setColor(0, off);
    coloured.setColor(1, on);
    return coloured.convertToFormat(QImage::Format_RGB32);
}

bool GraphImageVell::isOn(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return false;
    return (constScanLine(y)[x >> 3] & (0x80u >> (x & 7))) != 0;
}

void GraphImageVell::setOn(int x, int y, bool on)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    // scanLine detaches shared data before the write, so other copies of the image keep their
    // pixels.
    uchar& b = scanLine(y)[x >> 3];
    const auto bit = static_cast<uchar>(0x80u >> (x & 7));
    b = on ? static_cast<uchar>(b | bit) : static_cast<uchar>(b & ~bit);
}

void GraphImageVell::paint(const QRect& area, Paint how)
{
    // An inverted area covers nothing (intersecting would normalise it).
    if (area.isEmpty())
        return;
    const QRect a = area.intersected(rect());
    if (a.isEmpty())
        return;
    // Each row: the partial bytes at either end under a mask, the whole
    // bytes between them at once.
    const int firstByte = a.left() >> 3;
    const int lastByte = a.right() >> 3;
    // Columns 3 to 20 span bytes 0 to 2: first mask 0x1F, one whole byte, last mask 0xF8. When
    // both ends share a byte, as for columns 2 to 5, the first mask alone covers the span (0x3C)
    // and the last goes unused.
    const std::uint8_t firstMask = SpanMask(a.left() & 7, firstByte == lastByte ? (a.right() & 7) : 7);
    const std::uint8_t lastMask = SpanMask(0, a.right() & 7);
    const int wholeFrom = firstByte + 1;
    const int wholeCount = lastByte - wholeFrom;   // may be -1 or 0
    const auto apply = [how](uchar& b, std::uint8_t m) {
        switch (how) {
        case Paint::Off: b = static_cast<uchar>(b & ~m); break;
        case Paint::On: b = static_cast<uchar>(b | m); break;
        case Paint::Invert: b = static_cast<uchar>(b ^ m); break;
        }
    };
    // One detach for the whole area.
    uchar* const rows = bits();
    const qsizetype stride = bytesPerLine();
    for (int y = a.top(); y <= a.bottom(); ++y) {
        uchar* line = rows + y * stride;
        apply(line[firstByte], firstMask);
        if (lastByte == firstByte)
            continue;
        if (wholeCount > 0) {
            uchar* whole = line + wholeFrom;
            if (how == Paint::Invert) {
                for (uchar* b = whole; b != whole + wholeCount; ++b)
                    *b = static_cast<uchar>(~*b);
            } else {
                std::memset(whole, how == Paint::On ? 0xFF : 0x00, static_cast<size_t>(wholeCount));
            }
        }
        apply(line[lastByte], lastMask);
    }
}

// Each target pixel (x, y) in the area takes the source pixel at (x, y) plus offset: with offset
// (5, 0), column 10 reads column 15. Places outside the source are written as clear, so a null
// source blanks the area.
void GraphImageVell::copyFrom(const GraphImageVell& src, const QPoint& offset, const QRect& area)
{
    if (area.isEmpty())
        return;
    const QRect a = area.intersected(rect());
    if (a.isEmpty())
        return;
    // Writing detaches this image first, so a source that shared its data
    // goes on showing the old pixels.
    uchar* dst = bits();
    const qsizetype dstStride = bytesPerLine();
    const uchar* from = src.constBits();
    const qsizetype srcStride = src.bytesPerLine();
    const int sw = src.width(), sh = src.height();
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const int sy = y + offset.y();
        uchar* line = dst + y * dstStride;
        const uchar* srcLine = (sy >= 0 && sy < sh) ? from + sy * srcStride : nullptr;
        // Source and target bits may sit at different places in their bytes, so pixels move one at
        // a time.
        for (int x = a.left(); x <= a.right(); ++x) {
            const int sx = x + offset.x();
            const bool on = srcLine && sx >= 0 && sx < sw && (srcLine[sx >> 3] & (0x80u >> (sx & 7)));
            const auto bit = static_cast<uchar>(0x80u >> (x & 7));
            line[x >> 3] = on ? static_cast<uchar>(line[x >> 3] | bit) : static_cast<uchar>(line[x >> 3] & ~bit);
        }
    }
}
