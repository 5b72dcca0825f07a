// The moving window of samples and its statistics.
#include <gtest/gtest.h>

#include "fit/StatTracker.h"

namespace {

void Feed(StatTracker& tracker, std::initializer_list<double> values)
{
    double t = 0;
    for (double v : values)
        tracker.Add(t++, v);
}

}  // namespace

TEST(StatTracker, AFullWindowReplacesItsOldestSample)
{
    StatTracker tracker(3);
    Feed(tracker, {1, 2, 3, 4});
    EXPECT_EQ(3, tracker.SampleSize());
    EXPECT_EQ(3, tracker.Mean());
    EXPECT_EQ(2, tracker.Min());
    EXPECT_EQ(4, tracker.Max());
    EXPECT_EQ(9, tracker.Sum());
    EXPECT_EQ(2, tracker.Range());
    // The next sample replaces 2, the oldest.
    tracker.Add(4, 10);
    EXPECT_EQ(3, tracker.Min());
    EXPECT_EQ(17, tracker.Sum());
    EXPECT_EQ(3, tracker.SampleSize());
}

TEST(StatTracker, SpreadAndSlope)
{
    StatTracker spread(10);
    Feed(spread, {2, 4});
    EXPECT_NEAR(1.41421356, spread.StdDev(), 1e-8);
    EXPECT_NEAR(47.1404521, spread.PctCV(), 1e-7);

    // A mean of 0 has no %CV.
    StatTracker centred(10);
    Feed(centred, {-1, 1});
    EXPECT_EQ(0, centred.PctCV());
    EXPECT_NEAR(1.41421356, centred.StdDev(), 1e-8);

    StatTracker line(10);
    Feed(line, {1, 3, 5});
    EXPECT_NEAR(2, line.Slope(), 1e-12);

    StatTracker sameTime(10);
    sameTime.Add(3, 1);
    sameTime.Add(3, 2);
    EXPECT_EQ(0, sameTime.Slope());

    StatTracker one(10);
    one.Add(0, 5);
    EXPECT_EQ(0, one.StdDev());
    EXPECT_EQ(0, one.PctCV());
    EXPECT_EQ(0, one.Slope());
}

TEST(StatTracker, ResizeAndFlushEmptyTheWindow)
{
    StatTracker tracker(4);
    Feed(tracker, {1, 2, 3});
    EXPECT_NE(0, tracker.StdDev());
    tracker.Resize(4);
    EXPECT_EQ(0, tracker.SampleSize());
    EXPECT_EQ(4, tracker.MaxSize());
    for (double statistic : {tracker.Mean(), tracker.Min(), tracker.Max(), tracker.Sum(), tracker.StdDev(),
                             tracker.PctCV(), tracker.Slope()})
        EXPECT_EQ(0, statistic);

    Feed(tracker, {5, 7});
    tracker.Flush();
    EXPECT_EQ(0, tracker.SampleSize());
    EXPECT_EQ(0, tracker.Mean());
    EXPECT_EQ(0, tracker.StdDev());
}

TEST(StatTracker, HoldsAtLeastOneSample)
{
    for (int capacity : {0, -5}) {
        StatTracker tracker(capacity);
        EXPECT_EQ(1, tracker.MaxSize());
        Feed(tracker, {1, 2, 3});
        EXPECT_EQ(1, tracker.SampleSize());
        EXPECT_EQ(3, tracker.Mean());
        tracker.Resize(capacity);
        EXPECT_EQ(1, tracker.MaxSize());
    }
}

TEST(StatTracker, TheFirstClockStampedSampleStartsAtTimeZero)
{
    // Two samples at once: times 0 and (nearly) 0, so no slope to speak of;
    // a later value at time 0 after a flush restarts the clock as well.
    StatTracker tracker(10);
    tracker.Add(1.0);
    tracker.Add(1000.0);
    tracker.Flush();
    tracker.Add(5.0);
    tracker.Add(0.01, 6.0);
    EXPECT_NEAR(100, tracker.Slope(), 1e-6);
}
