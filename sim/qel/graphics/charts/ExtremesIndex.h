#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "graphics/charts/DPoint.h"

// The smallest and the largest y of a run of points, leaving out values that
// are not a number. Among equal values the newer point's counts, so that -0
// and 0 come out as a walk from the newest point to the oldest keeps them.
// Empty: lo above hi.
struct YSpan {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();

    bool Empty() const { return lo > hi; }
    // Takes in a point newer than all taken so far (one that is not a
    // number changes nothing).
    void TakeNewer(double y)
    {
        if (y <= lo)
            lo = y;
        if (y >= hi)
            hi = y;
    }
    // Takes in a run of points newer than all taken so far.
    void TakeNewer(const YSpan& newer)
    {
        if (newer.lo <= lo)
            lo = newer.lo;
        if (newer.hi >= hi)
            hi = newer.hi;
    }
};

// What a run of points holds: the span of its numbers, and whether some y
// is not a number.
struct Extremes {
    YSpan span;
    bool noNumber = false;
};

// The y extremes of any run of consecutive points of a queue that grows at
// its back and loses points at its front, without visiting most of them.
// Points are named by their number since the queue began (their absolute
// index). Level 1 holds the span of every aligned block of 4 points, level 2
// of every 16, and so on: a run is read as at most 3 items of each level at
// either end plus whole items of the level above, so a run of n points costs
// about 3 log4(n) items. The points themselves stay in the queue, which the
// index reads as level 0. Language thread only.
class ExtremesIndex {
public:
    // Each level's blocks hold 2^kFanBits blocks of the level below.
    static constexpr unsigned kFanBits = 2;
    // Levels above the points: the top level's blocks (4^10 points) hold as
    // many points as a series keeps; longer runs read them one by one.
    static constexpr unsigned kLevels = 10;

    // The point with the next absolute index has entered at the back.
    void Add(double y);
    // The points before this absolute index have left the front.
    void DropBefore(uint64_t first);
    // Forgets every point; the next one added gets this absolute index.
    void Reset(uint64_t next);

    // The extremes of the points with absolute indices first..last
    // (inclusive), all still in `points`, whose front has absolute index
    // `front`.
    Extremes Over(uint64_t first, uint64_t last, const std::deque<DPoint>& points, uint64_t front) const;
    // The span alone.
    YSpan SpanOver(uint64_t first, uint64_t last, const std::deque<DPoint>& points, uint64_t front) const;

private:
    // The spans of the blocks of one level, from the front block on, in a
    // ring that block number b reaches at b & mask.
    struct Level {
        uint64_t first = 0;   // the number of the front block
        uint64_t end = 0;     // one past the number of the back block
        uint64_t mask = 0;    // ring.size() - 1
        std::vector<YSpan> ring;

        const YSpan& operator[](uint64_t block) const { return ring[block & mask]; }
        YSpan& Back() { return ring[(end - 1) & mask]; }
        // A new, empty block at the back.
        void Push();
    };

    uint64_t next = 0;   // absolute index of the next point
    std::array<Level, kLevels> levels;
    // Absolute indices of the values that are not a number, oldest first.
    std::deque<uint64_t> noNumbers;
};
