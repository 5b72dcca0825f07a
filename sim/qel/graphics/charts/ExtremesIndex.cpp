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

void ExtremesIndex::Add(double y)
{
    constexpr uint64_t fan = uint64_t(1) << kFanBits;
    if (std::isnan(y))
        noNumbers.push_back(next);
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

YSpan ExtremesIndex::SpanOver(uint64_t first, uint64_t last, const std::deque<DPoint>& points, uint64_t front) const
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
