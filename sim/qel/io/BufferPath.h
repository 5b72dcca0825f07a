#pragma once

#include <string>
#include <vector>

#include "io/ContiguousTextPath.h"

// A growable byte store owned by the path: the string builder of the whole
// system and the in-memory source or target of every path operation. A
// buffer never refuses a byte (short of its size limit).
class BufferPath : public ContiguousTextPath {
public:
    // The largest store a buffer grows to; a request beyond it is refused
    // instead of exhausting the host's memory.
    static constexpr unsigned long kMaxStore = 256ul * 1024 * 1024;

    explicit BufferPath(unsigned reserve = 0);
    explicit BufferPath(const std::string& text);

    // Empties the store, reserves room (a hint only), clears both chains and
    // opens the path. Always succeeds.
    bool Open(unsigned reserve);

    short _add_char(char b) override;
    size_t _add_run(const char* bytes, size_t count) override;
    short _get_char() override;
    void _reset() override { store.clear(); }

    unsigned long GetSize() override { return store.size(); }

    char* DataAt(unsigned long index) override;
    void SetDataAt(unsigned long index, char b) override;
    using ContiguousTextPath::DataAsCStr;
    // The text from index, terminated in place at the fill (which may add one
    // byte to the store); an empty text when index is not below the fill.
    const char* DataAsCStr(unsigned long index) override;
    const char* DataAsCStr() override { return DataAsCStr(empty); }
    bool Grow(unsigned long count) override;
    bool Copy(unsigned long to, unsigned long from, unsigned long count) override;
    bool Copy(unsigned long to, const char* bytes, unsigned long count) override;
    void Set(unsigned long start, char b, unsigned long count) override;

    char* _dataStart() override { return store.empty() ? nullptr : store.data(); }

private:
    bool _growTo(unsigned long length);

    std::vector<char> store;
};
