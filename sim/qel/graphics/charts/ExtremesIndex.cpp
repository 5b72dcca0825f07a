#include "graphics/charts/ExtremesIndex.h"

#include <algorithm>
#include <cmath>

void ExtremesIndex::Level::Push()
{
    if (end - first == ring.size()) {
        // Twice the room; every block keeps its number, so it moves to the
        // slot the wider ring gives that number.
        std::vector<YSpan> wider(std::max<size_t>(4, 2 * ring.size()));
        for (uint64_t b = first; b < end; ++b)
            wider[b & (wider.size() - 1)] = (*this)[b];
        ring = std::move(wider);
        mask = ring.size() - 1;
    }
    ring[end & mask] = YSpan{};
    ++end;
}

void ExtremesIndex::MakeRoomForPlaces()
{
    if (next - keptFrom < places.size())
        return;
    // Twice the room; every kept point's places move to the slot the wider
    // ring gives its index.
    std::vector<Places> wider(std::max<size_t>(2 * kStretch, 2 * places.size()));
    for (uint64_t i = keptFrom; i < next; ++i)
        wider[i & (wider.size() - 1)] = places[i & placesMask];
    places = std::move(wider);
    placesMask = places.size() - 1;
}

void ExtremesIndex::Add(double y)
{
    constexpr uint64_t fan = uint64_t(1) << kFanBits;
    if (std::isnan(y))
        noNumbers.push_back(next);
    // The head of the new point, and the tails of its stretch's points once
    // it completes the stretch. Among equal values the newer point's place
    // is kept, as YSpan keeps them; a y that is not a number is taken only
    // while no number is.
    MakeRoomForPlaces();
    const auto at = static_cast<uint8_t>(next & (kStretch - 1));
    if (at == 0)
        openFrom = next;
    open[at] = y;
    if (next == openFrom) {
        headLo = headHi = at;
    } else {
        const double lo = open[headLo], hi = open[headHi];
        if (y <= lo || std::isnan(lo))
            headLo = at;
        if (y >= hi || std::isnan(hi))
            headHi = at;
    }
    Places& placed = places[next & placesMask];
    placed.headLo = headLo;
    placed.headHi = headHi;
    if (at == kStretch - 1) {
        uint8_t lo = at, hi = at;
        const uint64_t oldest = std::max(openFrom, keptFrom);
        for (uint64_t i = next;; --i) {
            const auto place = static_cast<uint8_t>(i & (kStretch - 1));
            const double v = open[place];
            if (v < open[lo] || (std::isnan(open[lo]) && !std::isnan(v)))
                lo = place;
            if (v > open[hi] || (std::isnan(open[hi]) && !std::isnan(v)))
                hi = place;
            places[i & placesMask].tailLo = lo;
            places[i & placesMask].tailHi = hi;
            if (i == oldest)
                break;
        }
    }
    // A block takes in its items as each is complete, so only the blocks
    // that the new point completes pass their span up. A block not yet
    // complete is never read whole.
    YSpan item;
    item.TakeNewer(y);
    uint64_t number = next;   // the item's number on the level below
    for (unsigned l = 0; l < kLevels; ++l) {
        Level& level = levels[l];
        const uint64_t block = number >> kFanBits;
        // A queue that began mid-block starts with that block.
        if (level.end == level.first)
            level.first = level.end = block;
        if (block == level.end)
            level.Push();
        level.Back().TakeNewer(item);
        if ((number & (fan - 1)) != fan - 1)
            break;
        item = level.Back();
        number = block;
    }
    ++next;
}

void ExtremesIndex::DropBefore(uint64_t first)
{
    keptFrom = std::max(keptFrom, first);
    // A block goes once none of its points is left.
    for (unsigned l = 0; l < kLevels; ++l) {
        Level& level = levels[l];
        level.first = std::min(level.end, std::max(level.first, first >> (kFanBits * (l + 1))));
    }
    while (!noNumbers.empty() && noNumbers.front() < first)
        noNumbers.pop_front();
}

void ExtremesIndex::Reset(uint64_t nextIndex)
{
    next = nextIndex;
    keptFrom = nextIndex;
    openFrom = nextIndex;
    for (Level& level : levels)
        level = Level{};
    noNumbers.clear();
}

