/*
 * Exercises the graphics calls of the display manager, which take their arguments from the
 * program's stack and return results there or in an array the caller pushed. A test pushes
 * arguments in order, makes the call, then checks the stack, the array or the pixels of a port.
 * Drawing calls act on the current port, which a test may change first. Nonfatal errors are
 * collected by the fixture, while fatal ones are caught by FatalErrorOf and can leave arguments
 * behind, so the stack is flushed before the next case.
 */
#include <map>
#include <string>
#include <vector>

#include "device/screen/GrphFunctions.h"
#include "device/QelThread.h"
#include "graphics/DispManager.h"
#include "graphics/TGraph.h"
#include "ProgramFixture.h"
#include "values/QelCharArray.h"
#include "values/QelPtrArray.h"
#include "values/QelTypedArrays.h"

namespace {

// The OS's display manager over the screens of a thread object that is not
// started, with a program whose errors are collected.
class DispManagerTest : public ProgramFixture {
protected:
    DispManager& disp() { return os->Service<DispManager>(); }
    // Skips the first seven characters of the report's first line, which must be at least that
    // long or substr throws.
    std::string LastReport() const { return reports.empty() ? "<none>" : reports.back().front().substr(7); }
    // Values pop in reverse, so the vector is filled from its end and reads in the order they were
    // pushed. Ask for exactly as many as the call pushed.
    std::vector<long> Longs(int n)
    {
        std::vector<long> values(static_cast<size_t>(n));
        for (int i = n - 1; i >= 0; --i)
            values[static_cast<size_t>(i)] = stack().PopLongInt();
        return values;
    }

    qel_thread thread;
};

}  // namespace

TEST_F(DispManagerTest, PortsAndTheirNumbers)
{
    disp().GSTATUS(stack());
    EXPECT_EQ(Longs(2), (std::vector<long>{0, 10}));
    disp().GGETPORT(stack());
    EXPECT_EQ(Longs(1), std::vector<long>{0});
    for (long n : {3L, 10L, -1L}) {
        stack().Push(n);
        disp().GSETPORT(stack());
    }
    EXPECT_EQ(disp().Current(), 3) << "numbers outside 0 to 9 are ignored";
    EXPECT_EQ(disp().Driver(9)->Port(), 9);
    EXPECT_EQ(disp().Driver(10), nullptr);
    EXPECT_EQ(disp().Driver(-1), nullptr);
    EXPECT_EQ(GraphPort(os.get(), 4), disp().Driver(4));
}

TEST_F(DispManagerTest, OutputRectanglesGoIntoAnArrayOnTopOrArePushed)
{
    disp().GWIGET(stack());
    // Rectangles run left, top, right, bottom. Vertical coordinates grow upward, so the top, 63,
    // is larger than the bottom, 0.
    EXPECT_EQ(Longs(4), (std::vector<long>{0, 63, 239, 0}));

    QelIntArray four(4);
    // The leftover 99 shows that the results replace the array's contents: four elements are ready
    // afterwards, not five.
    four.AppendLong(99);
    stack().Push(four.This());
    disp().GWIGET(stack());
    EXPECT_EQ(stack().Count(), 0u);
    EXPECT_EQ(four.Ready(), 4u);
    EXPECT_EQ(four.Elements(), (std::vector<int16_t>{0, 63, 239, 0}));

    // Room for three cannot hold a rectangle. The array stays empty and the error is not fatal, so
    // the program would go on.
    QelDoubleArray three(3);
    stack().Push(three.This());
    disp().GSCGET(stack());
    EXPECT_EQ(stack().Count(), 0u) << "the array is taken and nothing is pushed";
    EXPECT_EQ(three.Ready(), 0u);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types.back(), rtNotFatal);
    EXPECT_EQ(LastReport(), "Array size too small");

    QelDoubleArray scale(4);
    stack().Push(scale.This());
    disp().GSCGET(stack());
    EXPECT_EQ(scale.Elements(), (std::vector<double>{0, 63, 239, 0}));
}

