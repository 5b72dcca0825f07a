/*
 * Exercises the graphics screen model: ten one-bit ports of 240 x 64 pixels, each with its own
 * window and draw mode. The tests draw into a port, read it back as a set of lit pixels or as
 * packed bytes, and count the signals that publish images. Later tests cover when images go out:
 * at once, at the end of a batch, or at the hand-over to the model's own thread when another
 * thread has drawn. The fixture records signals, and tests call forget() to count only what
 * follows.
 */
#include <gtest/gtest.h>

#include "device/screen/GraphInfo.h"

#include <QCoreApplication>

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The edges are inclusive, so Rect(1, 1, 3, 4) covers 3 rows and 4 columns. Vertical values come
// first, as in MPoint, which is {v, h}.
MRect Rect(short top, short left, short bottom, short right)
{
    return MRect{top, left, bottom, right};
}

// Records every signal of one screen model, in order.
class GraphInfoTest : public ::testing::Test {
protected:
    GraphInfoTest()
    {
        // The update signal has two overloads, so qOverload must name the one meant: with one
        // argument it carries the picture for the display, with two a port's image and number.
        QObject::connect(&screen, qOverload<const GraphImageVell&>(&GraphInfo::update),
                         [this](const GraphImageVell& img) { shownImages.push_back(img); });
        QObject::connect(&screen, qOverload<int, const GraphImageVell&>(&GraphInfo::update),
                         [this](int port, const GraphImageVell& img) { portImages.emplace_back(port, img); });
        QObject::connect(&screen, &GraphInfo::graphState, [this](bool on) { states.push_back(on); });
    }

    // Drops what has been recorded so far without touching the screen, so that later counts start
    // from zero.
    void forget()
    {
        shownImages.clear();
        portImages.clear();
        states.clear();
    }
    size_t signalCount() const { return shownImages.size() + portImages.size() + states.size(); }

    // The pixels that are on in a port, as (column, row).
    std::set<std::pair<int, int>> onPixels(int port) const
    {
        // The pairs are screen coordinates, column first, whatever the port's window. With a
        // window starting at row 10, column 20, the window's origin appears here as {20, 10}, the
        // reverse of MPoint's order.
        std::set<std::pair<int, int>> on;
        const GraphImageVell img = screen.portImage(port);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.isOn(x, y))
                    on.insert({x, y});
        return on;
    }

    GraphInfo screen;
    std::vector<GraphImageVell> shownImages;
    std::vector<std::pair<int, GraphImageVell>> portImages;
    std::vector<bool> states;
};

}  // namespace

TEST_F(GraphInfoTest, SizesAndStartState)
{
    EXPECT_EQ(GraphInfo::theWidth(), 240);
    EXPECT_EQ(GraphInfo::theHeight(), 64);
    EXPECT_EQ(GraphInfo::numPorts(), 10);
    EXPECT_EQ(screen.activePort(), 0);
    EXPECT_FALSE(screen.graphicsMode());
    for (int p = 0; p < 10; ++p) {
        MRect w;
        screen.getWindow(p, &w);
        EXPECT_EQ(std::make_tuple(w.top, w.left, w.bottom, w.right), std::make_tuple(0, 0, 63, 239));
        EXPECT_EQ(screen.drawMode(p), glOr);
        // A row of 240 pixels packs into 30 bytes, and 64 rows of them make 1920.
        EXPECT_EQ(screen.imageSize(p), 1920);
    }
}

