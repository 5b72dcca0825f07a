/*
 * Turns a character count into a path position by counting on from the last note at or before it.
 */
#include "io/TextPositions.h"

#include <algorithm>

uint64_t TextPositions::After(uint64_t read) const
{
    const auto next = std::upper_bound(notes_.begin(), notes_.end(), read,
                                       [](uint64_t n, const std::pair<uint64_t, uint64_t>& note) { return n < note.first; });
    // With notes (0, 100) and (5, 110), After(7) gives 112. The note at 0 keeps next - 1 valid.
    const auto& [noted, position] = *(next - 1);
    return position + (read - noted);
}