TEST_F(DispManagerTest, PointsAndRectanglesFromArrays)
{
    QelDoubleArray point(2);
    point.AppendDouble(10);
    point.AppendDouble(20);
    stack().Push(point.This());
    disp().GMOVE(stack());
    disp().GWHERE(stack());
    // GWHERE pushes x and then y, so y comes off first.
    EXPECT_DOUBLE_EQ(stack().PopDouble(), 20);
    EXPECT_DOUBLE_EQ(stack().PopDouble(), 10);

    QelLongArray window(4);
    for (long v : {10L, 40L, 109L, 20L})
        window.AppendLong(v);
    stack().Push(window.This());
    disp().GWINDOW(stack());
    disp().GWIDTH(stack());
    disp().GHEIGHT(stack());
    // Width and height are differences of the edges, 109 - 10 = 99 and 40 - 20 = 20, not counts of
    // pixels.
    EXPECT_EQ(Longs(2), (std::vector<long>{99, 20}));

    // A rectangle's numbers are truncated toward zero for a window.
    for (double v : {10.9, 40.2, -109.7, 20.5})
        stack().Push(v);
    disp().GWINDOW(stack());
    disp().GWIGET(stack());
    // The right edge, -109 after truncation, lies left of the left edge, 10, and comes back as 11,
    // one past the left edge.
    EXPECT_EQ(Longs(4), (std::vector<long>{10, 40, 11, 20}));
}

TEST_F(DispManagerTest, ArgumentErrorsEndTheProgram)
{
    // The array has room for two but holds one. The number of elements filled counts, not the
    // capacity; the array of four below, with three filled, fails the same way.
    QelDoubleArray one(2);
    one.AppendDouble(1);
    EXPECT_EQ(FatalErrorOf([&] {
                  stack().Push(one.This());
                  disp().GMOVE(stack());
              }),
              "Array contains insufficient data");
    QelDoubleArray three(4);
    for (double v : {0.0, 10.0, 5.0})
        three.AppendDouble(v);
    EXPECT_EQ(FatalErrorOf([&] {
                  stack().Push(three.This());
                  disp().GSCALE(stack());
              }),
              "Array contains insufficient data");
    stack().Flush();
    // Any array but one of pointers is numeric.
    QelPtrArray pointers(4);
    EXPECT_EQ(FatalErrorOf([&] {
                  stack().Push(pointers.This());
                  disp().GDRAW(stack());
              }),
              "Numeric Array required");
    stack().Flush();
    // The first scale has equal left and right edges, the second equal top and bottom. Either
    // leaves an extent of zero to divide by.
    for (const auto& scale : {std::vector<double>{0, 10, 0, 5}, std::vector<double>{0, 10, 5, 10}}) {
        EXPECT_EQ(FatalErrorOf([&] {
                      for (double v : scale)
                          stack().Push(v);
                      disp().GSCALE(stack());
                  }),
                  "Divide by zero");
    }
    stack().Flush();
    EXPECT_EQ(FatalErrorOf([&] {
                  stack().Push(0L);
                  stack().Push(pointers.This());
                  disp().GPLOT(stack());
              }),
              "Numeric Array required");
    stack().Flush();
    EXPECT_EQ(FatalErrorOf([&] {
                  // Only the rectangle is pushed, with no destination array beneath it, which is
                  // where GIGET looks for one.
                  for (double v : {0.0, 7.0, 7.0, 0.0})
                      stack().Push(v);
                  disp().GIGET(stack());
              }),
              "IOPATH or CHAR array required");
}

TEST_F(DispManagerTest, PlotsTakeTheShorterArray)
{
    QelDoubleArray xs(5), ys(3);
    for (double v : {10.0, 20.0, 30.0, 40.0, 50.0})
        xs.AppendDouble(v);
    for (double v : {5.0, 5.0, 5.0})
        ys.AppendDouble(v);
    // The plot's first argument goes in before the x and y arrays. With five x values and three y
    // values only three points are plotted, the last at (30, 5).
    stack().Push(0L);
    stack().Push(xs.This());
    stack().Push(ys.This());
    disp().GPLOT(stack());
    disp().GWHERE(stack());
    EXPECT_DOUBLE_EQ(stack().PopDouble(), 5);
    EXPECT_DOUBLE_EQ(stack().PopDouble(), 30) << "the pen stays at the third point";
}

