// A time series draws its lines and finds a window's extremes without
// walking every point while its times run in order. Whatever way it takes,
// the picture, the pen and the extremes are those of the walk from the
// newest point to the oldest, which these tests keep as their reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "../PortFixture.h"
#include "graphics/charts/DataSeries.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The lines as the walk over every point draws them.
void WalkedLines(const TimeSeries& series, TGraph& port, double from, double to)
{
    const auto& points = series.Points();
    if (points.empty())
        return;
    const double t0 = points.back().x;
    double prev = t0;
    bool first = true;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const DPoint& p = *it;
        if (!(from <= p.x && p.x <= to))
            continue;
        if (first) {
            port.GMOVE(p.x - t0, p.y);
            first = false;
        } else if (std::fabs(p.x - prev) > series.Gap()) {
            port.GMOVE(p.x - t0, p.y);
        } else {
            port.GDRAW(p.x - t0, p.y);
        }
        prev = p.x;
    }
}

// The window's extremes as the same walk finds them: minimum x, maximum x,
// minimum y, maximum y, starting from the ones given.
std::vector<double> WalkedExtremes(const TimeSeries& series, double from, double to, std::vector<double> e)
{
    bool first = true;
    const auto& points = series.Points();
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const DPoint& p = *it;
        if (!(from <= p.x && p.x <= to))
            continue;
        if (first) {
            e = {p.x, p.x, p.y, p.y};
            first = false;
            continue;
        }
        if (p.x < e[0])
            e[0] = p.x;
        if (p.x > e[1])
            e[1] = p.x;
        if (p.y < e[2])
            e[2] = p.y;
        if (p.y > e[3])
            e[3] = p.y;
    }
    return e;
}

// A series whose statistics cache can be set and read.
class OpenSeries : public TimeSeries {
public:
    void Stats(double from, double to) { _UpdateStats(from, to); }
    std::vector<double> Cache() const { return {minX, maxX, minY, maxY}; }
    void SetCache(const std::vector<double>& e)
    {
        minX = e[0];
        maxX = e[1];
        minY = e[2];
        maxY = e[3];
    }
};

// Bit for bit, so that -0 and 0, and the payloads of values that are not
// numbers, count.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::string Text(const std::vector<double>& e)
{
    std::string text;
    for (double v : e)
        text += (std::signbit(v) ? "-" : "+") + std::to_string(std::fabs(v)) + " ";
    return text;
}

// How a port is set up for a drawing: the chart's plot area and scale, or
// others that mirror, clip or change the drawing mode.
struct PortSetup {
    const char* name;
    MRect window;   // {top, left, bottom, right}, rows counted upward
    double left, top, right, bottom;
    GraphLogic mode;
    int scroll;
};

const PortSetup kSetups[] = {
    {"the strip chart's plot area", {55, 10, 17, 231}, -120, 10, 0, 0, glReplace, 0},
    {"the whole screen, mirrored", {63, 0, 0, 239}, 0, -2, -130, 12, glOr, 0},
    {"a narrow window far off the times", {40, 100, 30, 120}, -10, 3, -5, -3, glReplace, 0},
    {"inverse drawing", {55, 10, 17, 231}, -60, 8, 0, 2, glInverse, 0},
    {"exclusive or", {55, 10, 17, 231}, -120, 10, 0, 0, glXor, 0},
    {"scroll steps", {55, 10, 17, 231}, -100, 10, 0, 0, glReplace, 5},
};

class TimeSeriesLinesTest : public PortFixture {
protected:
    void Prepare(TGraph& port, const PortSetup& s)
    {
        port.GINIT();
        port.GWINDOW(s.window);
        port.GMODE(glReplace);
        port.GCLEAR();
        // Something under the lines, which inverse and exclusive-or
        // drawing change.
        port.GBOX(2, MRect{40, 20, 30, 200});
        port.GSCALE(s.left, s.top, s.right, s.bottom);
        port.GMODE(s.mode);
        port.GSCROLL(s.scroll, s.scroll);
    }

