#pragma once

#include "io/ContiguousTextPath.h"

class QelCharArray;

// A path over a language char array, so that a program's text can be printed
// into, entered from, searched and parsed like a file. The array's ready
// count and the path's fill stay equal. The path never frees the array: the
// program that owns the array closes or drops the path first.
class CArrayPath final : public ContiguousTextPath {
public:
    CArrayPath();
    explicit CArrayPath(QelCharArray* array);
    explicit CArrayPath(Unlisted tag);
    CArrayPath(QelCharArray* array, Unlisted tag);

    // Binds the path to a char array (again); a null array leaves it closed
    // and unbound. The result is the open flag.
    bool Open(QelCharArray* array);
    // Closed, unbound, both positions 0; the array is untouched.
    void Close() override;

    short _add_char(char b) override;
    size_t _add_run(const char* bytes, size_t count) override;
    short _get_char() override;
    void _SetFill(long offset, SeekRef ref) override;

    // The array's current capacity; 0 while unbound.
    unsigned long GetSize() override;

    char* DataAt(unsigned long index) override;
    void SetDataAt(unsigned long index, char b) override;
    using ContiguousTextPath::DataAsCStr;
    const char* DataAsCStr(unsigned long index) override;
    const char* DataAsCStr() override { return DataAsCStr(empty); }
    bool Grow(unsigned long count) override;
    void Set(unsigned long start, char b, unsigned long count) override;

    char* _dataStart() override;

    QelCharArray* Array() const { return array; }

private:
    // The bound array's storage from index on, or null when index is not
    // below its capacity.
    char* _storageAt(unsigned long index);

    QelCharArray* array = nullptr;
    unsigned long capacity = 0;
};
