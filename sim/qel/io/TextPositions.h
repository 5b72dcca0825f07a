#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Where a path's read position stood after each character read from it,
// kept as the few places where it does not simply move on by one byte per
// character (a read-side chain that drops, adds or holds characters).
class TextPositions {
public:
    // Nothing read yet, the path standing at position.
    void Start(uint64_t position)
    {
        count_ = 0;
        last_ = position;
        notes_.assign(1, {0, position});
    }
    // One more character read, the path standing at `after` then.
    void Read(uint64_t after)
    {
        ++count_;
        if (after != last_ + 1)
            notes_.emplace_back(count_, after);
        last_ = after;
    }
    // n more characters read from the bytes at from onwards, one for each.
    void ReadRun(uint64_t from, uint64_t n)
    {
        if (n == 0)
            return;
        Read(from + 1);
        count_ += n - 1;
        last_ = from + n;
    }
    // n more characters read, the i-th of them when the path stood at
    // from + ends[i].
    void ReadEach(uint64_t from, const uint32_t* ends, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            const uint64_t after = from + ends[i];
            if (after != last_ + 1)
                notes_.emplace_back(count_ + i + 1, after);
            last_ = after;
        }
        count_ += n;
    }
    uint64_t Count() const { return count_; }
    // Where the path stood once `read` characters had been read.
    uint64_t After(uint64_t read) const;

private:
    uint64_t count_ = 0;
    uint64_t last_ = 0;
    // (characters read, position): from each note on the position grows by
    // one per character, up to the next note.
    std::vector<std::pair<uint64_t, uint64_t>> notes_{{0, 0}};
};