TEST_F(GraphInfoTest, BadPortNumbersChangeNothing)
{
    // Port 0 gets a window that differs from the default, so the size checks below can tell
    // whether a bad port number answers with port 0's window.
    MRect shifted = Rect(10, 200, 63, 239);
    screen.setWindow(0, &shifted);
    const MRect all = Rect(0, 0, 63, 239);
    // These are the nearest numbers on either side of the valid range 0 to 9.
    for (int bad : {-1, 10}) {
        screen.setDrawMode(bad, glXor);
        EXPECT_EQ(screen.drawMode(bad), glOr);
        MPoint p{0, 0};
        screen.putPixel(bad, &p);
        EXPECT_EQ(screen.getPixel(bad, &p), 0);
        screen.fillRect(bad, &all);
        MRect w = Rect(1, 2, 3, 4);
        screen.setWindow(bad, &w);
        screen.getWindow(bad, &w);
        EXPECT_EQ(w.left, 2) << "a bad port leaves the output alone";
        // Image sizes answer for port 0, whose window offset clamps this
        // rectangle to rows 10..63 and columns 200..239.
        EXPECT_EQ(screen.imageSize(bad, &all), 5 * 54);
        EXPECT_EQ(screen.imageSize(bad), 1920);
    }
    // Setting port 0's window is not published either, so the count is still zero after the whole
    // loop.
    EXPECT_EQ(signalCount(), 0u);
    for (int port = 0; port < 10; ++port)
        EXPECT_TRUE(onPixels(port).empty());
}

