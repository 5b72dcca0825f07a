#pragma once

#include <deque>

#include "io/IOPath.h"

// A first-in first-out byte queue without a size limit. Its positions are
// counts since the queue was opened: empty the bytes read, fill the bytes
// written.
class QueuePath : public IOPath {
public:
    QueuePath();

    // Opens the queue, clears both chains, empties it and zeroes the counts.
    bool Open();

    short _add_char(char b) override;
    size_t _add_run(const char* bytes, size_t count) override;
    short _get_char() override;
    bool _is_empty() override { return queue.empty(); }
    // Empties the queue; the counts stay.
    void _reset() override { queue.clear(); }

    unsigned long GetEmpty() override { return empty; }
    unsigned long GetFill() override { return fill; }
    unsigned long GetSize() override { return queue.size(); }
    long BytesReady() override { return static_cast<long>(queue.size()); }

private:
    unsigned long empty = 0;
    unsigned long fill = 0;
    std::deque<uint8_t> queue;
};
