// The index of y extremes answers any run of kept points as a walk over the
// run from its oldest point to its newest would: the lowest and the highest
// number, the newer of equal values (so -0 and 0 come out as the walk meets
// them), and whether a value that is not a number lies in the run; also
// after points left the front and after a restart in the middle of a
// stretch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <random>
#include <string>

#include "graphics/charts/ExtremesIndex.h"

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

Extremes WalkedRun(const std::deque<DPoint>& points, size_t first, size_t last)
{
    Extremes e;
    for (size_t i = first; i <= last; ++i) {
        if (std::isnan(points[i].y))
            e.noNumber = true;
        else
            e.span.TakeNewer(points[i].y);
    }
    return e;
}

bool SameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A queue of points with its index, fed and trimmed as a time series does.
struct IndexedQueue {
    std::deque<DPoint> points;
    ExtremesIndex index;
    uint64_t front = 0;   // absolute index of points.front()

    void Add(double y)
    {
        points.emplace_back(0, y);
        index.Add(y);
    }
    void DropFront(size_t n)
    {
        for (size_t i = 0; i < n && !points.empty(); ++i) {
            points.pop_front();
            ++front;
        }
        index.DropBefore(front);
    }
    void Restart()
    {
        front += points.size();
        points.clear();
        index.Reset(front);
    }

    // Every run of the given lengths, from every `stride`th start, reads as
    // the walk.
    void ExpectSameAsTheWalk(std::mt19937& random, const std::string& what)
    {
        if (points.empty())
            return;
        std::uniform_int_distribution<size_t> pick(0, points.size() - 1);
        for (int round = 0; round < 400; ++round) {
            size_t first = pick(random), last = pick(random);
            if (last < first)
                std::swap(first, last);
            // Short runs too, within and across stretch ends.
            if (round % 2)
                last = std::min(points.size() - 1, first + round % 600);
            const Extremes walked = WalkedRun(points, first, last);
            const Extremes read = index.Over(front + first, front + last, points, front);
            ASSERT_TRUE(SameDouble(read.span.lo, walked.span.lo) && SameDouble(read.span.hi, walked.span.hi)
                        && read.noNumber == walked.noNumber)
                << what << ": run " << first << ".." << last << " of " << points.size() << " read "
                << read.span.lo << ".." << read.span.hi << " walked " << walked.span.lo << ".."
                << walked.span.hi;
        }
    }
};

TEST(ExtremesIndex, RunsReadAsTheWalk)
{
    std::mt19937 random(74);
    std::uniform_real_distribution<double> uniform(-5, 5);
    std::uniform_int_distribution<int> pickOdd(0, 9);
    const double odd[] = {NAN, -NAN, kInfinite, -kInfinite, 0.0, -0.0, 0.0, -0.0, 2, 2};
    // Kinds of values: plain numbers, many awkward ones, long stretches of
    // nothing but values that are not numbers, a constant, and a few zeros
    // of either sign below or above all other values, so that which of
    // them a run's extreme holds shows which equal value the index kept.
    struct Kind {
        const char* name;
        double oddShare;
        bool nanStretches;
        bool constant;
        double zerosBeside;   // the other values' sign; 0 for none
    };
    const Kind kinds[] = {
        {"numbers", 0, false, false, 0},
        {"awkward values", 0.3, false, false, 0},
        {"stretches of no number", 0.05, true, false, 0},
        {"a constant zero of either sign", 1, false, true, 0},
        {"a few zeros at the bottom", 0, false, false, 1},
        {"a few zeros at the top", 0, false, false, -1},
    };
    std::uniform_real_distribution<double> share(0, 1);
    for (const Kind& kind : kinds) {
        IndexedQueue q;
        auto value = [&](int i) {
            if (kind.constant)
                return random() % 2 ? 0.0 : -0.0;
            if (kind.zerosBeside != 0) {
                if (share(random) < 0.03)
                    return random() % 2 ? 0.0 : -0.0;
                return kind.zerosBeside * (1 + share(random));
            }
            if (kind.nanStretches && (i / 700) % 3 == 1)
                return double(NAN);
            return share(random) < kind.oddShare ? odd[pickOdd(random)] : uniform(random);
        };
        int i = 0;
        for (; i < 3000; ++i)
            q.Add(value(i));
        q.ExpectSameAsTheWalk(random, std::string(kind.name) + ", filled");
        // Points leave the front, part of a stretch and many at once.
        q.DropFront(300);
        q.ExpectSameAsTheWalk(random, std::string(kind.name) + ", a few gone");
        for (; i < 6000; ++i) {
            q.Add(value(i));
            if (i % 5 == 0)
                q.DropFront(1);
        }
        q.DropFront(1000);
        q.ExpectSameAsTheWalk(random, std::string(kind.name) + ", sliding");
        // A restart in the middle of a stretch, then a stretch that began
        // there filled past its end.
        q.Restart();
        for (; i < 7500; ++i)
            q.Add(value(i));
        q.ExpectSameAsTheWalk(random, std::string(kind.name) + ", restarted");
        // Everything but the newest point gone, then the queue grows anew.
        q.DropFront(q.points.size() - 1);
        for (; i < 8200; ++i)
            q.Add(value(i));
        q.ExpectSameAsTheWalk(random, std::string(kind.name) + ", grown from one point");
    }
}

}  // namespace