TEST_F(GraphInfoTest, LinesAreBresenhamWithBothEnds)
{
    // The line spans 5 columns and 2 rows, so the exact rows are 0, 0.4, 0.8, 1.2, 1.6 and 2,
    // which round to 0, 0, 1, 1, 2, 2. None is a tie, so the direction of drawing cannot change
    // the result.
    const MPoint a{0, 0}, b{2, 5};   // {v, h}
    screen.drawLine(0, &a, &b);
    const std::set<std::pair<int, int>> expected{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
    EXPECT_EQ(onPixels(0), expected);
    // Drawn the other way round, the same pixels.
    screen.setDrawMode(1, glReplace);
    screen.drawLine(1, &b, &a);
    EXPECT_EQ(onPixels(1), expected);
}

TEST_F(GraphInfoTest, EndPointsAreClampedNotCut)
{
    // A line from left of the screen starts at column 0 with its own slope.
    const MPoint from{0, -10}, to{4, 4};
    // Clamping moves the start from column -10 to column 0 and keeps row 0. Cutting the original
    // line at the edge would instead enter at about row 2.9, since it falls 4 rows over 14
    // columns.
    screen.drawLine(0, &from, &to);
    const auto on = onPixels(0);
    EXPECT_TRUE(on.count({0, 0}));
    EXPECT_TRUE(on.count({4, 4}));
    EXPECT_EQ(on.size(), 5u) << "a diagonal from (0,0) to (4,4)";
}

TEST_F(GraphInfoTest, ExclusiveOrTwiceLeavesNothing)
{
    MPoint dot{5, 5};
    screen.putPixel(0, &dot);   // a pixel already on is inverted too
    screen.setDrawMode(0, glXor);
    const MPoint a{3, 2}, b{40, 200};
    screen.drawLine(0, &a, &b);
    EXPECT_FALSE(onPixels(0).empty());
    screen.drawLine(0, &a, &b);
    EXPECT_EQ(onPixels(0), (std::set<std::pair<int, int>>{{5, 5}}));

    // Besides a normal frame, the list has a single row, a single column and a single pixel. There
    // opposite sides coincide, and drawing all four sides in full would invert pixels twice and
    // cancel them.
    for (const MRect r : {Rect(2, 3, 20, 30), Rect(7, 1, 7, 50), Rect(1, 9, 30, 9), Rect(4, 4, 4, 4)}) {
        screen.frameRect(0, &r);
        const auto once = onPixels(0);
        EXPECT_TRUE(once.count({r.left, r.top})) << "a corner is inverted once, not twice";
        EXPECT_TRUE(once.count({r.right, r.bottom}));
        screen.frameRect(0, &r);
        EXPECT_EQ(onPixels(0), (std::set<std::pair<int, int>>{{5, 5}})) << r.top << "," << r.left;
    }
}

TEST_F(GraphInfoTest, FrameAndFillInTheModes)
{
    const MRect r = Rect(1, 1, 3, 4);
    screen.frameRect(0, &r);
    // The rectangle holds 12 pixels, and the 2 inside, {2, 2} and {3, 2}, stay off until the fill.
    EXPECT_EQ(onPixels(0).size(), 10u);   // a 4 x 3 outline
    EXPECT_FALSE(onPixels(0).count({2, 2}));
    screen.fillRect(0, &r);
    EXPECT_EQ(onPixels(0).size(), 12u);
    screen.setDrawMode(0, glInverse);
    // This covers just the two inner pixels, and an inverse fill turns them off, which brings the
    // count back to 10.
    const MRect inner = Rect(2, 2, 2, 3);
    screen.fillRect(0, &inner);
    EXPECT_EQ(onPixels(0).size(), 10u);
    screen.setDrawMode(0, glXor);
    // Exclusive-or flips all 12 pixels: the 10 of the outline go off and the 2 inner ones come on.
    screen.fillRect(0, &r);
    EXPECT_EQ(onPixels(0), (std::set<std::pair<int, int>>{{2, 2}, {3, 2}}));
    // An inverted rectangle fills nothing.
    screen.setDrawMode(0, glReplace);
    const MRect inverted = Rect(10, 10, 5, 20);
    screen.fillRect(0, &inverted);
    EXPECT_EQ(onPixels(0).size(), 2u);
}

TEST_F(GraphInfoTest, AndModeLineIsSilentButFillPublishes)
{
    const MRect r = Rect(0, 0, 9, 9);
    screen.fillRect(0, &r);
    const auto before = onPixels(0);
    forget();
    // Combining a solid pen with a pixel by And gives back the pixel, so no drawing in this mode
    // can alter the port. Line and frame therefore send nothing, while a fill publishes without
    // comparing.
    screen.setDrawMode(0, glAnd);
    const MPoint a{20, 20}, b{30, 60};
    screen.drawLine(0, &a, &b);
    screen.frameRect(0, &r);
    EXPECT_EQ(signalCount(), 0u);
    const MRect other = Rect(20, 20, 30, 30);
    screen.fillRect(0, &other);
    EXPECT_EQ(portImages.size(), 1u);
    EXPECT_EQ(onPixels(0), before);
}

TEST_F(GraphInfoTest, UnknownModesAreKeptAsGiven)
{
    // The value is stored without a range check. Fills then match no known mode and leave the
    // pixels alone, while icons fall back to copying the glyph.
    screen.setDrawMode(2, static_cast<GraphLogic>(7));
    EXPECT_EQ(screen.drawMode(2), 7);
    const MRect r = Rect(0, 0, 5, 5);
    screen.fillRect(2, &r);
    EXPECT_TRUE(onPixels(2).empty());
    EXPECT_EQ(portImages.size(), 1u) << "a fill publishes in every mode";
    const MPoint at{0, 0};
    screen.drawIcon(2, &at, 1L << 31);
    EXPECT_EQ(onPixels(2), (std::set<std::pair<int, int>>{{0, 0}})) << "icons copy their bits";
}

TEST_F(GraphInfoTest, IconBitsAndModes)
{
    // Bit 31 top-left, bit 27 top-right, bit 7 bottom-right; bits 0..6 ignored.
    const long glyph = (1L << 31) | (1L << 27) | (1L << 7) | 0x7F;
    // The point is row 10, column 20, and the cell runs 5 pixels right and down from it, to {24,
    // 14}.
    const MPoint at{10, 20};
    screen.drawIcon(0, &at, glyph);
    EXPECT_EQ(onPixels(0), (std::set<std::pair<int, int>>{{20, 10}, {24, 10}, {24, 14}}));

    // Replace writes the whole 5 x 5 cell; inverse replace writes its negative.
    screen.setDrawMode(0, glInverse);
    screen.drawIcon(0, &at, 1L << 31);
    // One of the 25 glyph bits is set, so its negative lights the other 24.
    EXPECT_EQ(onPixels(0).size(), 24u);
    EXPECT_FALSE(onPixels(0).count({20, 10}));
    screen.setDrawMode(0, glAnd);
    // Only {21, 10} is both lit already and set in the glyph; {20, 10} is set in the glyph but was
    // off.
    screen.drawIcon(0, &at, (1L << 30) | (1L << 31));
    EXPECT_EQ(onPixels(0), (std::set<std::pair<int, int>>{{21, 10}}));
    screen.setDrawMode(0, glXor);
    // Bit 30 falls on the lit pixel {21, 10} and turns it off, and bit 29 falls on the dark {22,
    // 10} and turns it on.
    screen.drawIcon(0, &at, (1L << 30) | (1L << 29));
    EXPECT_EQ(onPixels(0), (std::set<std::pair<int, int>>{{22, 10}}));
    screen.setDrawMode(0, glReplace);
    screen.drawIcon(0, &at, 0);
    EXPECT_TRUE(onPixels(0).empty());
}

TEST_F(GraphInfoTest, IconsClipToTheScreenNotTheWindow)
{
    const MPoint edge{0, 238};
    // The 25 high bits are the 5 x 5 cell. Starting at column 238, just columns 238 and 239 fit,
    // which leaves 2 x 5 = 10 pixels.
    screen.drawIcon(0, &edge, 0xFFFFFF80L);   // every pixel of the glyph on
    const auto on = onPixels(0);
    EXPECT_EQ(on.size(), 10u);
    for (const auto& [x, y] : on)
        EXPECT_GE(x, 238);

    MRect w = Rect(10, 10, 20, 20);
    screen.setWindow(1, &w);
    // The window origin is added first, so the cell covers rows and columns 18 to 22, though the
    // window ends at 20.
    const MPoint corner{8, 8};   // reaches past the window's bottom-right corner
    screen.drawIcon(1, &corner, 0xFFFFFF80L);
    EXPECT_TRUE(onPixels(1).count({22, 22}));
    EXPECT_EQ(onPixels(1).size(), 25u);
}

// An icon over a striped background in each mode, at every bit offset
// within a byte and against the right and bottom edges, pixel for pixel as
// the glyph's bits and the mode say.
TEST_F(GraphInfoTest, IconsMatchTheirBitsInEveryModeAndPlace)
{
    const long glyph = 0xA5C35A80L;   // no symmetry; bits 0..6 unused
    const GraphLogic modes[] = {glReplace, glOr, glXor, glAnd, glInverse};
    const short columns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 227, 232, 235, 236, 237, 239};
    const short rows[] = {0, 7, 59, 60, 62, 63};
    // Five modes at 16 columns and 6 rows make 480 placements, each on a freshly built background.
    for (const GraphLogic mode : modes)
        for (const short h : columns)
            for (const short v : rows) {
                // Replace lights every third column, then exclusive-or flips every second row. The
                // icon thus meets both lit and dark pixels, which modes such as And and Or need to
                // show a difference.
                screen.setDrawMode(0, glReplace);
                for (short x = 0; x < 240; x += 3) {
                    const MRect stripe = Rect(0, x, 63, x);
                    screen.fillRect(0, &stripe);
                }
                screen.setDrawMode(0, glXor);
                for (short y = 0; y < 64; y += 2) {
                    const MRect stripe = Rect(y, 0, y, 239);
                    screen.fillRect(0, &stripe);
                }
                // The expected picture is built from a copy taken before the icon is drawn. Near
                // the edges the loop asks for columns up to 243 and rows up to 67, so it relies on
                // isOn and setOn accepting positions off the image.
                GraphImageVell expected = screen.portImage(0);
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 5; ++col) {
                        // The glyph is read row by row from bit 31 down: row 1, column 2 is bit 31
                        // - 5 - 2 = 24. The cast keeps the shift free of sign extension.
                        const bool s = (static_cast<unsigned long>(glyph) >> (31 - 5 * row - col)) & 1;
                        const bool px = expected.isOn(h + col, v + row);
                        bool on = s;
                        switch (mode) {
                        case glOr: on = px || s; break;
                        case glXor: on = px != s; break;
                        case glAnd: on = px && s; break;
                        case glInverse: on = !s; break;
                        default: break;
                        }
                        expected.setOn(h + col, v + row, on);
                    }
                screen.setDrawMode(0, mode);
                const MPoint at{v, h};
                screen.drawIcon(0, &at, glyph);
                ASSERT_EQ(screen.portImage(0), expected) << "mode " << mode << " at " << h << "," << v;
                const MRect all = Rect(0, 0, 63, 239);
                // An inverse fill turns every pixel off. Without it the next round's column
                // stripes would be laid over the old picture, because they light pixels but clear
                // none.
                screen.setDrawMode(0, glInverse);
                screen.fillRect(0, &all);
            }
}

