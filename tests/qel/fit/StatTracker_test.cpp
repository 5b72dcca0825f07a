// The moving window of samples and its statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fit/PolyFct.h"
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

// ---- the running statistics against the whole-window recomputation ----------------

namespace {

// A tracker whose samples the tests can read in storage order.
class OpenTracker : public StatTracker {
public:
    using StatTracker::StatTracker;
    const std::vector<double>& Times() const { return times_; }
    const std::vector<double>& Values() const { return values_; }
};

struct Statistics {
    double sum, mean, min, max, stdDev, pctCV, slope;
    double slopeUnit = 0;   // the spread of the values over that of the times
};

// The statistics recomputed over every sample in storage order, as the
// tracker computed them before it kept running sums: one pass for the sum
// and extremes, one for the squared deviations, and a fitted line.
Statistics Recomputed(const std::vector<double>& times, const std::vector<double>& values)
{
    Statistics s{};
    if (values.empty())
        return s;
    s.max = s.min = s.sum = values.front();
    for (size_t i = 1; i < values.size(); ++i) {
        s.sum += values[i];
        if (values[i] > s.max)
            s.max = values[i];
        if (values[i] < s.min)
            s.min = values[i];
    }
    s.mean = s.sum / double(values.size());
    double ss = 0;
    for (double v : values)
        ss += (s.mean - v) * (s.mean - v);
    if (values.size() > 1)
        ss /= double(values.size() - 1);
    s.stdDev = std::sqrt(ss);
    s.pctCV = std::fabs(s.mean) > 1e-12 ? s.stdDev * 100 / std::fabs(s.mean) : 0;
    if (values.size() >= 2) {
        PolyFct line(1, false);
        line.FitCurve(times, values);
        s.slope = line.Coefficient(1);
    }
    return s;
}

Statistics Asked(StatTracker& tracker)
{
    return {tracker.Sum(), tracker.Mean(), tracker.Min(), tracker.Max(), tracker.StdDev(), tracker.PctCV(),
            tracker.Slope()};
}

// A number as a program prints it without a format.
std::string Shown(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", x);
    return text;
}

// The statistics recomputed in long double about the exact means: the
// reference for streams where the double recomputation itself loses digits.
Statistics Exact(const std::vector<double>& times, const std::vector<double>& values)
{
    const size_t n = values.size();
    long double st = 0, sv = 0;
    for (size_t i = 0; i < n; ++i) {
        st += times[i];
        sv += values[i];
    }
    const long double mt = st / n, mv = sv / n;
    long double stt = 0, svv = 0, stv = 0;
    for (size_t i = 0; i < n; ++i) {
        stt += (times[i] - mt) * (times[i] - mt);
        svv += (values[i] - mv) * (values[i] - mv);
        stv += (times[i] - mt) * (values[i] - mv);
    }
    Statistics s{};
    s.sum = double(sv);
    s.mean = double(mv);
    s.stdDev = n > 1 ? double(std::sqrt(svv / (n - 1))) : 0;
    s.slope = stt > 0 ? double(stv / stt) : 0;
    s.slopeUnit = stt > 0 ? double(std::sqrt(svv / stt)) : 0;
    return s;
}

}  // namespace

TEST(StatTracker, RunningStatisticsPrintAsTheRecomputedOnes)
{
    // Each stream is fed to windows of several sizes; after every sample the
    // statistics must print as those recomputed over the window do. The
    // values stay within a few orders of magnitude of their spread, where
    // the recomputation keeps far more digits than print (far from zero, see
    // the test below). The slope is held to the exact one: the fitted line's
    // normal equations, summed from times far from zero, miss the sixth
    // digit now and then (28 times in these streams), and a level line
    // comes out as rounding noise.
    struct Stream {
        const char* name;
        std::function<std::pair<double, double>(long i, std::mt19937_64& random)> sample;
    };
    const std::vector<Stream> streams = {
        {"noise", [](long i, std::mt19937_64& r) {
             return std::pair{double(i), std::uniform_real_distribution<double>(-1, 3)(r)};
         }},
        {"noise on an offset", [](long i, std::mt19937_64& r) {
             return std::pair{i * 0.5, 1e3 + std::normal_distribution<double>(0, 1)(r)};
         }},
        {"a drifting line", [](long i, std::mt19937_64& r) {
             return std::pair{i / 60.0, 20 + 0.01 * i + std::normal_distribution<double>(0, 0.05)(r)};
         }},
        {"whole readings that repeat", [](long i, std::mt19937_64& r) {
             return std::pair{double(i), double(std::uniform_int_distribution<int>(0, 2)(r) + (i / 500) * 7)};
         }},
        {"steps between levels", [](long i, std::mt19937_64& r) {
             const double level = (i / 97) % 2 ? 100 : -3;
             return std::pair{i * 0.1, level + std::uniform_real_distribution<double>(0, 0.1)(r)};
         }},
        {"uneven times", [](long i, std::mt19937_64& r) {
             return std::pair{i + std::uniform_real_distribution<double>(0, 0.9)(r),
                              std::exponential_distribution<double>(1)(r)};
         }},
    };
    for (const Stream& stream : streams) {
        for (int capacity : {1, 2, 7, 50, 400}) {
            SCOPED_TRACE(std::string(stream.name) + ", window of " + std::to_string(capacity));
            std::mt19937_64 random(uint64_t(capacity) * 7919);
            OpenTracker tracker(capacity);
            int mismatches = 0;
            for (long i = 0; i < 3000 && mismatches < 5; ++i) {
                const auto [t, v] = stream.sample(i, random);
                tracker.Add(t, v);
                const Statistics got = Asked(tracker);
                const Statistics want = Recomputed(tracker.Times(), tracker.Values());
                const Statistics exact = Exact(tracker.Times(), tracker.Values());
                // A level line: both slopes zero to the reference's precision.
                const double noise = 1e-15 * exact.slopeUnit;
                const double exactSlope =
                    std::fabs(exact.slope) <= noise && std::fabs(got.slope) <= noise ? got.slope : exact.slope;
                const std::pair<const char*, std::pair<double, double>> pairs[] = {
                    {"sum", {got.sum, want.sum}},       {"mean", {got.mean, want.mean}},
                    {"min", {got.min, want.min}},       {"max", {got.max, want.max}},
                    {"sd", {got.stdDev, want.stdDev}},  {"cv", {got.pctCV, want.pctCV}},
                    {"slope", {got.slope, exactSlope}},
                };
                for (const auto& [what, values] : pairs) {
                    if (Shown(values.first) != Shown(values.second)) {
                        ADD_FAILURE() << what << " after sample " << i << ": " << Shown(values.first) << " against "
                                      << Shown(values.second);
                        ++mismatches;
                    }
                }
            }
        }
    }
}

