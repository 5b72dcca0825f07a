/*
 * Reads and writes a language char array through the path interface without owning its storage.
 * The array decides: appends go through its own functions, and fill and capacity are then read
 * back from it, while setting the fill pushes the new value into the array's ready count. Because
 * the program can resize the array between calls, its size and storage address are fetched again
 * at use.
 */
#include "io/CArrayPath.h"

#include <algorithm>
#include <cstring>

#include "io/BufferPath.h"
#include "values/QelCharArray.h"

CArrayPath::CArrayPath() : ContiguousTextPath(ptCharArray) {}

CArrayPath::CArrayPath(QelCharArray* array) : ContiguousTextPath(ptCharArray) {
    Open(array);
}

CArrayPath::CArrayPath(Unlisted tag) : ContiguousTextPath(ptCharArray, tag) {}

CArrayPath::CArrayPath(QelCharArray* array, Unlisted tag) : ContiguousTextPath(ptCharArray, tag) {
    Open(array);
}

bool CArrayPath::Open(QelCharArray* target) {
    // Closing first drops what ungetStack still holds from the former array and leaves the path
    // unbound if target is null.
    Close();
    if (!target)
        return false;
    array = target;
    // Reading starts at the first byte, while writing continues after the bytes already counted as
    // ready.
    empty = 0;
    fill = array->Ready();
    capacity = array->Size();
    convertIn.Define("");
    convertOut.Define("");
    open = true;
    return true;
}

void CArrayPath::Close() {
    // Unlike the base, the array keeps its contents and ready count.
    ungetStack.clear();
    convertIn.Reset();
    convertOut.Reset();
    open = false;
    empty = 0;
    fill = 0;
    array = nullptr;
    capacity = 0;
}

unsigned long CArrayPath::GetSize() {
    // Read each time: the program may have resized the array meanwhile.
    capacity = array ? array->Size() : 0;
    return capacity;
}

char* CArrayPath::_storageAt(unsigned long index) {
    if (!array || index >= GetSize())
        return nullptr;
    return static_cast<char*>(array->TheData(0)) + index;
}

char* CArrayPath::_dataStart() {
    return _storageAt(0);
}

short CArrayPath::_add_char(char b) {
    if (!array)
        return -1;
    if (array->AppendLong(static_cast<signed char>(b)) != 0) {
        error = peWriteRefused;
        return -1;
    }
    fill = array->Ready();
    capacity = array->Size();
    return 0;
}

size_t CArrayPath::_add_run(const char* text, size_t count) {
    if (!array)
        return 0;
    const size_t taken = array->AppendBytes(text, count);
    if (taken > 0) {
        fill = array->Ready();
        capacity = array->Size();
    }
    if (taken < count)
        error = peWriteRefused;
    return taken;
}

short CArrayPath::_get_char() {
    // The array may have shrunk since fill was read, so its present size is tested too.
    if (empty < fill && array && empty < array->Size())
        return static_cast<unsigned char>(static_cast<const char*>(array->TheData(0))[empty++]);
    error = peNothingToRead;
    return -1;
}

void CArrayPath::_SetFill(long offset, SeekRef ref) {
    // The base clamps the position first; only the clamped value reaches the array.
    ContiguousTextPath::_SetFill(offset, ref);
    if (array)
        array->SetReady(static_cast<uint32_t>(fill));
}

char* CArrayPath::DataAt(unsigned long index) {
    return _storageAt(index);
}

void CArrayPath::SetDataAt(unsigned long index, char b) {
    if (char* byte = _storageAt(index))
        *byte = b;
}

const char* CArrayPath::DataAsCStr(unsigned long index) {
    // The terminator needs a byte of its own after the data.
    if (index >= fill || fill >= GetSize())
        return "";
    // The check above makes fill a valid index, so this pointer is not null. An array of size 10
    // with fill 10 has no spare byte and has already given the empty text.
    char* terminator = _storageAt(fill);
    *terminator = '\0';
    return _storageAt(index);
}

bool CArrayPath::Grow(unsigned long count) {
    if (!array || array->Locked())
        return false;
    unsigned long size = GetSize();
    if (count > BufferPath::kMaxStore || size + count > BufferPath::kMaxStore)
        return false;
    array->Resize(static_cast<uint32_t>(size + count));
    GetSize();
    return true;
}

void CArrayPath::Set(unsigned long start, char b, unsigned long count) {
    unsigned long size = GetSize();
    if (start >= size)
        return;
    // The array is not grown: with size 10, start 8 and count 5, two bytes are set.
    std::memset(_storageAt(start), b, std::min(count, size - start));
}