TEST_F(GraphInfoTest, WindowIsTheOriginAndTheClip)
{
    const MRect w = Rect(10, 20, 30, 100);
    screen.setWindow(0, &w);
    MPoint p{0, 0};
    screen.putPixel(0, &p);
    // putPixel rewrites its argument to screen coordinates. Passing p again would add the window
    // origin twice, which is why the read below starts from a fresh point.
    EXPECT_EQ(p.v, 10);
    EXPECT_EQ(p.h, 20);
    EXPECT_TRUE(onPixels(0).count({20, 10}));
    MPoint q{0, 0};
    EXPECT_EQ(screen.getPixel(0, &q), 255);

    const MRect all = Rect(0, 0, 63, 239);
    screen.setDrawMode(0, glReplace);
    screen.fillRect(0, &all);
    const auto on = onPixels(0);
    // The window spans rows 10 to 30 and columns 20 to 100, both ends included.
    EXPECT_EQ(on.size(), 21u * 81u);
    for (const auto& [x, y] : on) {
        ASSERT_GE(y, 10);
        ASSERT_LE(y, 30);
        ASSERT_GE(x, 20);
        ASSERT_LE(x, 100);
    }
    // A single pixel is bounded by the screen alone.
    MPoint outside{40, 200};
    screen.putPixel(0, &outside);
    EXPECT_TRUE(onPixels(0).count({220, 50}));
}