TEST(StatTracker, LongRunsFarFromZeroKeepTheirDigits)
{
    // Times that grow for a week of samples and values far from zero: the
    // running sums must keep to the exact statistics, where the line fit's
    // normal equations lose up to half their digits.
    const long kSamples = 200000;
    for (int capacity : {20, 600}) {
        SCOPED_TRACE("window of " + std::to_string(capacity));
        std::mt19937_64 random(42);
        std::normal_distribution<double> noise(0, 0.01);
        OpenTracker tracker(capacity);
        double worstSlope = 0, worstSd = 0, worstMean = 0;
        for (long i = 0; i < kSamples; ++i) {
            const double t = 1e4 + i * 3.0;
            tracker.Add(t, 5e7 + 1e-4 * i + noise(random));
            if (i % 997 != 0 && i != kSamples - 1)
                continue;
            const Statistics exact = Exact(tracker.Times(), tracker.Values());
            const double sd = tracker.StdDev();
            worstMean = std::max(worstMean, std::fabs(tracker.Mean() - exact.mean) / sd);
            worstSd = std::max(worstSd, std::fabs(sd - exact.stdDev) / exact.stdDev);
            // The slope's natural unit: the spread of the values over that of the times.
            const double unit = exact.stdDev / (capacity * 3.0);
            worstSlope = std::max(worstSlope, std::fabs(tracker.Slope() - exact.slope) / unit);
        }
        EXPECT_LT(worstMean, 1e-6);
        EXPECT_LT(worstSd, 1e-10);
        EXPECT_LT(worstSlope, 1e-10);
    }
}

TEST(StatTracker, UnusualSamplesAreCountedAsTheRecomputationCountsThem)
{
    // Not a number, infinities, huge and tiny numbers and a negative zero:
    // while one is in the window the statistics are exactly the recomputed
    // ones; once it has left, the running ones take over again.
    const double unusual[] = {NAN, INFINITY, -INFINITY, 1e200, -1e-200, -0.0};
    for (double odd : unusual) {
        SCOPED_TRACE(Shown(odd));
        OpenTracker tracker(5);
        for (long i = 0; i < 40; ++i) {
            const bool inValue = i % 11 == 3, inTime = i % 13 == 6;
            tracker.Add(inTime ? odd : double(i), inValue ? odd : std::sin(double(i)));
            const Statistics got = Asked(tracker);
            const Statistics want = Recomputed(tracker.Times(), tracker.Values());
            EXPECT_EQ(Shown(got.mean), Shown(want.mean)) << i;
            EXPECT_EQ(Shown(got.min), Shown(want.min)) << i;
            EXPECT_EQ(Shown(got.max), Shown(want.max)) << i;
            EXPECT_EQ(Shown(got.stdDev), Shown(want.stdDev)) << i;
            EXPECT_EQ(Shown(got.slope), Shown(want.slope)) << i;
        }
    }
}

TEST(StatTracker, ALevelWindowHasNoSpreadAndAllTimesAlikeNoSlope)
{
    // 20.1 ten times: summed in a row it comes out a hair off, which left a
    // standard deviation of rounding noise; the window holds no spread.
    OpenTracker level(10);
    for (int i = 0; i < 25; ++i)
        level.Add(i, 20.1);
    EXPECT_EQ(20.1, level.Mean());
    EXPECT_EQ(0, level.StdDev());
    EXPECT_EQ(0, level.PctCV());
    EXPECT_EQ(0, level.Slope());

    // Three samples at one time have no slope; the normal equations made
    // one of their rounding (3 here).
    StatTracker sameTime(10);
    for (double v : {1.0, 2.0, 3.0})
        sameTime.Add(0.7, v);
    EXPECT_EQ(0, sameTime.Slope());
}
