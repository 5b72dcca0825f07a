/*
 * Does position handling, string extraction and block copying for paths whose bytes lie in one
 * block. The work rests on two virtual calls, GetSize and _dataStart, which are made afresh each
 * time because a store may change size or move. Copies here stay within the present size and leave
 * both positions alone; a kind that can grow overrides them.
 */
#include "io/ContiguousTextPath.h"

#include <algorithm>
#include <cstring>

unsigned long ContiguousTextPath::_clampedPosition(unsigned long base, long offset) {
    // With size 100, base 5 and offset -8, the sum wraps to a huge value and so becomes 100, not
    // 0.
    unsigned long position = base + static_cast<unsigned long>(offset);
    unsigned long size = GetSize();
    if (position > size) {
        position = size;
        error = peBadPosition;
    }
    return position;
}

void ContiguousTextPath::_SetEmpty(long offset, SeekRef ref) {
    switch (ref) {
    case srStart:
        empty = _clampedPosition(0, offset);
        break;
    case srCurrent:
        empty = _clampedPosition(empty, offset);
        break;
    case srEnd:
        // The end meant here is the fill, not the size of the store.
        empty = _clampedPosition(fill, offset);
        break;
    default:
        // No such reference: the position stays.
        error = peBadPosition;
        break;
    }
}

void ContiguousTextPath::_SetFill(long offset, SeekRef ref) {
    switch (ref) {
    case srStart:
        fill = _clampedPosition(0, offset);
        break;
    case srCurrent:
    case srEnd:
        // The fill is the end: both count from it.
        fill = _clampedPosition(fill, offset);
        break;
    default:
        error = peBadPosition;
        break;
    }
}

const char* ContiguousTextPath::_storedRun(unsigned long& count) {
    // What _get_char would give: up to the fill, never past the store.
    const unsigned long end = std::min(fill, GetSize());
    // When no unread byte remains, the result is null with a count of 0.
    const char* data = end > empty ? _dataStart() : nullptr;
    count = data ? end - empty : 0;
    return data ? data + empty : nullptr;
}

std::string ContiguousTextPath::MakeString(unsigned long start, unsigned long count) {
    unsigned long size = GetSize();
    if (start > size)
        return {};
    if (count > size - start)
        count = size - start;
    const char* data = _dataStart();
    if (!data || count == 0)
        return {};
    return std::string(data + start, count);
}

bool ContiguousTextPath::Copy(unsigned long to, unsigned long from, unsigned long count) {
    unsigned long size = GetSize();
    if (from > size || count > size - from)
        return false;
    const char* data = _dataStart();
    return Copy(to, data ? data + from : nullptr, count);
}

bool ContiguousTextPath::Copy(unsigned long to, const char* bytes, unsigned long count) {
    unsigned long size = GetSize();
    if (to > size || count > size - to)
        return false;
    char* data = _dataStart();
    // Source and target may overlap when the call comes from the overload above, which memcpy
    // would not allow.
    if (count != 0 && data && bytes)
        std::memmove(data + to, bytes, count);
    return true;
}
