/*
 * Exercises the point series behind the charts: XYData, bounded by a number of points, and
 * TimeSeries, bounded by a span of x values. The tests add points, read back which are kept, and
 * ask for lowest and highest values, which are held in a cache that can outlast the points it came
 * from. The drawing tests at the end send a series to a recording port, whose pen calls are
 * compared as text, and to a real port, whose pixels are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChartFixture.h"
#include "graphics/charts/DataSeries.h"

namespace {

std::vector<double> Xs(const XYData& data)
{
    std::vector<double> xs;
    for (const DPoint& p : data.Points())
        xs.push_back(p.x);
    return xs;
}

std::vector<double> Range(int from, int to)
{
    std::vector<double> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

}  // namespace

TEST(XYData, KeepsTheNewestPointsUpToItsSize)
{
    XYData data;
    // x runs from 0 to 100, which is 101 points against a default size of 100, so x = 0 leaves and
    // x = 1 becomes the oldest.
    for (int i = 0; i < 101; ++i)
        data.AddData(i, -i);
    ASSERT_EQ(data.Size(), 100u);
    DPoint p;
    ASSERT_TRUE(data.Oldest(p));
    EXPECT_DOUBLE_EQ(p.x, 1) << "the 101st point pushed out the first";
    ASSERT_TRUE(data.Latest(p));
    EXPECT_DOUBLE_EQ(p.y, -100);

    data.SetMaxSize(3);
    EXPECT_EQ(Xs(data), (std::vector<double>{98, 99, 100}));

    XYData vectors;
    // The shorter vector sets the count: three x values and five y values give three points, and 7
    // and 8 are ignored.
    vectors.AddData({1, 2, 3}, {4, 5, 6, 7, 8});
    EXPECT_EQ(Xs(vectors), (std::vector<double>{1, 2, 3}));
}

TEST(XYData, ExtremesAreCachedUntilTheNextAddition)
{
    XYData data;
    DPoint untouched(7, 7);
    EXPECT_FALSE(data.Latest(untouched));
    EXPECT_FALSE(data.Oldest(untouched));
    EXPECT_DOUBLE_EQ(untouched.x, 7);
    EXPECT_DOUBLE_EQ(data.MinY(), 0) << "a series that never had points";

    data.AddData(2, 5);
    data.AddData(-1, 9);
    data.AddData(4, -3);
    EXPECT_DOUBLE_EQ(data.MinX(), -1);
    EXPECT_DOUBLE_EQ(data.MaxX(), 4);
    EXPECT_DOUBLE_EQ(data.MinY(), -3);
    EXPECT_DOUBLE_EQ(data.MaxY(), 9);

    // Clear drops the points but not the computed extremes, so MinY still reads -3. The next
    // AddData makes them be computed anew.
    data.Clear();
    EXPECT_EQ(data.Size(), 0u);
    EXPECT_DOUBLE_EQ(data.MinY(), -3) << "the extremes of points that are gone";
    data.AddData(1, 1);
    EXPECT_DOUBLE_EQ(data.MinY(), 1);
}

TEST(XYData, ValueThatIsNoNumberIsAnExtremeOnlyWhenNewest)
{
    XYData data;
    data.AddData(0, 1);
    data.AddData(1, NAN);
    data.AddData(2, 3);
    EXPECT_DOUBLE_EQ(data.MinY(), 1);
    EXPECT_DOUBLE_EQ(data.MaxY(), 3);
    // At x = 1 the NAN was passed over because a newer number followed it. As the newest point it
    // makes both extremes NaN, although 1 and 3 are still kept.
    data.AddData(3, NAN);
    EXPECT_TRUE(std::isnan(data.MinY()));
    EXPECT_TRUE(std::isnan(data.MaxY()));
}

TEST(TimeSeries, KeepsItsTimeSpanOnly)
{
    TimeSeries series;
    for (double x : Range(0, 20))
        series.AddData(x, x);
    EXPECT_EQ(Xs(series), Range(10, 20)) << "a point exactly keepRange old stays";
    // A shorter keep time trims at once, without waiting for the next point: 20 - 5 = 15 is the
    // new oldest x.
    series.XRange(5);
    EXPECT_EQ(Xs(series), Range(15, 20));
    EXPECT_DOUBLE_EQ(series.XRange(), 5);

    series.SetMaxSize(3);
    EXPECT_EQ(series.Size(), 6u) << "a time series has no size bound";

    // Trimming stops at the first oldest point recent enough.
    TimeSeries unordered;
    // With the default keep time of 10, the newest x of 20 puts the limit at 10. The point at 0 is
    // too old, but it stands behind the one at 10, which may stay and so ends the trimming.
    unordered.AddData(10, 0);
    unordered.AddData(0, 0);
    unordered.AddData(12, 0);
    unordered.AddData(20, 0);
    EXPECT_EQ(Xs(unordered), (std::vector<double>{10, 0, 12, 20}));
}

TEST(TimeSeries, HugeKeepTimeIsBoundedInPoints)
{
    TimeSeries series;
    series.XRange(1e300);
    const size_t total = TimeSeries::kMaxPoints + 5;
    for (size_t i = 0; i < total; ++i)
        series.AddData(double(i), 0);
    EXPECT_EQ(series.Size(), TimeSeries::kMaxPoints);
    DPoint oldest;
    series.Oldest(oldest);
    EXPECT_DOUBLE_EQ(oldest.x, 5);
    EXPECT_DOUBLE_EQ(series.XRange(), 1e300) << "the keep time itself is kept as given";

    TimeSeries noNumber;
    // No point compares as too old against NaN, so all 30 stay, where the default keep time would
    // have left 11.
    noNumber.XRange(NAN);
    for (int i = 0; i < 30; ++i)
        noNumber.AddData(i, 0);
    EXPECT_EQ(noNumber.Size(), 30u);
}

TEST(TimeSeries, LimitsOfAWindow)
{
    TimeSeries series;
    series.XRange(100);
    double lo = 1, hi = 2;
    EXPECT_FALSE(series.Limits(0, 10, lo, hi));
    EXPECT_DOUBLE_EQ(lo, 1);

    const double ys[] = {5, -2, 8, 3, 7, 1};
    for (int i = 0; i < 6; ++i)
        series.AddData(i, ys[i]);
    // Both ends belong to the window, so x = 1 to 3 covers the values -2, 8 and 3.
    ASSERT_TRUE(series.Limits(1, 3, lo, hi));
    EXPECT_DOUBLE_EQ(lo, -2);
    EXPECT_DOUBLE_EQ(hi, 8);
    EXPECT_DOUBLE_EQ(series.MinX(), 1) << "the window's statistics fill the one cache";
    EXPECT_DOUBLE_EQ(series.MaxX(), 3);

    ASSERT_TRUE(series.Limits(40, 50, lo, hi)) << "a window without points";
    EXPECT_DOUBLE_EQ(lo, -2);
    EXPECT_DOUBLE_EQ(hi, 8);

    ASSERT_TRUE(series.Limits(3, 5, lo, hi));
    EXPECT_DOUBLE_EQ(lo, 1);
    EXPECT_DOUBLE_EQ(hi, 7);
}

TEST(TimeSeries, LimitsOfTheSameWindowAreComputedOnce)
{
    TimeSeries series;
    series.AddData(0, 4);
    series.AddData(1, 6);
    double lo = 0, hi = 0;
    series.Limits(0, 10, lo, hi);
    // The whole-series statistics replace the cache; the same window then
    // answers from it as it stands.
    series.AddData(2, 1);
    series.MinY();
    series.Limits(0, 10, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 1);
    // This window differs from the last one asked for, so it is computed from its own points, (1,
    // 6) and (2, 1).
    series.Limits(1, 10, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 1);
    EXPECT_DOUBLE_EQ(hi, 6);
}

class TimeSeriesDrawTest : public ChartFixture {};

TEST_F(TimeSeriesDrawTest, LinesRunFromTheNewestPointWithHolesAtGaps)
{
    RecordingPort port(0);
    TimeSeries series;
    series.XRange(100);
    const double xs[] = {0, 1, 2, 10, 11};
    for (double x : xs)
        series.AddData(x, 100 + x);
    // Drawing starts at the newest point, and each x is taken relative to it, so x = 10 becomes 10
    // - 11 = -1. Between 10 and 2 the gap is 8, hence a move (M) there instead of a line (D).
    series.PlotLines(&port, -100, 100);
    EXPECT_EQ(port.Joined(), "M(0,111) D(-1,110) M(-9,102) D(-10,101) D(-11,100)");

    port.calls.clear();
    series.PlotLines(&port, 1, 10);
    EXPECT_EQ(port.Joined(), "M(-1,110) M(-9,102) D(-10,101)") << "only the window, still relative to the newest";

    port.calls.clear();
    TimeSeries five;
    five.XRange(100);
    five.AddData(0, 0);
    five.AddData(5, 0);
    five.AddData(11, 0);
    five.PlotLines(&port, 0, 20);
    EXPECT_EQ(port.Joined(), "M(0,0) M(-6,0) D(-11,0)") << "6 s apart: not joined; 5 s apart: joined";

    port.calls.clear();
    TimeSeries().PlotLines(&port, 0, 10);
    EXPECT_TRUE(port.calls.empty());
}

TEST_F(TimeSeriesDrawTest, PointsDrawTheGlyphOnEachPoint)
{
    TGraph& port = Port(0);
    port.GINIT();
    port.GCLEAR();
    XYData data;
    data.AddData(20, 20);
    data.AddData(40, 30);
    data.PlotPoints(&port, OSIconFont().Icon5x5('+', 0));
    EXPECT_EQ(RowUp(20, 17, 23), "..###..");
    EXPECT_EQ(ColumnUp(40, 27, 33), "..###..");
    // Each plus lights five pixels, three across and three up sharing the centre, and the two
    // glyphs do not overlap.
    EXPECT_EQ(CountOn(), 10);
}