TEST_F(GraphInfoTest, MoveRectShiftsAndClearsWhatTheBlockLeft)
{
    // Five rows by ten columns make 50 pixels. The extra mark at {30, 12} lies beside them and
    // must survive each move.
    const MRect block = Rect(10, 10, 14, 19);
    screen.setDrawMode(0, glReplace);
    screen.fillRect(0, &block);
    MPoint mark{12, 30};
    screen.putPixel(0, &mark);   // outside the block, beside it
    forget();

    // The last two arguments are the horizontal and vertical shift, the opposite order to MPoint.
    // Source and target overlap here, so copying must not read pixels it has already overwritten.
    screen.moveRect(0, &block, 3, 0);
    std::set<std::pair<int, int>> expected{{30, 12}};
    for (int y = 10; y <= 14; ++y)
        for (int x = 13; x <= 22; ++x)
            expected.insert({x, y});
    EXPECT_EQ(onPixels(0), expected) << "columns 10..12 turned off, the rest moved";
    EXPECT_EQ(portImages.size(), 1u);

    const MRect moved = Rect(10, 13, 14, 22);
    screen.moveRect(0, &moved, 0, 2);
    expected.clear();
    expected.insert({30, 12});
    for (int y = 12; y <= 16; ++y)
        for (int x = 13; x <= 22; ++x)
            expected.insert({x, y});
    EXPECT_EQ(onPixels(0), expected) << "rows 10 and 11 turned off";

    // Up and left: the bottom rows and right columns are turned off.
    const MRect again = Rect(12, 13, 16, 22);
    screen.moveRect(0, &again, -1, -1);
    EXPECT_TRUE(onPixels(0).count({12, 11}));
    EXPECT_FALSE(onPixels(0).count({22, 16}));
    // The block now fills rows 11 to 15 and columns 12 to 21: its 50 pixels plus the mark.
    EXPECT_EQ(onPixels(0).size(), 51u);

    forget();
    screen.moveRect(0, &again, 0, 0);
    EXPECT_EQ(signalCount(), 0u) << "no move, no publication";
}

