/*
 * Checks a one-bit image type: setting and reading pixels, packing a block into bytes and building
 * an image from them, clipping, colouring and painting areas. Packing puts the leftmost pixel in
 * the top bit and starts each row on a fresh byte, which the expected byte values rely on.
 * Rectangles are written as inclusive corners, and packing treats an inverted one differently from
 * painting.
 */
#include <gtest/gtest.h>

#include "lcd/image/GraphImageVell.h"

#include <QMetaType>

#include <cstdint>
#include <vector>

namespace {

// Both corners are inside the rectangle, so Corners(0, 0, 8, 1) is 9 wide and 2 high, and a right
// edge one less than the left gives width 0.
QRect Corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A pattern with no symmetry, so a shifted or mirrored copy differs.
GraphImageVell Pattern(int w, int h)
{
    GraphImageVell img(w, h);
    // Row 0 lights columns 0, 5, 10, row 1 lights 4, 9, 14 and row 2 lights 1, 6, 11; the x * y
    // term keeps the shift from row to row from being constant.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setOn(x, y, (x * 7 + y * 3 + x * y) % 5 == 0);
    return img;
}

}  // namespace

TEST(GraphImageVell, StartsAllOffInTheMonoFormat)
{
    GraphImageVell img;
    EXPECT_EQ(img.width(), 240);
    EXPECT_EQ(img.height(), 64);
    EXPECT_EQ(img.format(), QImage::Format_Mono);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_FALSE(img.isOn(x, y));
    // On reads back as white, off as black: only the blue byte is tested.
    img.setOn(3, 4, true);
    EXPECT_EQ(qBlue(img.pixel(3, 4)), 255);
    EXPECT_EQ(qBlue(img.pixel(4, 4)), 0);
}

TEST(GraphImageVell, PackedSizes)
{
    GraphImageVell img;
    std::vector<std::uint8_t> bytes;
    img.toBits(bytes);
    EXPECT_EQ(bytes.size(), 1920u);
    // The size is the width rounded up to whole bytes, times the rows: 17 wide takes (17 + 7) / 8
    // = 3 bytes.
    const struct { QRect r; int size; } cases[] = {
        {Corners(0, 0, 239, 63), 1920},
        {Corners(5, 5, 5, 5), 1},
        {Corners(0, 0, 8, 1), 4},      // 9 wide, 2 rows: each row on its own bytes
        {Corners(0, 0, 7, 2), 3},      // exactly one byte per row
        {Corners(0, 0, 16, 0), 3},
        {Corners(10, 0, 9, 0), 0},     // empty width
    };
    for (const auto& c : cases)
        EXPECT_EQ(GraphImageVell::mySize(c.r), c.size) << c.r.left() << "," << c.r.right();
}

TEST(GraphImageVell, NineByTwoBlockStartsEachRowOnAByte)
{
    GraphImageVell img(16, 4);
    img.setOn(0, 0, true);
    img.setOn(8, 0, true);   // ninth pixel of row 0: bit 7 of the second byte
    img.setOn(1, 1, true);
    img.setOn(8, 1, true);
    img.setOn(9, 1, true);   // outside the block
    std::vector<std::uint8_t> bytes;
    img.toBits(bytes, Corners(0, 0, 8, 1));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x80, 0x80, 0x40, 0x80}));
}

TEST(GraphImageVell, PackThenBuildRoundTrips)
{
    for (const auto& size : {QSize(240, 64), QSize(9, 2), QSize(17, 5), QSize(1, 1)}) {
        const GraphImageVell src = Pattern(size.width(), size.height());
        std::vector<std::uint8_t> bytes;
        src.toBits(bytes);
        // The constructor below gets a bare pointer with no length, so the buffer must hold mySize
        // bytes before it is read.
        ASSERT_EQ(static_cast<int>(bytes.size()), GraphImageVell::mySize(src.rect()));
        const GraphImageVell back(size.width(), size.height(), bytes.data());
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(back.isOn(x, y), src.isOn(x, y)) << size.width() << ": " << x << "," << y;
    }
}

TEST(GraphImageVell, BuildIgnoresTheSpareBitsOfARow)
{
    // In the last byte only the top bit belongs to the image. 0x7F leaves it clear while setting
    // the seven spare bits, so (8, 1) must be off and those bits must vanish on repacking.
    const std::uint8_t bytes[] = {0xFF, 0xFF, 0x00, 0x7F};  // 9 wide, 2 rows
    const GraphImageVell img(9, 2, bytes);
    for (int x = 0; x < 9; ++x)
        EXPECT_TRUE(img.isOn(x, 0));
    EXPECT_FALSE(img.isOn(8, 1));
    // Repacking writes the spare bits as 0.
    std::vector<std::uint8_t> again;
    img.toBits(again);
    EXPECT_EQ(again, (std::vector<std::uint8_t>{0xFF, 0x80, 0x00, 0x00}));
}

