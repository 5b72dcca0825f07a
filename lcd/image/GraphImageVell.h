#pragma once

#include <QImage>
#include <QMetaType>
#include <QRect>

#include <cstdint>
#include <vector>

// The one picture format of the graphics screen: a one-bit image, most
// significant bit first, whose colour table maps index 0 (off) to black and
// index 1 (on) to white. It is a value type: copies share the pixel data until
// one side writes, so a copy handed to another thread is a stable snapshot.
//
// The packed form is the byte layout of image blocks: rows top down, every row
// starting on a new byte, the leftmost pixel in bit 7, 1 = on. A row takes
// ceil(width / 8) bytes; the unused low bits of its last byte are written as 0
// and ignored when read.
class GraphImageVell : public QImage {
public:
    static constexpr int lcdWidth = 240;
    static constexpr int lcdHeight = 64;

    // How an area operation changes the pixels it covers.
    enum class Paint { Off, On, Invert };

    // The LCD's size, every pixel off.
    GraphImageVell();
    // The given size, every pixel off; a size that is not positive gives an
    // empty image.
    GraphImageVell(int width, int height);
    // Built from a packed block: reads exactly mySize(width x height) bytes.
    // A null block gives an image with every pixel off.
    GraphImageVell(int width, int height, const void* packed);

    GraphImageVell(const GraphImageVell&) = default;
    GraphImageVell(GraphImageVell&&) noexcept = default;
    GraphImageVell& operator=(const GraphImageVell&) = default;
    GraphImageVell& operator=(GraphImageVell&&) noexcept = default;
    ~GraphImageVell() = default;

    // Registers the type for queued signals; safe to call more than once.
    static void registerMetaType();

    // Packed size of a rectangle (inclusive corners): ceil(w / 8) * h bytes;
    // 0 when the width or the height is not positive.
    static int mySize(const QRect& r);
    // The rectangle clipped to the image: corners moved inside, and an
    // inverted rectangle reduced to its top row or left column.
    QRect checkLimits(const QRect& r) const;
    // Replaces out with the packed form of the clipped rectangle.
    void toBits(std::vector<std::uint8_t>& out, const QRect& r) const;
    // The packed form of the whole image.
    void toBits(std::vector<std::uint8_t>& out) const;
    // A 32-bit RGB image of the same size: on pixels in `on`, off pixels in
    // `off`.
    QImage toColor(QRgb on, QRgb off) const;

    // Pixel access; coordinates outside the image read as off and are not
    // written.
    bool isOn(int x, int y) const;
    void setOn(int x, int y, bool on);
    // Changes every pixel of the area that lies inside the image.
    void paint(const QRect& area, Paint how);
    // Each pixel (x, y) of the area that lies inside this image takes the
    // pixel (x + offset.x, y + offset.y) of src (off outside src). src may
    // be a copy of this image: the copy keeps the pixels it was taken with.
    void copyFrom(const GraphImageVell& src, const QPoint& offset, const QRect& area);

private:
    void makeBlackAndWhite();
};

Q_DECLARE_METATYPE(GraphImageVell)