TEST_F(GraphInfoTest, MoveFurtherThanTheBlockClearsOnlyTheBlock)
{
    screen.setDrawMode(0, glReplace);
    const MRect band = Rect(0, 0, 3, 239);
    screen.fillRect(0, &band);
    const MRect block = Rect(0, 0, 1, 239);
    // The shift of 10 rows exceeds the block's height of 2, so clearing must stop after rows 0 and
    // 1. Clearing as many rows as the shift would also wipe rows 2 and 3.
    screen.moveRect(0, &block, 0, 10);
    const auto on = onPixels(0);
    EXPECT_TRUE(on.count({5, 2})) << "rows 2 and 3 were not part of the block";
    EXPECT_TRUE(on.count({5, 10}));
    EXPECT_FALSE(on.count({5, 0}));
}

TEST_F(GraphInfoTest, MoveStaysInsideTheWindow)
{
    const MRect w = Rect(0, 0, 63, 19);
    screen.setWindow(0, &w);
    screen.setDrawMode(0, glReplace);
    const MRect block = Rect(0, 10, 0, 19);
    screen.fillRect(0, &block);
    // The target would be columns 15 to 24, but the window ends at 19, so 5 pixels arrive. Columns
    // 10 to 14 are vacated and turned off.
    screen.moveRect(0, &block, 5, 0);
    const auto on = onPixels(0);
    EXPECT_EQ(on.size(), 5u);
    for (const auto& [x, y] : on)
        EXPECT_TRUE(x >= 15 && x <= 19);
}

TEST_F(GraphInfoTest, ImageBlocks)
{
    const MRect r = Rect(0, 0, 1, 8);   // 9 wide, 2 rows
    // Each row starts on a new byte: 9 columns need 2 bytes, and 2 rows make 4.
    EXPECT_EQ(screen.imageSize(0, &r), 4);
    // The highest bit is the leftmost pixel. Row 0 is C0 80, which lights columns 0, 1 and 8; row
    // 1 is 01 00, which lights column 7.
    const std::uint8_t block[] = {0xC0, 0x80, 0x01, 0x00};
    screen.putImage(0, &r, block);
    EXPECT_EQ(onPixels(0), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {8, 0}, {7, 1}}));
    std::uint8_t back[4] = {};
    screen.getImage(0, &r, back);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 4), std::vector<std::uint8_t>(block, block + 4));

    // The whole screen round-trips through its 1920 bytes.
    std::vector<std::uint8_t> whole(1920);
    screen.getImage(0, whole.data());
    screen.putImage(1, whole.data());
    EXPECT_EQ(onPixels(1), onPixels(0));

    // An inverted rectangle: a put reads nothing, a get packs its left column.
    const MRect inverted = Rect(0, 8, 1, 0);
    const std::uint8_t ones[] = {0xFF, 0xFF};
    screen.putImage(2, &inverted, ones);
    EXPECT_TRUE(onPixels(2).empty());
    EXPECT_EQ(screen.imageSize(0, &inverted), 2);
    // The filler shows that both bytes are written. Column 8 is lit in row 0 and dark in row 1,
    // hence 0x80 and then 0x00.
    std::uint8_t column[2] = {0xAA, 0xAA};
    screen.getImage(0, &inverted, column);
    EXPECT_EQ(column[0], 0x80);
    EXPECT_EQ(column[1], 0x00);

    // Null blocks are ignored.
    screen.putImage(0, &r, nullptr);
    screen.getImage(0, &r, nullptr);
    screen.getImage(0, nullptr);
    EXPECT_EQ(onPixels(0).size(), 4u);
}

TEST_F(GraphInfoTest, WholeScreenPutChangesOnlyTheWindow)
{
    const MRect w = Rect(10, 20, 30, 100);
    screen.setWindow(3, &w);
    EXPECT_EQ(screen.imageSize(3), 1920) << "whatever the window";
    const std::vector<std::uint8_t> allOn(1920, 0xFF);
    // The block is laid out for the full screen, so its bytes keep their screen positions and the
    // window merely masks them.
    screen.putImage(3, allOn.data());
    EXPECT_EQ(onPixels(3).size(), 21u * 81u);
    EXPECT_TRUE(onPixels(3).count({20, 10}));
    // Window-relative gets: {0, 0, 0, 7} is the window's first byte.
    const MRect first = Rect(0, 0, 0, 7);
    std::uint8_t b = 0;
    screen.getImage(3, &first, &b);
    EXPECT_EQ(b, 0xFF);
}