Extremes ExtremesIndex::Over(uint64_t first, uint64_t last, const std::deque<DPoint>& points, uint64_t front) const
{
    Extremes e;
    e.span = SpanOver(first, last, points, front);
    if (!noNumbers.empty()) {
        const auto later = std::lower_bound(noNumbers.begin(), noNumbers.end(), first);
        e.noNumber = later != noNumbers.end() && *later <= last;
    }
    return e;
}

YSpan ExtremesIndex::PlacedSpan(uint64_t start, uint8_t lo, uint8_t hi, const std::deque<DPoint>& points,
                                uint64_t front)
{
    YSpan span;
    const double low = points[static_cast<size_t>(start + lo - front)].y;
    if (std::isnan(low))
        return span;
    span.lo = low;
    span.hi = points[static_cast<size_t>(start + hi - front)].y;
    return span;
}

YSpan ExtremesIndex::SpanOver(uint64_t first, uint64_t last, const std::deque<DPoint>& points, uint64_t front) const
{
    if (first >> kStretchBits == last >> kStretchBits)
        return LevelSpan(first, last, points, front);
    // The tail of the first point, the stretches between, the head of the
    // last point.
    const uint64_t firstStretch = first & ~(kStretch - 1);
    const uint64_t lastStretch = last & ~(kStretch - 1);
    const Places& tail = places[first & placesMask];
    const Places& head = places[last & placesMask];
    YSpan span = PlacedSpan(firstStretch, tail.tailLo, tail.tailHi, points, front);
    // A stretch is one block of a level, which holds its span once the
    // stretch is complete, as every stretch before the last one is.
    constexpr unsigned stretchLevel = kStretchBits / kFanBits - 1;
    static_assert((stretchLevel + 1) * kFanBits == kStretchBits, "a stretch is a block of a level");
    const uint64_t whole = ((lastStretch - firstStretch) >> kStretchBits) - 1;
    if (whole > 4) {
        span.TakeNewer(LevelSpan(firstStretch + kStretch, lastStretch - 1, points, front));
    } else {
        const Level& level = levels[stretchLevel];
        for (uint64_t b = (firstStretch >> kStretchBits) + 1; b < lastStretch >> kStretchBits; ++b)
            span.TakeNewer(level[b]);
    }
    span.TakeNewer(PlacedSpan(lastStretch, head.headLo, head.headHi, points, front));
    return span;
}

YSpan ExtremesIndex::LevelSpan(uint64_t first, uint64_t last, const std::deque<DPoint>& points, uint64_t front) const
{
    constexpr uint64_t fan = uint64_t(1) << kFanBits;
    // On each level, the items first..end - 1 not aligned to whole items of
    // the level above: the older end is taken in oldest first; the newer
    // end, read oldest first too, goes before what was taken of that end
    // already. The aligned rest is read a level up.
    YSpan older, newer;
    uint64_t end = last + 1;
    // Level 0: the points themselves, through the queue.
    {
        const uint64_t aligned = std::min(end, (first + fan - 1) & ~(fan - 1));
        auto it = points.begin() + static_cast<std::ptrdiff_t>(first - front);
        for (; first < aligned; ++it, ++first)
            older.TakeNewer(it->y);
        if (first < end) {
            const uint64_t from = std::max(first, end & ~(fan - 1));
            YSpan part;
            it = points.begin() + static_cast<std::ptrdiff_t>(from - front);
            for (uint64_t i = from; i < end; ++i, ++it)
                part.TakeNewer(it->y);
            part.TakeNewer(newer);
            newer = part;
            end = from;
        }
    }
    for (unsigned l = 0; first < end; ++l) {
        // Whole items of this level from here on.
        first >>= kFanBits;
        end >>= kFanBits;
        const YSpan* const ring = levels[l].ring.data();
        const uint64_t mask = levels[l].mask;
        const uint64_t aligned = l + 1 == kLevels ? end : std::min(end, (first + fan - 1) & ~(fan - 1));
        for (; first < aligned; ++first)
            older.TakeNewer(ring[first & mask]);
        if (first == end)
            break;
        const uint64_t from = std::max(first, end & ~(fan - 1));
        YSpan part;
        for (uint64_t b = from; b < end; ++b)
            part.TakeNewer(ring[b & mask]);
        part.TakeNewer(newer);
        newer = part;
        end = from;
    }
    older.TakeNewer(newer);
    return older;
}
