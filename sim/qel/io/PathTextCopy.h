#pragma once

#include <cstdint>

#include "io/BufferPath.h"
#include "io/TextPositions.h"
#include "values/MemoryBudget.h"

class IOPath;
class StopPoll;

// The unread text of a path taken once, through the path's read-side chain,
// into memory, with where each of its positions lies in the path: a reader
// that goes back over the text many times (the tag-text reader clipping one
// element after another) reads memory instead of the path, and can still put
// the path where reading it directly would have left it.
class PathTextCopy {
public:
    // Reads the text between the path's read position and its fill, as a
    // reader that first set the path to them (the unget stack and the chain
    // reset) gets it. False, with the path moved and nothing kept, when the
    // path does not store its bytes (only files, buffers and char arrays can
    // be set back to a position), when its read-side chain does not go on
    // after a ">" as a reset one (every range of a reader starts there), or
    // when the copy would not fit in a buffer or in the memory budget. The
    // poll is stepped for every byte.
    bool Take(IOPath& path, StopPoll& poll);

    // The copy, readable from 0 to its length.
    BufferPath& Text() { return text_; }
    uint64_t Length() const { return positions_.Count(); }
    // Where the path's read position stood once the first `read` bytes of
    // the copy had been read from it.
    uint64_t PathPositionAfter(uint64_t read) const { return positions_.After(read); }

private:
    BufferPath text_;
    TextPositions positions_;
    MemoryCharge charge_;
};
