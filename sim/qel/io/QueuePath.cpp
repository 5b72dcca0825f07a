/*
 * Feeds bytes in at the back of a deque and takes them from the front, with two running counts
 * serving as its positions.
 */
#include "io/QueuePath.h"

QueuePath::QueuePath() : IOPath(ptQueue, true) {
    Open();
}

bool QueuePath::Open() {
    open = true;
    convertIn.Define("");
    convertOut.Define("");
    queue.clear();
    empty = 0;
    fill = 0;
    return true;
}

short QueuePath::_add_char(char b) {
    queue.push_back(static_cast<uint8_t>(b));
    ++fill;
    return static_cast<uint8_t>(b);
}

size_t QueuePath::_add_run(const char* bytes, size_t count) {
    queue.insert(queue.end(), bytes, bytes + count);
    fill += count;
    return count;
}

short QueuePath::_get_char() {
    if (queue.empty()) {
        // An empty queue is reported as -1, which no byte can equal, since bytes come back as 0 to
        // 255.
        error = peNothingToRead;
        return -1;
    }
    uint8_t b = queue.front();
    queue.pop_front();
    ++empty;
    return b;
}