    // The picture and the pen of the series' lines over the window equal
    // the walk's on every port setup.
    void ExpectSamePicture(const TimeSeries& series, double from, double to, const std::string& what)
    {
        for (const PortSetup& s : kSetups) {
            TGraph walked(1), drawn(2);
            Prepare(walked, s);
            Prepare(drawn, s);
            WalkedLines(series, walked, from, to);
            series.PlotLines(&drawn, from, to);
            const GraphImageVell a = thread.graphInfo()->portImage(1);
            const GraphImageVell b = thread.graphInfo()->portImage(2);
            int differing = 0;
            for (int v = 0; v < 64; ++v)
                for (int h = 0; h < 240; ++h)
                    differing += a.isOn(h, v) != b.isOn(h, v);
            EXPECT_EQ(differing, 0) << what << ", window " << from << ".." << to << ", " << s.name;
            EXPECT_EQ(walked.Pen().h, drawn.Pen().h) << what << ", " << s.name;
            EXPECT_EQ(walked.Pen().v, drawn.Pen().v) << what << ", " << s.name;
        }
    }

    // The extremes of the window equal the walk's, from any cache before.
    void ExpectSameExtremes(OpenSeries& series, double from, double to, const std::string& what)
    {
        const std::vector<double> before = {-1.5, 2.5, -0.0, 7};
        series.SetCache(before);
        series.Stats(from, to);
        const std::vector<double> walked = WalkedExtremes(series, from, to, before);
        EXPECT_TRUE(SameBits(series.Cache(), walked))
            << what << ", window " << from << ".." << to << ": " << Text(series.Cache()) << "walked "
            << Text(walked);
    }

    // Windows of the strip chart's kind (the last `span` seconds) and odd
    // ones: bounds on points, outside the times, reversed, not numbers.
    std::vector<std::pair<double, double>> Windows(const TimeSeries& series, std::mt19937& random)
    {
        std::vector<std::pair<double, double>> windows;
        if (series.Size() == 0)
            return windows;
        const auto& points = series.Points();
        const double newest = points.back().x, oldest = points.front().x;
        windows.push_back({newest - 120, newest});
        windows.push_back({newest - 60, newest});
        windows.push_back({-kInf, kInf});
        windows.push_back({newest + 1, newest + 2});
        windows.push_back({newest, oldest});
        windows.push_back({NAN, newest});
        windows.push_back({oldest, NAN});
        std::uniform_int_distribution<size_t> pick(0, series.Size() - 1);
        for (int i = 0; i < 4; ++i) {
            double a = points[pick(random)].x, b = points[pick(random)].x;
            if (b < a)
                std::swap(a, b);
            windows.push_back({a, b});
        }
        return windows;
    }

    void ExpectSameAsTheWalk(OpenSeries& series, std::mt19937& random, const std::string& what)
    {
        for (const auto& [from, to] : Windows(series, random)) {
            ExpectSamePicture(series, from, to, what);
            ExpectSameExtremes(series, from, to, what);
        }
    }
};

TEST_F(TimeSeriesLinesTest, DenseSeriesInOrderDrawAndSumUpAsTheWalk)
{
    std::mt19937 random(74);
    std::normal_distribution<double> noise(0, 1);
    // A reading every 2 ms for 150 s, a few hundred to a pixel column: a
    // wave, noise, a constant and a wave with holes. Then a slow wave a
    // millisecond apart, and noise a thousand and ten thousand to a column,
    // whose columns hold a few, or dozens of, whole stretches of the index.
    struct Kind {
        const char* name;
        double (*y)(long i, double noise);
        bool holes;
        double perSecond;
    };
    const Kind kinds[] = {
        {"a fast wave", [](long i, double) { return 5 + 3 * std::sin(double(i) / 40); }, false, 500},
        {"noise", [](long, double n) { return n; }, false, 500},
        {"a constant", [](long, double) { return 2.0; }, false, 500},
        {"a wave with holes", [](long i, double) { return 5 + 3 * std::sin(double(i) / 450); }, true, 500},
        {"a slow wave a millisecond apart", [](long i, double) { return 5 + 3 * std::sin(double(i) / 8000); }, false,
         1000},
        {"noise, a thousand to a column", [](long, double n) { return n; }, false, 2000},
        {"noise, ten thousand to a column", [](long, double n) { return n; }, false, 20000},
    };
    for (const Kind& kind : kinds) {
        OpenSeries series;
        series.XRange(130);
        for (long i = 0; i < 75000; ++i) {
            // Holes of 18 s, longer than the gap of 5 s.
            const long t = kind.holes ? i + (i / 10000) * 9000 : i;
            series.AddData(double(t) / kind.perSecond, kind.y(i, noise(random)));
        }
        ExpectSameAsTheWalk(series, random, kind.name);
    }
}