TEST_F(GraphInfoTest, PublishingFollowsTheShownLayerAndPort)
{
    const MRect r = Rect(0, 0, 1, 1);
    screen.fillRect(4, &r);
    ASSERT_EQ(portImages.size(), 1u);
    EXPECT_EQ(portImages[0].first, 4);
    EXPECT_TRUE(portImages[0].second.isOn(1, 1));
    EXPECT_TRUE(shownImages.empty()) << "graphics layer hidden";

    screen.setGraphicsMode(true);
    EXPECT_EQ(states, std::vector<bool>{true});
    ASSERT_EQ(shownImages.size(), 1u);
    EXPECT_FALSE(shownImages[0].isOn(1, 1)) << "port 0 is the one shown";

    screen.setActivePort(4);
    ASSERT_EQ(shownImages.size(), 2u);
    EXPECT_TRUE(shownImages[1].isOn(1, 1));
    screen.setActivePort(10);
    screen.setActivePort(-1);
    EXPECT_EQ(screen.activePort(), 4);
    EXPECT_EQ(shownImages.size(), 2u);

    forget();
    // Port 4 is active and the layer is visible, so its fill sends both signals. The fill of port
    // 5 sends the port image alone.
    screen.fillRect(4, &r);
    screen.fillRect(5, &r);
    EXPECT_EQ(shownImages.size(), 1u);
    EXPECT_EQ(portImages.size(), 2u);

    forget();
    screen.setGraphicsMode(false);
    EXPECT_EQ(states, std::vector<bool>{false});
    EXPECT_TRUE(shownImages.empty());
    screen.setActivePort(2);
    EXPECT_TRUE(shownImages.empty());

    // Single pixels wait for the port's next publication.
    forget();
    MPoint p{5, 5};
    screen.putPixel(2, &p);
    EXPECT_EQ(signalCount(), 0u);
}

TEST_F(GraphInfoTest, PublishedImagesAreSnapshots)
{
    const MRect r = Rect(0, 0, 0, 0);
    screen.fillRect(0, &r);
    const MRect s = Rect(5, 5, 5, 5);
    screen.fillRect(0, &s);
    ASSERT_EQ(portImages.size(), 2u);
    // The second fill must not reach an image already handed out, since receivers may hold on to
    // it.
    EXPECT_FALSE(portImages[0].second.isOn(5, 5));
    EXPECT_TRUE(portImages[1].second.isOn(5, 5));
}

TEST_F(GraphInfoTest, NestedBatchesPublishOnce)
{
    screen.setGraphicsMode(false);
    forget();
    const MRect r = Rect(0, 0, 3, 3);
    screen.beginUpdate();
    screen.beginUpdate();
    screen.fillRect(0, &r);
    screen.fillRect(0, &r);
    screen.fillRect(6, &r);
    // The inner end lowers the nesting depth without publishing; the outer one sends one image for
    // each changed port, although port 0 was filled twice.
    screen.endUpdate(false);
    EXPECT_EQ(signalCount(), 0u);
    screen.endUpdate(false);
    ASSERT_EQ(portImages.size(), 2u);
    EXPECT_EQ(portImages[0].first, 0);
    EXPECT_EQ(portImages[1].first, 6);
    EXPECT_EQ(shownImages.size(), 1u) << "the active port, shown layer or not";

    // The marks were cleared: an empty batch publishes nothing.
    forget();
    screen.beginUpdate();
    screen.endUpdate(false);
    EXPECT_EQ(signalCount(), 0u);
}

TEST_F(GraphInfoTest, ForcedEndClosesEveryBatch)
{
    const MRect r = Rect(0, 0, 3, 3);
    screen.beginUpdate();
    screen.beginUpdate();
    screen.beginUpdate();
    screen.fillRect(1, &r);
    // A true argument ends all three open levels at once, so a single call is enough to publish.
    screen.endUpdate(true);
    EXPECT_EQ(portImages.size(), 1u);
    forget();
    screen.fillRect(1, &r);
    EXPECT_EQ(portImages.size(), 1u) << "no batch left open";
}