TEST_F(DispManagerTest, ChangedImagesAreCollectedOnce)
{
    // The stale entry for port 7 shows that the map is cleared even when nothing has changed.
    std::map<int, std::vector<char>> images{{7, {}}};
    EXPECT_FALSE(disp().getChangedGraphs(images));
    EXPECT_TRUE(images.empty());

    stack().Push(3L);
    disp().GSETPORT(stack());
    for (double v : {0.0, 63.0})
        stack().Push(v);
    disp().GPPUT(stack());
    ASSERT_TRUE(disp().getChangedGraphs(images));
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(images.count(3), 1u);
    // One bit per pixel: 240 * 64 / 8 = 1920 bytes. The pixel set at (0, 63), the top left corner,
    // is the high bit of the first byte.
    ASSERT_EQ(images[3].size(), 1920u);
    EXPECT_EQ(static_cast<unsigned char>(images[3][0]), 0x80);
    // Collecting an image also clears its changed state, so a second call finds nothing.
    EXPECT_FALSE(disp().getChangedGraphs(images));
}

TEST_F(DispManagerTest, ImageBlocksThroughCharArrays)
{
    QelCharArray label(std::string("AB"));
    stack().Push(label.This());
    disp().GLABEL(stack());

    // GIGET appends after the characters the array holds.
    QelCharArray block(std::string("xy"));
    stack().Push(block.This());
    for (double v : {0.0, 4.0, 15.0, 0.0})
        stack().Push(v);
    disp().GIGET(stack());
    const std::string got = block.MakeString();
    // The rectangle covers 16 columns and 5 rows, 2 bytes a row, so 10 bytes follow the two
    // already held.
    ASSERT_EQ(got.size(), 12u);
    EXPECT_EQ(got.substr(0, 2), "xy");
    // The explicit length is needed because the data contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(got.substr(2), std::string("\x67\x00\x94\x80\x97\x00\xF4\x80\x97\x00", 10));

    // A short block: what the array cannot supply stays clear.
    QelCharArray shortBlock(std::string("\xFF\xFF\xFF", 3));
    stack().Push(shortBlock.This());
    for (double v : {100.0, 4.0, 115.0, 0.0})
        stack().Push(v);
    disp().GIPUT(stack());
    TGraph& port = *disp().Driver(0);
    EXPECT_NE(port.GPGET(100, 4), 0);
    EXPECT_NE(port.GPGET(115, 4), 0);
    EXPECT_NE(port.GPGET(100, 3), 0) << "the third byte starts the second row";
    EXPECT_EQ(port.GPGET(108, 3), 0);
    for (double y : {0.0, 1.0, 2.0})
        for (double x = 100; x <= 115; ++x)
            EXPECT_EQ(port.GPGET(x, y), 0) << x << "," << y;

    // Reversed edges: the size is that of one column, and nothing is put.
    for (double v : {115.0, 4.0, 100.0, 0.0})
        stack().Push(v);
    disp().GISIZE(stack());
    EXPECT_EQ(Longs(1), std::vector<long>{5});
    // Wipes the block put above, so a lit pixel in row 4 could only come from the next GIPUT.
    disp().GCLEAR(stack());
    QelCharArray ones(std::string(5, '\xFF'));
    stack().Push(ones.This());
    for (double v : {115.0, 4.0, 100.0, 0.0})
        stack().Push(v);
    disp().GIPUT(stack());
    for (double x = 100; x <= 115; ++x)
        EXPECT_EQ(port.GPGET(x, 4), 0) << x;
    // A call that draws nothing still takes its array and rectangle off the stack.
    EXPECT_EQ(stack().Count(), 0u);
}