TEST_F(TimeSeriesLinesTest, AwkwardValuesDrawAndSumUpAsTheWalk)
{
    std::mt19937 random(1974);
    const double odd[] = {NAN, -NAN, kInf, -kInf, 0.0, -0.0, 1e300, -1e300, 3, 3};
    std::uniform_int_distribution<int> pickOdd(0, int(std::size(odd)) - 1);
    std::uniform_real_distribution<double> uniform(-2, 12);
    std::uniform_real_distribution<double> step(0, 1);
    for (int round = 0; round < 12; ++round) {
        OpenSeries series;
        series.XRange(1000);
        double t = round * 7.0;
        const int count = 50 + round * 250;
        for (int i = 0; i < count; ++i) {
            // Equal times, tiny steps, and now and then a step past the gap.
            const double r = step(random);
            t += r < 0.1 ? 0 : r < 0.95 ? r * 0.05 : 5 + r;
            const double y = step(random) < 0.15 ? odd[pickOdd(random)] : uniform(random);
            series.AddData(t, y);
        }
        // Equal times at the window's ends, with signed zeros among them.
        if (round % 3 == 0) {
            series.AddData(t, -0.0);
            series.AddData(t, 0.0);
        }
        ExpectSameAsTheWalk(series, random, "round " + std::to_string(round));
    }
}

TEST_F(TimeSeriesLinesTest, SignedZerosComeOutAsTheWalkFindsThem)
{
    // -0 and 0 are equal, so which of them an extreme holds depends on
    // which point the walk meets first; the axis labels show the sign.
    std::mt19937 random(0);
    std::uniform_int_distribution<int> pick(0, 2);
    for (int count : {5, 40, 700, 6, 41, 701}) {
        // Zeros at the bottom, then at the top; mixed with the other value,
        // then only before it.
        const double other = count % 2 ? 1.0 : -1.0;
        const double ys[] = {0.0, -0.0, other};
        for (bool zerosFirst : {false, true}) {
            OpenSeries series;
            series.XRange(1e6);
            for (int i = 0; i < count; ++i) {
                const double t = i < 6 ? (pick(random) ? 0.0 : -0.0) : i * 0.01;
                const bool late = zerosFirst && i >= count * 4 / 5;
                series.AddData(t, late ? other : ys[pick(random) % (zerosFirst ? 2 : 3)]);
            }
            ExpectSameAsTheWalk(series, random, std::to_string(count) + " points");
            for (double from : {-0.0, 0.0})
                ExpectSameExtremes(series, from, 1e6, "from a signed zero");
        }
    }
}

TEST_F(TimeSeriesLinesTest, TimesThatGoBackAreWalkedUntilTheyAreTrimmed)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(0, 10);
    OpenSeries series;
    series.XRange(30);
    for (int i = 0; i < 4000; ++i)
        series.AddData(i * 0.01, uniform(random));
    // One time back, and one that is not a number.
    series.AddData(20, 1);
    series.AddData(NAN, 2);
    for (int i = 4000; i < 5000; ++i)
        series.AddData(i * 0.01, uniform(random));
    ExpectSameAsTheWalk(series, random, "with times that go back");
    // Past the keep time both are gone, and the series is in order again.
    for (int i = 5000; i < 9000; ++i)
        series.AddData(i * 0.01, uniform(random));
    ExpectSameAsTheWalk(series, random, "in order again");
    series.SetGap(0.005);
    ExpectSameAsTheWalk(series, random, "with a gap below the steps");
    series.Clear();
    series.AddData(-kInf, 1);
    series.AddData(0, 2);
    series.AddData(1, 3);
    ExpectSameAsTheWalk(series, random, "after a start at minus infinity");
    series.Clear();
    for (int i = 0; i < 300; ++i)
        series.AddData(1000 + i * 0.5, i % 7);
    ExpectSameAsTheWalk(series, random, "cleared and filled again");
}

}  // namespace