TEST_F(GraphInfoTest, UnmatchedEndDoesNotHoldLaterChanges)
{
    screen.endUpdate(false);
    const MRect r = Rect(0, 0, 3, 3);
    // The fill is published at once, so the stray end has not left a state that counts as an open
    // batch.
    screen.fillRect(1, &r);
    EXPECT_EQ(portImages.size(), 1u);
}

TEST_F(GraphInfoTest, ChangeOutsideABatchIsSentAgainAtTheNextBatchEnd)
{
    const MRect r = Rect(0, 0, 3, 3);
    screen.fillRect(7, &r);
    EXPECT_EQ(portImages.size(), 1u);
    // Publishing at once does not clear the port's changed mark; a batch end does. An empty batch
    // therefore sends port 7 a second time.
    screen.beginUpdate();
    screen.endUpdate(false);
    EXPECT_EQ(portImages.size(), 2u);
}

TEST(GraphInfoQueued, ImagesCrossQueuedConnectionsByValue)
{
    GraphInfo screen;
    QObject receiver;
    std::vector<GraphImageVell> received;
    QObject::connect(&screen, qOverload<int, const GraphImageVell&>(&GraphInfo::update), &receiver,
                     [&](int, const GraphImageVell& img) { received.push_back(img); }, Qt::QueuedConnection);
    const MRect r = Rect(0, 0, 0, 0);
    screen.fillRect(0, &r);
    screen.setDrawMode(0, glInverse);
    // Inverse turns the pixel off while the first image is still queued. Had the queue held a
    // reference to the live picture, both deliveries would show it dark.
    screen.fillRect(0, &r);   // drawn on again before the first copy is delivered
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0].isOn(0, 0));
    EXPECT_FALSE(received[1].isOn(0, 0));
}

TEST(GraphInfoQueued, ImagesFromAnotherThreadWaitForTheDesktopNewestOnly)
{
    // The model lives on this thread, as on the desktop's; a program draws
    // from another. Until this thread takes them, each port's newest image
    // waits alone, and one hand-over brings them all.
    GraphInfo screen;
    std::vector<std::pair<int, GraphImageVell>> ports;
    std::vector<GraphImageVell> shown;
    QObject::connect(&screen, qOverload<int, const GraphImageVell&>(&GraphInfo::update),
                     [&](int port, const GraphImageVell& img) { ports.emplace_back(port, img); });
    QObject::connect(&screen, qOverload<const GraphImageVell&>(&GraphInfo::update),
                     [&](const GraphImageVell& img) { shown.push_back(img); });
    screen.setGraphicsMode(true);
    shown.clear();

    // Each dot is a separate fill and so a separate publication, which gives the hand-over many
    // superseded images to drop.
    auto draw = [&](int port, int columns) {
        for (short h = 0; h < columns; ++h) {
            const MRect dot = Rect(1, h, 1, h);
            screen.fillRect(port, &dot);
        }
    };
    std::thread language([&] {
        draw(0, 100);
        draw(3, 40);
        screen.setActivePort(3);
        draw(3, 60);
    });
    // Joining first means the drawing is finished before the vectors are checked and processEvents
    // runs, so the counts do not depend on timing.
    language.join();
    EXPECT_TRUE(ports.empty() && shown.empty()) << "nothing before the desktop takes it";

    QCoreApplication::processEvents();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].first, 0);
    EXPECT_EQ(ports[0].second, screen.portImage(0));
    EXPECT_EQ(ports[1].first, 3);
    EXPECT_EQ(ports[1].second, screen.portImage(3));
    ASSERT_EQ(shown.size(), 1u) << "the newest shown image alone";
    EXPECT_EQ(shown[0], screen.portImage(3));

    // Taken, the next image goes out with the next hand-over.
    std::thread again([&] { draw(3, 61); });
    // The first run lit columns 0 to 59 of port 3, so column 60 can only come from this one.
    again.join();
    QCoreApplication::processEvents();
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_TRUE(ports[2].second.isOn(60, 1));
    EXPECT_EQ(shown.size(), 2u);
}
