/*
 * Keeps a path's bytes in a vector that grows on demand, with writes going in at fill and reads
 * coming out at empty. Store size and fill are separate: growing makes room with zero bytes but
 * leaves fill alone, so the new room is not yet readable text. Appends, copies and block sets stop
 * at kMaxStore; a refused append sets error, while a refused copy or growth returns false.
 */
#include "io/BufferPath.h"

#include <algorithm>
#include <cstring>

BufferPath::BufferPath(unsigned reserve) : ContiguousTextPath(ptBuffer) {
    Open(reserve);
}

BufferPath::BufferPath(const std::string& text) : ContiguousTextPath(ptBuffer) {
    Open(static_cast<unsigned>(std::min<size_t>(text.size(), kMaxStore)));
    store.assign(text.begin(), text.end());
    fill = store.size();
    empty = 0;
}

bool BufferPath::Open(unsigned reserve) {
    store.clear();
    if (reserve != 0)
        store.reserve(std::min<unsigned long>(reserve, kMaxStore));
    fill = 0;
    empty = 0;
    convertIn.Define("");
    convertOut.Define("");
    open = true;
    return true;
}

bool BufferPath::_growTo(unsigned long length) {
    if (length <= store.size())
        return true;
    if (length > kMaxStore)
        return false;
    store.resize(length, '\0');
    return true;
}

short BufferPath::_add_char(char b) {
    // At the end of the store the byte is appended; when fill stands lower, the code below
    // overwrites instead. With size 10 and fill 3, the byte replaces store[3] and the size stays
    // 10.
    if (fill == store.size() && fill < kMaxStore) {
        store.push_back(b);
        ++fill;
        return static_cast<uint8_t>(b);
    }
    if (fill >= store.size()) {
        if (!_growTo(fill + 1)) {
            error = peWriteRefused;
            return -1;
        }
    }
    store[fill++] = b;
    return static_cast<uint8_t>(b);
}

size_t BufferPath::_add_run(const char* text, size_t count) {
    // Only the part that fits is taken: with 2 bytes left below the limit and a count of 5, taken
    // is 2 and the error is set.
    const size_t taken = fill < kMaxStore ? std::min<size_t>(count, kMaxStore - fill) : 0;
    if (taken > 0) {
        if (!_growTo(fill + taken))
            return IOPath::_add_run(text, count);
        std::memcpy(store.data() + fill, text, taken);
        fill += taken;
    }
    if (taken < count)
        error = peWriteRefused;
    return taken;
}

short BufferPath::_get_char() {
    // _reset empties the store without touching fill, so fill alone would not prove that the byte
    // exists.
    if (empty < fill && empty < store.size())
        return static_cast<uint8_t>(store[empty++]);
    error = peNothingToRead;
    return -1;
}

char* BufferPath::DataAt(unsigned long index) {
    return index < store.size() ? &store[index] : nullptr;
}

void BufferPath::SetDataAt(unsigned long index, char b) {
    if (index < store.size())
        store[index] = b;
}

const char* BufferPath::DataAsCStr(unsigned long index) {
    if (index >= fill || !_growTo(fill + 1))
        return "";
    // Whatever byte stood at fill is overwritten; fill itself stays, so the next append replaces
    // the terminator.
    store[fill] = '\0';
    return &store[index];
}

bool BufferPath::Grow(unsigned long count) {
    if (count > kMaxStore || store.size() > kMaxStore - count)
        return false;
    return _growTo(store.size() + count);
}

bool BufferPath::Copy(unsigned long to, unsigned long from, unsigned long count) {
    unsigned long size = store.size();
    if (from > size || count > size - from)
        return false;
    // The source bytes are those that stood at from before any growth.
    std::vector<char> source(store.begin() + static_cast<long>(from),
                             store.begin() + static_cast<long>(from + count));
    return Copy(to, source.data(), count);
}

bool BufferPath::Copy(unsigned long to, const char* bytes, unsigned long count) {
    // Growth may move the store, so bytes must not point into it unless the room is already there;
    // the overload above passes a separate copy for this reason.
    if (to > kMaxStore || count > kMaxStore - to || !_growTo(to + count))
        return false;
    if (count != 0 && bytes)
        std::memmove(store.data() + to, bytes, count);
    return true;
}

void BufferPath::Set(unsigned long start, char b, unsigned long count) {
    if (start > kMaxStore || count > kMaxStore - start || !_growTo(start + count))
        return;
    std::fill_n(store.begin() + static_cast<long>(start), count, b);
}
