#pragma once

#include "io/IOPath.h"

// The base of the kinds whose bytes lie in one contiguous store addressed by
// index (buffer and char array). The readable bytes run from empty up to
// fill; both positions are kept at most the size.
class ContiguousTextPath : public IOPath {
public:
    explicit ContiguousTextPath(PathType type) : IOPath(type, false) {}
    ContiguousTextPath(PathType type, Unlisted tag) : IOPath(type, false, tag) {}

    void _SetEmpty(long offset, SeekRef ref) override;
    void _SetFill(long offset, SeekRef ref) override;
    const char* _storedRun(unsigned long& count) override;
    void _passStored(unsigned long count) override { empty += count; }

    unsigned long GetEmpty() override { return empty; }
    unsigned long GetFill() override { return fill; }
    long BytesReady() override { return static_cast<long>(fill - empty); }
    bool IsText() override { return true; }

    using IOPath::MakeString;
    // A copy of the stored bytes from start, bounded by the size (not the
    // fill): it may include bytes past the valid data.
    std::string MakeString(unsigned long start, unsigned long count) override;
    // The unread data; nothing when the fill stands at or before the read
    // position.
    std::string MakeString() override { return fill > empty ? MakeString(empty, fill - empty) : std::string(); }
    bool Copy(unsigned long to, unsigned long from, unsigned long count) override;
    bool Copy(unsigned long to, const char* bytes, unsigned long count) override;

    // The address of the first stored byte (null for an empty store).
    virtual char* _dataStart() = 0;

protected:
    // A new position from a reference; anything past the size is clamped to
    // it with error 3. Positions are unsigned: a move before the start wraps
    // and is clamped the same way.
    unsigned long _clampedPosition(unsigned long base, long offset);

    unsigned long fill = 0;
    unsigned long empty = 0;
};