TEST(GraphImageVell, ClippingRules)
{
    const GraphImageVell img;
    // An edge outside moves to the nearest pixel inside, and right and bottom are raised to at
    // least left and top. So even inverted input leaves at least one pixel here, while paint
    // ignores an inverted rectangle.
    const struct { QRect in; QRect out; } cases[] = {
        {Corners(-5, -3, 300, 100), Corners(0, 0, 239, 63)},
        {Corners(10, 20, 12, 5), Corners(10, 20, 12, 20)},    // inverted: its top row
        {Corners(30, 5, 10, 6), Corners(30, 5, 30, 6)},       // inverted: its left column
        {Corners(250, 70, 260, 80), Corners(239, 63, 239, 63)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(img.checkLimits(c.in), c.out);
}

TEST(GraphImageVell, PacksOnlyThePartInside)
{
    GraphImageVell img;
    img.setOn(0, 0, true);
    img.setOn(0, 2, true);
    std::vector<std::uint8_t> bytes;
    img.toBits(bytes, Corners(-4, -1, 3, 2));   // clipped to columns 0..3, rows 0..2
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x80, 0x00, 0x80}));
    img.setOn(3, 1, true);
    img.toBits(bytes, Corners(0, 1, 7, 0));     // inverted: row 1 only
    // Column 3 is bit 4, 0x10. One byte is left of the earlier three, so the vector is resized to
    // fit, not appended to.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x10}));
}

TEST(GraphImageVell, NullBlockAndEmptySizes)
{
    const GraphImageVell none(8, 2, nullptr);
    EXPECT_FALSE(none.isOn(0, 0));
    const GraphImageVell empty(0, 5);
    EXPECT_TRUE(empty.isNull());
    std::vector<std::uint8_t> bytes{1, 2, 3};
    empty.toBits(bytes);
    EXPECT_TRUE(bytes.empty());
}

TEST(GraphImageVell, ToColor)
{
    const QRgb on = qRgb(10, 20, 30), off = qRgb(200, 210, 220);
    const QImage blank = GraphImageVell(8, 3).toColor(on, off);
    EXPECT_EQ(blank.format(), QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(blank.pixel(x, y), off);
    GraphImageVell img(8, 3);
    img.setOn(2, 1, true);
    const QImage c = img.toColor(on, off);
    EXPECT_EQ(c.pixel(2, 1), on);
    EXPECT_EQ(c.pixel(3, 1), off);
    EXPECT_FALSE(img.toColor(on, off).isNull());
    EXPECT_EQ(img.color(1), qRgb(255, 255, 255)) << "the source keeps its own colours";
}

TEST(GraphImageVell, CopyIsASnapshot)
{
    GraphImageVell img;
    img.setOn(1, 1, true);
    const GraphImageVell copy = img;
    // QImage shares pixel data until one side writes. constBits does not separate the copies, so
    // the addresses can be compared; the setOn below does separate them.
    EXPECT_EQ(copy.constBits(), img.constBits()) << "a copy shares the pixels";
    img.setOn(1, 1, false);
    img.setOn(2, 2, true);
    EXPECT_TRUE(copy.isOn(1, 1));
    EXPECT_FALSE(copy.isOn(2, 2));
}

TEST(GraphImageVell, PaintAreas)
{
    GraphImageVell img(20, 3);
    img.paint(Corners(3, 0, 12, 1), GraphImageVell::Paint::On);
    img.paint(Corners(5, 1, 17, 2), GraphImageVell::Paint::Invert);
    img.paint(Corners(4, 0, 4, 0), GraphImageVell::Paint::Off);
    img.paint(Corners(9, 0, 2, 2), GraphImageVell::Paint::On);   // inverted: nothing
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 20; ++x) {
            // Repeats the calls above in their order: (7, 1) is switched on and then inverted to
            // off, (15, 1) goes from off to on, and (4, 0) is cleared last.
            bool on = x >= 3 && x <= 12 && y <= 1;
            if (x >= 5 && x <= 17 && y >= 1)
                on = !on;
            if (x == 4 && y == 0)
                on = false;
            ASSERT_EQ(img.isOn(x, y), on) << x << "," << y;
        }
}

// Every span a row can hold (within one byte, across a byte boundary, over
// whole bytes, reaching the padded end of the scan line), in each paint
// style, against the same pixels changed one at a time.
TEST(GraphImageVell, PaintMatchesPixelByPixel)
{
    const int w = 37, h = 2;
    for (const auto how : {GraphImageVell::Paint::Off, GraphImageVell::Paint::On, GraphImageVell::Paint::Invert})
        for (int left = -2; left < w + 2; ++left)
            for (int right = left; right < w + 3; ++right) {
                GraphImageVell img = Pattern(w, h);
                GraphImageVell expected = Pattern(w, h);
                // Rows 1 to 5 are clipped to row 1, so row 0 must stay unchanged.
                img.paint(Corners(left, 1, right, 5), how);
                // Across the spans this visits columns -2 to 39, so isOn and setOn have to accept
                // coordinates outside the 37 columns.
                for (int x = left; x <= right; ++x) {
                    const bool was = expected.isOn(x, 1);
                    expected.setOn(x, 1, how == GraphImageVell::Paint::On
                                             || (how == GraphImageVell::Paint::Invert && !was));
                }
                ASSERT_EQ(img, expected) << "columns " << left << ".." << right << " style "
                                         << static_cast<int>(how);
            }
}

TEST(GraphImageVell, RegisteredForQueuedSignals)
{
    GraphImageVell::registerMetaType();
    // fromName finds the type by its name only after registration, hence the call before it.
    const QMetaType type = QMetaType::fromName("GraphImageVell");
    ASSERT_TRUE(type.isValid());
    EXPECT_EQ(type, QMetaType::fromType<GraphImageVell>());
}
