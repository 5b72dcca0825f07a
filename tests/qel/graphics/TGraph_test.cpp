/*
 * Drives a graphics port through its user-level calls and checks the result at three levels: the
 * values the port reports, the window kept by the screen layer, and the pixels on the screen. User
 * coordinates go through the scale and the window to pixels, and drawing past the window may
 * scroll the picture and the scale together. User rows count upward while screen rows count
 * downward, so with the starting scale user y lies on screen row 63 - y. Scale, window, pen and
 * scroll steps persist between calls, so the order of the calls within a test matters.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "PortFixture.h"
#include "device/screen/GrphFunctions.h"

namespace {

// The thread object belongs to the base class, so it is built before the port and destroyed after
// it.
class TGraphTest : public PortFixture {
protected:
    // Asks the screen layer and not the port, so rows count downward here, while GWIGET gives them
    // counted upward.
    MRect ScreenWindow() const
    {
        MRect w;
        GrphGetWindow(0, &w);
        return w;
    }
    DRect Scale()
    {
        DRect r;
        port.GSCGET(r);
        return r;
    }

    TGraph port{0};
};

// Compares exactly, without a tolerance: both ports are expected to reach their scale by the same
// arithmetic.
bool SameScale(TGraph& a, TGraph& b)
{
    DRect ra, rb;
    a.GSCGET(ra);
    b.GSCGET(rb);
    return ra.left == rb.left && ra.top == rb.top && ra.right == rb.right && ra.bottom == rb.bottom;
}

// The arguments follow the member order of MRect: top, left, bottom, right. ExpectScale takes
// left, top, right, bottom instead, as DRect does.
void ExpectPortRect(const MRect& r, int top, int left, int bottom, int right)
{
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.bottom, bottom);
    EXPECT_EQ(r.right, right);
}

void ExpectScale(const DRect& r, double left, double top, double right, double bottom)
{
    EXPECT_DOUBLE_EQ(r.left, left);
    EXPECT_DOUBLE_EQ(r.top, top);
    EXPECT_DOUBLE_EQ(r.right, right);
    EXPECT_DOUBLE_EQ(r.bottom, bottom);
}

}  // namespace

// The infinities clamp like any large value, but NaN has no nearest limit and gives 0. 32767.4 and
// -32768.4 lie just past the range of a short and end on its limits.
TEST(ShortRangeCheck, RoundsHalfAwayFromZeroAndClamps)
{
    const struct {
        double in;
        short out;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {0.49, 0}, {0.5, 1}, {-0.5, -1}, {0, 0}, {-0.49, 0},
        {1e6, 32767}, {-1e6, -32768}, {32767.4, 32767}, {-32768.4, -32768},
        {std::numeric_limits<double>::infinity(), 32767}, {-std::numeric_limits<double>::infinity(), -32768},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGraph::ShortRangeCheck(c.in), c.out) << c.in;
}

TEST_F(TGraphTest, StartsAsAfterGinit)
{
    EXPECT_EQ(port.Pen().v, 63);
    EXPECT_EQ(port.Pen().h, 0);
    // The width and height are the offsets of the last column and row, one less than the number of
    // pixels: 239 for 240 columns.
    EXPECT_EQ(port.GWIDTH(), 239);
    EXPECT_EQ(port.GHEIGHT(), 63);
    MRect w;
    port.GWIGET(w);
    ExpectPortRect(w, 63, 0, 0, 239);
    ExpectScale(Scale(), 0, 63, 239, 0);
    EXPECT_EQ(port.GMDGET(), glOr);
    EXPECT_FALSE(port.Changed());

    port.GMOVE(239, 63);
    EXPECT_EQ(port.Pen().v, 0);
    EXPECT_EQ(port.Pen().h, 239);
    port.GMOVE(0, 0);
    // Starts from values other than the expected 0, so a GWHERE that wrote nothing would fail.
    double x = -1, y = -1;
    port.GWHERE(x, y);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 0);
}

TEST_F(TGraphTest, WhereGivesBackWhereTheMoveWentUpToAPixel)
{
    const struct {
        MRect window;   // rows counted upward
        DRect scale;
    } cases[] = {
        {{63, 0, 0, 239}, DRect(0, 63, 239, 0)},
        {{40, 10, 20, 109}, DRect(-5, 100, 5, -100)},
        {{50, 30, 10, 200}, DRect(1000, 0, 0, 1)},   // mirrored both ways
    };
    for (const auto& c : cases) {
        port.GWINDOW(c.window);
        port.GSCALE(c.scale);
        // The size of one pixel in user units; abs is needed because a mirrored scale has left
        // greater than right. The second case has 10 units over 99 steps, about 0.101 per pixel.
        const double pixelX = std::abs(c.scale.right - c.scale.left) / port.GWIDTH();
        const double pixelY = std::abs(c.scale.top - c.scale.bottom) / port.GHEIGHT();
        for (double f : {0.0, 0.13, 0.5, 0.77, 1.0}) {
            const double x = c.scale.left + f * (c.scale.right - c.scale.left);
            const double y = c.scale.bottom + (1 - f) * (c.scale.top - c.scale.bottom);
            port.GMOVE(x, y);
            double gx = 0, gy = 0;
            port.GWHERE(gx, gy);
            // A move lands on the nearest pixel, so the position read back may be off by half a
            // pixel. With the first scale x = 119.5 is off by exactly that half, and the 1e-9
            // leaves room for rounding.
            EXPECT_NEAR(gx, x, pixelX / 2 + 1e-9);
            EXPECT_NEAR(gy, y, pixelY / 2 + 1e-9);
        }
    }
}

TEST_F(TGraphTest, EqualEdgesGetARangeOfOne)
{
    // An empty range could not be mapped to pixels. For x the left edge gives way, 5 to 5 becoming
    // 4 to 5; for y it is the bottom edge, 7 to 7 becoming 7 to 6.
    port.GSCALE(5, 10, 5, 0);
    ExpectScale(Scale(), 4, 10, 5, 0);
    port.GSCALE(0, 7, 10, 7);
    ExpectScale(Scale(), 0, 7, 10, 6);
}

TEST_F(TGraphTest, WindowsAreTurnedToScreenRowsAndClamped)
{
    const struct {
        MRect given;          // rows counted upward
        MRect screen;         // the screen layer's window, rows downward
        MRect back;           // what GWIGET gives
    } cases[] = {
        {{40, 10, 20, 109}, {23, 10, 43, 109}, {40, 10, 20, 109}},
        {{0, 0, 63, 239}, {62, 0, 63, 239}, {1, 0, 0, 239}},       // top below bottom: the two bottom rows
        {{63, -5, 0, 500}, {0, 0, 63, 239}, {63, 0, 0, 239}},      // columns clamped to the screen
        {{63, 100, 0, 100}, {0, 100, 63, 101}, {63, 100, 0, 101}}, // at least two columns
    };
    for (const auto& c : cases) {
        // Screen rows are 63 minus the given ones, so 40 and 20 become 23 and 43. In the second
        // case the top turns into 63 and the bottom into 0, and the window shrinks to rows 62 and
        // 63.
        port.GWINDOW(c.given);
        const MRect s = ScreenWindow();
        ExpectPortRect(s, c.screen.top, c.screen.left, c.screen.bottom, c.screen.right);
        MRect back;
        port.GWIGET(back);
        ExpectPortRect(back, c.back.top, c.back.left, c.back.bottom, c.back.right);
        EXPECT_EQ(port.GWIDTH(), c.screen.right - c.screen.left);
        EXPECT_EQ(port.GHEIGHT(), c.screen.bottom - c.screen.top);
        // The pen is relative to the window: with screen rows 23 to 43 the bottom row is 20, not
        // 43.
        EXPECT_EQ(port.Pen().v, port.GHEIGHT()) << "the pen goes to the bottom-left pixel";
        EXPECT_EQ(port.Pen().h, 0);
    }
    port.GWINDOW(MRect{40, 10, 20, 109});
    ExpectScale(Scale(), 0, 63, 239, 0);   // the scale stays
}

TEST_F(TGraphTest, ALineToTheLastColumnScrollsByTheStep)
{
    port.GSCROLL(10, 0);
    port.GMOVE(100, 30);
    port.GDRAW(100, 40);   // a mark in column 100
    // Ending on column 239 itself, not beyond it, is already enough to set off the scroll.
    port.GMOVE(230, 30);
    port.GDRAW(239, 30);
    // The mark moved 10 columns left, the line runs from 220 to 229.
    EXPECT_TRUE(On(90, 28));
    EXPECT_FALSE(On(100, 28));
    EXPECT_EQ(Row(33, 218, 231), "..##########..");
    // The scale moves along by the same 10 units, so the pen stands 10 columns further left while
    // its user position is still 239.
    ExpectScale(Scale(), 10, 63, 249, 0);
    EXPECT_EQ(port.Pen().h, 229);
    double x = 0, y = 0;
    port.GWHERE(x, y);
    EXPECT_DOUBLE_EQ(x, 239);
}

TEST_F(TGraphTest, AnOvershootScrollsByItselfAndBeyondTheWindowClears)
{
    port.GSCROLL(10, 0);
    port.GMOVE(230, 30);
    // 300 lies 61 columns past 239, more than the step of 10, so the scroll is 61 and the end of
    // the line lands on the last column.
    port.GDRAW(300, 30);
    ExpectScale(Scale(), 61, 63, 300, 0);
    EXPECT_EQ(Row(33, 167, 170), "..##");   // from 230 - 61 = 169
    EXPECT_EQ(port.Pen().h, 239);

    port.GINIT();
    port.GCLEAR();
    port.GSCROLL(10, 0);
    port.GMOVE(100, 50);
    port.GDRAW(100, 60);
    port.GMOVE(230, 30);
    // The overshoot is 600 - 239 = 361, wider than the 240 columns, so nothing of the old picture
    // can remain. The line's start moves to column 230 - 361 = -131.
    port.GDRAW(600, 30);
    ExpectScale(Scale(), 361, 63, 600, 0);
    EXPECT_FALSE(On(100, 5)) << "the window was cleared";
    EXPECT_EQ(Row(33, 0, 3), "####") << "the line starts left of the screen";
}

// Path must leave the same pixels, pen, scale and changed flag as the separate calls. One port
// draws the steps as a path on screen 0 and a second port draws them singly on screen 1, and the
// two screens are compared pixel by pixel.
TEST_F(TGraphTest, APathDrawsAsItsMovesAndLinesOneByOne)
{
    // Overlapping lines in exclusive-or mode, a line that scrolls the
    // picture, and lines past the screen's edges.
    const std::vector<TGraph::PathStep> steps = {
        {20, 10, false}, {60, 50, true}, {60, 5, true},  {100, 30, false}, {250, 30, true},
        {230, 60, true}, {-20, 70, true}, {40, 20, false}, {40, 20, true},
    };
    struct Setup {
        GraphLogic mode;
        int scroll;
    };
    // The step of 10 makes the line to x = 250 scroll the picture in the middle of the path, so
    // the steps after it must be mapped with the moved scale.
    for (const Setup setup : {Setup{glOr, 0}, Setup{glXor, 0}, Setup{glOr, 10}, Setup{glInverse, 0}}) {
        TGraph stepped(1);
        for (TGraph* p : {&port, &stepped}) {
            p->GINIT();
            // The common background is drawn in or mode, since the port on screen 0 still carries
            // the mode of the round before. The mode under test is set only once the filled box is
            // there for the lines to cross.
            p->GMODE(glOr);
            p->GCLEAR();
            p->GBOX(2, MRect{40, 30, 20, 90});
            p->GMODE(setup.mode);
            p->GSCROLL(setup.scroll, 0);
        }
        port.Path(steps);
        for (const TGraph::PathStep& s : steps) {
            if (s.line)
                stepped.GDRAW(s.x, s.y);
            else
                stepped.GMOVE(s.x, s.y);
        }
        // Counting the differences first gives one message for each setup instead of one for each
        // of up to 15360 pixels.
        int differing = 0;
        for (int v = 0; v < 64; ++v)
            for (int h = 0; h < 240; ++h)
                differing += On(h, v, 0) != On(h, v, 1);
        EXPECT_EQ(differing, 0) << "mode " << setup.mode << ", scroll " << setup.scroll;
        EXPECT_EQ(port.Pen().h, stepped.Pen().h);
        EXPECT_EQ(port.Pen().v, stepped.Pen().v);
        EXPECT_TRUE(SameScale(port, stepped));
        EXPECT_EQ(port.Changed(), stepped.Changed());
    }
}

TEST_F(TGraphTest, VerticalScrollMovesThePictureAndTheScale)
{
    port.GSCROLL(0, 8);
    port.GMOVE(10, 40);
    port.GDRAW(20, 40);   // a mark on row 23
    port.GMOVE(100, 53);
    // 70 is 7 above the top edge at 63, less than the step, so the full step of 8 applies. The
    // scale becomes 8 to 71, the mark goes from row 23 to 31, and the line's end lies on row 71 -
    // 70 = 1.
    port.GDRAW(100, 70);  // above the window by 7: scrolls down by the step
    EXPECT_TRUE(On(15, 31));
    EXPECT_FALSE(On(15, 23));
    ExpectScale(Scale(), 0, 71, 239, 8);
    EXPECT_EQ(port.Pen().v, 1);
    EXPECT_TRUE(On(100, 18)) << "the line's start moved with the picture";
    EXPECT_TRUE(On(100, 1));
}

TEST_F(TGraphTest, WithoutScrollStepsLinesAreCutAtTheWindow)
{
    port.GWINDOW(MRect{40, 10, 20, 109});
    port.GMOVE(0, 0);
    port.GDRAW(500, 0);
    // The window covers columns 10 to 109, and its bottom row is screen row 43. The two columns
    // printed on either side show that the line does not leave it.
    EXPECT_EQ(Row(43, 8, 111), ".." + std::string(100, '#') + "..");
    ExpectScale(Scale(), 0, 63, 239, 0);
}

// Upright, hf steps 0, -1, -2 with every third origin while vf runs through -1, 0, 1. Turned
// labels swap the two roles, and direction -1 has the signs of direction 1 reversed: origin 4
// gives 1 and -1 in one, -1 and 1 in the other.
TEST_F(TGraphTest, LabelOriginFactors)
{
    // hf and vf for label origins 1 to 9, per direction.
    const struct {
        short dir;
        short hf[9];
        short vf[9];
    } cases[] = {
        {0, {0, 0, 0, -1, -1, -1, -2, -2, -2}, {-1, 0, 1, -1, 0, 1, -1, 0, 1}},
        {1, {1, 0, -1, 1, 0, -1, 1, 0, -1}, {0, 0, 0, -1, -1, -1, -2, -2, -2}},
        {-1, {-1, 0, 1, -1, 0, 1, -1, 0, 1}, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        port.GLDIR(c.dir);
        for (short n = 1; n <= 9; ++n) {
            port.GLORG(n);
            // 9 is no valid factor in the table, so an output left unwritten is noticed.
            short hf = 9, vf = 9;
            port.AdjustForLorg(&hf, &vf);
            EXPECT_EQ(hf, c.hf[n - 1]) << "dir " << c.dir << " lorg " << n;
            EXPECT_EQ(vf, c.vf[n - 1]) << "dir " << c.dir << " lorg " << n;
        }
    }
    // Values out of range are clamped, not ignored: the origin to 1 to 9, the direction to -1 to
    // 1.
    port.GLORG(0);
    EXPECT_EQ(port.LabelOrigin(), 1);
    port.GLORG(12);
    EXPECT_EQ(port.LabelOrigin(), 9);
    port.GLDIR(-7);
    EXPECT_EQ(port.LabelDirection(), -1);
    port.GLDIR(3);
    EXPECT_EQ(port.LabelDirection(), 1);
}

TEST_F(TGraphTest, LabelsStandOnTheirOriginAndLeaveThePen)
{
    port.GLABEL("ab", 0, 0);   // lower case draws as capitals
    // With origin 1 the label stands on the pen's row, so its five rows are 59 to 63, and the
    // glyphs follow each other every 5 columns.
    EXPECT_EQ(Row(59, 0, 10), ".##..###...");
    EXPECT_EQ(Row(62, 0, 10), "####.#..#..");
    EXPECT_EQ(Row(63, 0, 10), "#..#.###...");
    EXPECT_EQ(Row(58, 0, 10), "...........");
    EXPECT_EQ(port.Pen().v, 63);
    EXPECT_EQ(port.Pen().h, 0);
    EXPECT_TRUE(port.Changed());

    short h = 0, w = 0;
    port.GLSIZE("ABCDE", h, w);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(w, 25);

    // Centred (origin 5) on (120, 30): 10 columns, 116 to 125 (the halving
    // truncates); rows 31 to 35.
    port.GCLEAR();
    port.GLORG(5);
    port.GMOVE(120, 30);
    port.GLABEL("II", 0, 0);
    EXPECT_EQ(Row(31, 114, 125), "...###..###.");
    EXPECT_TRUE(Row(30, 110, 130).find('#') == std::string::npos);
    EXPECT_TRUE(Row(36, 110, 130).find('#') == std::string::npos);
}

TEST_F(TGraphTest, ALabelStopsAfterTheGlyphWhoseSuccessorLiesPastTheWindow)
{
    port.GMOVE(230, 0);
    port.GLABEL("HHHH", 0, 0);   // H at 230..234 and 235..239; the third centre would be 242
    EXPECT_EQ(Row(61, 229, 239), ".####.####.");
    EXPECT_EQ(port.Pen().h, 230);

    // Glyphs are not cut at the window: the stop is what keeps the label in.
    port.GCLEAR();
    port.GWINDOW(MRect{63, 0, 0, 99});
    // The scale still spans 239 units, now over 99 steps, so 90 * 239 / 99 is the x that falls on
    // column 90. The second glyph ends at column 99, and the centre of a third would be 102.
    port.GMOVE(90 * 239.0 / 99, 30);
    port.GLABEL("HHHH", 0, 0);
    EXPECT_EQ(Row(31, 89, 104), ".####.####......");
}

TEST_F(TGraphTest, ChangedMarksDrawingAndIsCollectedOnce)
{
    // 240 x 64 pixels at 8 to a byte make 1920 bytes.
    std::vector<char> buffer(1920, 'x');
    EXPECT_FALSE(port.GIGET_IF_CHANGED(buffer.data()));
    EXPECT_EQ(buffer[0], 'x') << "the buffer is left alone";

    port.GMOVE(5, 5);
    port.GSCALE(0, 10, 10, 0);
    port.GWINDOW(MRect{60, 0, 0, 200});
    port.GMODE(glXor);
    (void)port.GPGET(1, 1);
    EXPECT_FALSE(port.Changed()) << "moving, scaling, windows, modes and reading draw nothing";

    // Brings the scale and window back to their start, so that (0, 63) is again the top-left
    // pixel. That pixel is the highest bit of the first byte.
    port.GINIT();
    port.GPPUT(0, 63);
    ASSERT_TRUE(port.GIGET_IF_CHANGED(buffer.data()));
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0x80);
    // A successful fetch takes the flag back, so a second one without drawing in between finds
    // nothing new.
    EXPECT_FALSE(port.GIGET_IF_CHANGED(buffer.data()));

    port.GBOX(3, DRect(0, 10, 10, 0));
    EXPECT_TRUE(port.Changed()) << "an unknown box kind draws nothing but counts";
    // The one pixel is still the one set by GPPUT.
    EXPECT_EQ(CountOn(), 1);
}

TEST_F(TGraphTest, BoxesAndPixelsInUserUnits)
{
    // User units run from 0 to 100 on both axes, so a box over the whole scale covers the window
    // whatever its pixel size.
    port.GSCALE(0, 100, 100, 0);
    port.GWINDOW(MRect{50, 20, 10, 219});   // 200 x 41 pixels
    port.GBOX(2, DRect(0, 100, 100, 0));
    EXPECT_EQ(CountOn(), 200 * 41);
    // Kind 0 erases its rectangle, kind 2 fills it and kind 1 draws only the outline.
    port.GBOX(0, DRect(25, 75, 75, 25));
    EXPECT_FALSE(On(120, 33));
    EXPECT_EQ(port.GPGET(50, 50), 0);
    EXPECT_NE(port.GPGET(10, 10), 0);
    port.GCLEAR();
    EXPECT_EQ(CountOn(), 0);
    port.GBOX(1, DRect(0, 100, 100, 0));
    // The two long sides take 200 pixels each and include the corners, so the short sides add 41 -
    // 2 = 39 each.
    EXPECT_EQ(CountOn(), 2 * 200 + 2 * 39);
}

TEST_F(TGraphTest, PlotsScrollOnceBeforehandAndLeaveTheStepsAlone)
{
    port.GSCROLL(20, 0);
    port.GMOVE(200, 10);
    const std::vector<double> noPoints;
    // No points means no scroll and no pixel, even though a scroll step is set.
    port.GPLOT(0, noPoints.data(), 0, noPoints.data(), 0);
    ExpectScale(Scale(), 0, 63, 239, 0);
    EXPECT_EQ(CountOn(), 0);

    const double x1[] = {50};
    const double y1[] = {20};
    port.GPLOT(0, x1, 1, y1, 1);
    EXPECT_EQ(CountOn(), 0) << "one point of a line only moves the pen";
    EXPECT_EQ(port.Pen().h, 50);

    const double xs[] = {200, 240, 250, 260};
    const double ys[] = {10, 10, 10, 10};
    // The shorter array decides the number of points, so x = 260 is not used. 250 lies 11 past the
    // edge, the step of 20 applies, and the line from 200 to 250 fills columns 180 to 230. It
    // starts at its first point, not at the pen left on 50.
    port.GPLOT(0, xs, 4, ys, 3);   // three points; the last at 250 shows after one scroll of 20
    ExpectScale(Scale(), 20, 63, 259, 0);
    EXPECT_EQ(port.ScrollX(), 20);
    EXPECT_EQ(Row(53, 178, 231), ".." + std::string(51, '#') + ".");
    EXPECT_EQ(port.Pen().h, 230);

    port.GCLEAR();
    // The scale stands at 20 to 259 here, so GINIT has to bring back 0 to 239 for x = 10 to fall
    // on column 10.
    port.GINIT();
    const double mx[] = {10, 30};
    const double my[] = {10, 10};
    port.GPLOT(6, mx, 2, my, 2);   // the filled-square symbol at each point
    EXPECT_EQ(Row(53, 7, 13), "..###..");
    EXPECT_EQ(Row(53, 27, 33), "..###..");
}

TEST_F(TGraphTest, ImageBlocksRoundTripAndReversedRectanglesDrawNothing)
{
    port.GMOVE(0, 0);
    port.GLABEL("AB", 0, 0);
    // Both edges are included: 16 columns make 2 bytes a row, and 5 rows make 10 bytes.
    const DRect r(0, 4, 15, 0);
    ASSERT_EQ(port.GISIZE(r), 10);
    std::vector<char> block(10);
    port.GIGET(block.data(), r);
    // Two bytes a row, highest bit leftmost. The top rows of A and B are 01100 and 11100, which
    // together give 0x67, 0x00.
    const unsigned char expected[] = {0x67, 0x00, 0x94, 0x80, 0x97, 0x00, 0xF4, 0x80, 0x97, 0x00};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(static_cast<unsigned char>(block[i]), expected[i]) << i;

    port.GCLEAR();
    port.GIPUT(block.data(), DRect(100, 4, 115, 0));
    EXPECT_EQ(Row(59, 100, 110), ".##..###...");

    const int before = CountOn();
    // The block is all ones, so a write into the reversed rectangle would set pixels and raise the
    // count.
    const std::vector<char> ones(64, '\xFF');
    port.GIPUT(ones.data(), DRect(50, 0, 40, 10));   // reversed both ways
    EXPECT_EQ(CountOn(), before);
}

TEST_F(TGraphTest, VisibleSegments)
{
    const struct {
        // Points are given as row, then column, with rows counted downward. In the last case one
        // end is above the window and the other left of it, so no single edge rules the segment
        // out, yet it crosses row 0 at column -10.
        MPoint a, b;
        bool visible;
        MPoint ca, cb;
    } cases[] = {
        {{10, 10}, {20, 30}, true, {10, 10}, {20, 30}},         // inside
        {{10, -10}, {10, 300}, true, {10, 0}, {10, 239}},       // across
        {{-10, 50}, {30, 50}, true, {0, 50}, {30, 50}},         // one end above
        {{-10, -10}, {-5, 300}, false, {-10, -10}, {-5, 300}},  // above the window
        {{-10, 0}, {10, -20}, false, {-10, 0}, {10, -20}},      // past the corner
    };
    for (const auto& c : cases) {
        MPoint a = c.a, b = c.b;
        EXPECT_EQ(port.VisibleSegment(a, b), c.visible) << c.a.v << "," << c.a.h;
        if (!c.visible)
            continue;
        EXPECT_EQ(a.v, c.ca.v);
        EXPECT_EQ(a.h, c.ca.h);
        EXPECT_EQ(b.v, c.cb.v);
        EXPECT_EQ(b.h, c.cb.h);
    }
    // The bounds may be given with the larger one first.
    EXPECT_TRUE(TGraph::IsBetween(5.0, 10.0, 0.0));
    EXPECT_FALSE(TGraph::IsBetween(-1.0, 10.0, 0.0));
}
