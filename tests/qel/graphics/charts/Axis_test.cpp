/*
 * Checks how a chart axis follows its data, keeps its label texts within its length and draws
 * itself. The scaling tests need no port: they set limits and an increment, pass in data ranges
 * and read the limits back. The label tests draw on a null port first, because the position and
 * extent given to Draw are what later bounds the texts. Only the drawing test uses a real screen,
 * comparing both the recorded calls and the pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ChartFixture.h"
#include "graphics/charts/Axis.h"

namespace {

struct Call {
    double lo, hi;
    double min, max;   // the limits afterwards
    bool changed;
};

// The limits reached by one call are the starting point of the next, so the order of the calls is
// part of the case.
struct RescaleCase {
    const char* name;
    int option;
    double inc;
    std::vector<Call> calls;   // run in order on one axis starting at 0..10
};

}  // namespace

// The expected steps fit the overshoot divided by the increment, cut to a whole number, plus one.
// Data up to 14 on 0..10 with increment 2 gives 4 / 2 + 1 = 3 steps and 6..16. Data exactly on the
// grid thus overshoots at first: 12 moves the limit to 13, and only the second call settles on 12.
TEST(AxisRescale, FollowsTheDataByWholeIncrements)
{
    const RescaleCase cases[] = {
        {"upper limit only", 2, 1, {{0, 12, 0, 13, true}, {0, 12, 0, 12, true}, {0, 12, 0, 12, false}}},
        {"upper limit, fractions", 2, 1, {{0, 12.5, 0, 13, true}, {0, 10, 0, 10, true}, {0, 10, 0, 10, false},
                                           {0, 7, 0, 7, true}, {0, 7.5, 0, 8, true}}},
        {"lower limit only", 1, 1, {{5.5, 10, 5, 10, true}, {-1, 10, -2, 10, true}}},
        {"lower limit, below the grid", 1, 1, {{-1.5, 10, -2, 10, true}}},
        {"lower limit, in place", 1, 1, {{0, 10, 0, 10, false}}},
        {"both limits onto one value", 4, 1, {{5, 5, 5, 6, true}}},
        {"fixed span up one step", 3, 2, {{1, 11, 2, 12, true}}},
        {"fixed span up three steps", 3, 2, {{1, 14, 6, 16, true}}},
        {"fixed span down two steps", 3, 2, {{-3, 9, -4, 6, true}}},
        {"fixed span, both ends over: up only", 3, 2, {{-30, 30, 22, 32, true}}},
        {"fixed span, data inside", 3, 2, {{1, 9, 0, 10, false}}},
        {"fixed limits", 0, 2, {{-100, 100, 0, 10, false}}},
        {"unknown option fixes the limits", 9, 2, {{-100, 100, 0, 10, false}}},
    };
    for (const auto& c : cases) {
        HorizAxis axis;
        axis.scaling.min = 0;
        axis.scaling.max = 10;
        axis.QuickSet(c.inc, c.option);
        int step = 0;
        for (const Call& call : c.calls) {
            EXPECT_EQ(axis.Rescale(call.lo, call.hi), call.changed) << c.name << ", call " << step;
            EXPECT_DOUBLE_EQ(axis.scaling.min, call.min) << c.name << ", call " << step;
            EXPECT_DOUBLE_EQ(axis.scaling.max, call.max) << c.name << ", call " << step;
            ++step;
        }
    }
}

// Option 3 is option 4 with a fixed span added. Numbers outside 0 to 4 give the same flags as 0.
TEST(AxisRescale, OptionsSetTheFlags)
{
    struct {
        int option;
        bool autoMin, autoMax, fixedDelta;
    } const cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, true, false},
        {3, true, true, true},    {4, true, true, false},  {9, false, false, false}, {-1, false, false, false},
    };
    for (const auto& c : cases) {
        LeftAxis axis;
        axis.QuickSet(2, c.option);
        EXPECT_DOUBLE_EQ(axis.scaling.inc, 2) << c.option;
        EXPECT_EQ(axis.scaling.autoMin, c.autoMin) << c.option;
        EXPECT_EQ(axis.scaling.autoMax, c.autoMax) << c.option;
        EXPECT_EQ(axis.scaling.fixedDelta, c.fixedDelta) << c.option;
    }
}

TEST(AxisRescale, ZeroIncrementNeverMovesTheLimits)
{
    BottomAxis axis;
    // The increment of 0 overrides the flags passed in, as there would be no step to move by.
    axis.AutoScale(0, true, true, true);
    EXPECT_FALSE(axis.scaling.autoMin);
    EXPECT_FALSE(axis.scaling.autoMax);
    EXPECT_FALSE(axis.Rescale(-100, 100));
    EXPECT_DOUBLE_EQ(axis.scaling.min, 0);
    EXPECT_DOUBLE_EQ(axis.scaling.max, 1);

    // A fixed span alone makes both ends follow.
    axis.AutoScale(1, false, false, true);
    EXPECT_TRUE(axis.scaling.autoMin);
    EXPECT_TRUE(axis.scaling.autoMax);
}

TEST(AxisRescale, DataThatIsNoNumberOrHugeMovesNothingUnbounded)
{
    LeftAxis axis;
    axis.scaling.min = 0;
    axis.scaling.max = 10;
    axis.QuickSet(1, 4);
    // Ordered comparisons with NaN are false, so such data never counts as lying outside the
    // limits.
    EXPECT_FALSE(axis.Rescale(NAN, NAN));
    EXPECT_DOUBLE_EQ(axis.scaling.min, 0);
    EXPECT_DOUBLE_EQ(axis.scaling.max, 10);

    // A step count beyond 32 bits counts as 0: the limit moves one step.
    EXPECT_TRUE(axis.Rescale(0, 1e300));
    EXPECT_DOUBLE_EQ(axis.scaling.max, 11);

    axis.QuickSet(1, 3);
    EXPECT_FALSE(axis.Rescale(NAN, NAN));
}

TEST(AxisLabels, TextsAreKeptWithinTheAxis)
{
    HorizAxis axis;
    // The axis runs from column 20 to 100 on row 5. Six characters are 30 columns wide, so a
    // text's centre must stay between 20 + 15 = 35 and 100 - 15 = 85.
    axis.Draw(nullptr, 20, 5, 100);
    EXPECT_EQ(axis._LabelX(nullptr, "ABCDEF", 25), 35);
    EXPECT_EQ(axis._LabelX(nullptr, "ABCDEF", 95), 85);
    EXPECT_EQ(axis._LabelX(nullptr, "ABCDEF", 60), 60);
    // 20 characters are 100 columns wide and cannot fit into 80. The right limit wins: 100 - 50 =
    // 50.
    EXPECT_EQ(axis._LabelX(nullptr, "ABCDEFGHIJKLMNOPQRST", 60), 50);
    EXPECT_EQ(axis._LabelX(nullptr, "ABCDEF", INT32_MIN), 35) << "a label far off the axis";
    EXPECT_EQ(axis._LabelX(nullptr, "ABCDEF", INT32_MAX), 85);

    LeftAxis left;
    left.Draw(nullptr, 9, 17, 56);
    // The text's length runs along the rows here: three characters are 15 long, half of that is 7,
    // and 17 + 7 = 24.
    EXPECT_EQ(left._LabelY(nullptr, "-60", 17), 24);
    EXPECT_EQ(left._LabelY(nullptr, "10", 56), 51);
}

TEST(AxisLabels, ListIsOwnedAndIndexed)
{
    TopAxis axis;
    EXPECT_EQ(axis.Label(0), nullptr);
    // Clearing an axis that has no labels must do no harm. A null text is later stored as an empty
    // string, and an index past the end gives null.
    axis.ClearLabels();
    axis.AddLabel(2.5, "MID", 1, 2, 3);
    axis.AddLabel(0, nullptr, 0, 0, 0);
    ASSERT_NE(axis.Label(0), nullptr);
    EXPECT_EQ(axis.Label(0)->text, "MID");
    EXPECT_DOUBLE_EQ(axis.Label(0)->value, 2.5);
    EXPECT_EQ(axis.Label(0)->tickIn, 1);
    EXPECT_EQ(axis.Label(0)->tickOut, 2);
    EXPECT_EQ(axis.Label(0)->labelOffset, 3);
    EXPECT_EQ(axis.Label(1)->text, "");
    EXPECT_EQ(axis.Label(2), nullptr);
    axis.ClearLabels();
    EXPECT_EQ(axis.Label(0), nullptr);
}

class AxisDrawTest : public ChartFixture {};

TEST_F(AxisDrawTest, LimitLabelsLieAtTheEndsAndTicksReachTheirSides)
{
    RecordingPort port(0);
    port.GCLEAR();

    BottomAxis bottom;
    bottom.scaling.min = -60;
    bottom.scaling.max = 0;
    bottom.drawLine = true;
    // The last three arguments are the tick's inner and outer length and the distance of the text.
    // The text for -60 goes to row 16 - 4 = 12 and moves 7 columns inward to 17, half the width of
    // its three characters.
    bottom.AddLabel(-60, "-60", 0, 2, 4);
    bottom.AddLabel(0, "0", 0, 2, 4);
    bottom.Draw(&port, 10, 16, 231);
    EXPECT_EQ(port.Joined(),
              "M(10,16) D(231,16) "              // the line
              "M(10,16) M(17,12) L(-60,0,0) "    // tick at min, text shifted inward
              "M(231,16) M(229,12) L(0,0,0)");   // tick at max
    EXPECT_EQ(RowUp(16, 9, 12), ".###");
    // The ticks leave no line among the recorded calls, so only the pixels can prove them.
    EXPECT_EQ(ColumnUp(10, 13, 17), ".###.") << "the tick reaches two rows below the line";
    EXPECT_EQ(port.LabelOrigin(), 6);

    port.calls.clear();
    RightAxis right;
    right.scaling.min = 0;
    right.scaling.max = 10;
    right.AddLabel(5, "R", 1, 3, 2);
    right.Draw(&port, 232, 17, 57);
    // The value 5 of 0..10 lies halfway between rows 17 and 57, on row 37. The tick starts at 232
    // - 3 = 229, and the text stands at 232 + 2 = 234.
    EXPECT_EQ(port.Joined(), "M(229,37) M(234,37) L(R,0,0)") << "no line; tickOut reaches into the plot";
    EXPECT_EQ(RowUp(37, 228, 233), ".#####");

    port.calls.clear();
    LeftAxis left;
    left.scaling.min = 0;
    left.scaling.max = 1;
    left.Draw(&port, 9, 17, 56);
    EXPECT_EQ(port.LabelDirection(), 0) << "set back after the labels, even without any";
}
