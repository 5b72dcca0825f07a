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
// index reads as level 0.
//
// The points also fall into aligned stretches of 256. For every point the
// index knows where in its stretch the lowest and the highest y lie from
// the stretch's start up to the point (its head), and from the point to the
// stretch's end (its tail, once the stretch is complete). A run that ends in
// a later stretch than it starts is read as the tail of its first point, the
// whole stretches between and the head of its last point: a few reads,
// however long the run. Language thread only.
class ExtremesIndex {
public:
    // Each level's blocks hold 2^kFanBits blocks of the level below.
    static constexpr unsigned kFanBits = 2;
    // Levels above the points: the top level's blocks (4^10 points) hold as
    // many points as a series keeps; longer runs read them one by one.
    static constexpr unsigned kLevels = 10;
    // A stretch holds 2^kStretchBits points, so that a place in it fits a
    // byte.
    static constexpr unsigned kStretchBits = 8;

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
    static constexpr uint64_t kStretch = uint64_t(1) << kStretchBits;

    // Where in a point's stretch the extremes of its head and of its tail
    // lie; a place whose y is not a number says that the part holds no
    // number at all.
    struct Places {
        uint8_t headLo = 0;
        uint8_t headHi = 0;
        uint8_t tailLo = 0;
        uint8_t tailHi = 0;
    };

    // The span of the points first..last read through the levels.
    YSpan LevelSpan(uint64_t first, uint64_t last, const std::deque<DPoint>& points, uint64_t front) const;
    // The span of the points of the stretch starting at `start` whose
    // lowest and highest y lie at the places lo and hi.
    static YSpan PlacedSpan(uint64_t start, uint8_t lo, uint8_t hi, const std::deque<DPoint>& points,
                            uint64_t front);
    // Room in the ring of places for one more point.
    void MakeRoomForPlaces();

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

    uint64_t next = 0;       // absolute index of the next point
    uint64_t keptFrom = 0;   // absolute index of the oldest point still kept
    std::array<Level, kLevels> levels;
    // The places of the points from keptFrom on, in a ring that absolute
    // index i reaches at i & placesMask.
    std::vector<Places> places;
    uint64_t placesMask = 0;
    // The stretch being filled: the y of its points by place, the absolute
    // index of its first point (later than the stretch's start when the
    // queue began within it), and the places of its head's extremes.
    std::array<double, kStretch> open{};
    uint64_t openFrom = 0;
    uint8_t headLo = 0;
    uint8_t headHi = 0;
    // Absolute indices of the values that are not a number, oldest first.
    std::deque<uint64_t> noNumbers;
};
