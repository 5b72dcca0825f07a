/*
 * Moves one value between the operand stack and a path as raw bytes. The two keyword entries hand
 * binary_io a transfer function; it takes the path and then the item off the stack, and the byte
 * count it returns is pushed. PrintItem and EnterItem walk the value the same way, calling
 * themselves for pointer arrays, so data reads back correctly only into items of the same shape
 * and order as those written.
 */
#include "program/BinaryRecords.h"

#include <algorithm>
#include <cstdint>

#include "io/PathAccess.h"
#include "values/QelArray.h"
#include "values/QelPtrArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// Pointer arrays may hold one another, or themselves: a record nested deeper
// than this is "Too much recursion".
constexpr int kMaxRecordNesting = 100;

// The count field holds 16 bits: a longer array writes its first 65535
// elements, and the count says so.
constexpr uint32_t kMaxRecordCount = 0xFFFF;

QelPtrArray* RecordPtrArray(const QelPtr& value)
{
    return value.type == qtPtrArray ? static_cast<QelPtrArray*>(IsArray(value)) : nullptr;
}

// Returns the bytes written, or -1 as soon as an array's count, data or nested item fails; what
// went out before that stays written. A scalar handle without storage matches no case and gives 0.
long PrintItem(IOPath* path, QelPtr item, int depth)
{
    if (depth > kMaxRecordNesting)
        QELfatal_error(qeTooMuchRecursion);
    item.Resolve();
    if (const size_t size = ScalarByteSize(item.type); size && item.ptr)
        return PathBinWrite(path, static_cast<const char*>(item.ptr), static_cast<long>(size));
    if (IsNumericArrayType(item.type)) {
        QelArray* array = IsArray(item);
        const uint32_t ready = std::min(array->Ready(), kMaxRecordCount);
        const uint16_t count = static_cast<uint16_t>(ready);
        if (PathBinWrite(path, reinterpret_cast<const char*>(&count), sizeof count) != sizeof count)
            return -1;
        // Three ready DOUBLEs make 24 bytes, so the result is 2 + 24 = 26; an empty array writes
        // its count alone.
        const long bytes = static_cast<long>(ready) * array->ElementSize();
        if (bytes == 0)
            return sizeof count;
        if (PathBinWrite(path, static_cast<const char*>(array->TheData(0)), bytes) != bytes)
            return -1;
        return sizeof count + bytes;
    }
    if (QelPtrArray* pointers = RecordPtrArray(item)) {
        long total = 0;
        for (uint32_t i = 0; i < pointers->Ready(); ++i) {
            const long n = PrintItem(path, pointers->Stored(i), depth + 1);
            if (n == -1)
                return -1;
            total += n;
        }
        return total;
    }
    return 0;
}

long EnterItem(IOPath* path, QelPtr item, int depth)
{
    if (depth > kMaxRecordNesting)
        QELfatal_error(qeTooMuchRecursion);
    item.Resolve();
    if (const size_t size = ScalarByteSize(item.type); size && item.ptr)
        return PathBinRead(path, static_cast<char*>(item.ptr), static_cast<long>(size));
    if (IsNumericArrayType(item.type)) {
        QelArray* array = IsArray(item);
        uint16_t count = 0;
        if (PathBinRead(path, reinterpret_cast<char*>(&count), sizeof count) != sizeof count)
            return -1;
        // Emptied only once the count has arrived: a failed count leaves the array as it was,
        // while failed data leaves it with no ready elements.
        array->SetReady(0);
        const uint16_t width = array->ElementSize();
        uint32_t taken = count;
        long surplus = 0;
        if (taken > array->Size()) {
            // The rest of a record longer than the array is skipped, so the
            // items after it stay aligned.
            surplus = static_cast<long>(taken - array->Size()) * width;
            taken = array->Size();
        }
        const long bytes = static_cast<long>(taken) * width;
        if (bytes > 0 && PathBinRead(path, static_cast<char*>(array->TheData(0)), bytes) != bytes)
            return -1;
        // Must follow the read, since the skip starts at the current position. With a count of 10
        // and room for 4 DOUBLEs, 32 bytes are read and 48 skipped; the result is 34, without the
        // skipped bytes.
        if (surplus > 0)
            PathSetEmpty(path, surplus, srCurrent, false);
        array->SetReady(taken);
        return sizeof count + bytes;
    }
    if (QelPtrArray* pointers = RecordPtrArray(item)) {
        long total = 0;
        // The record holds no count for a pointer array, so the array's own ready elements decide
        // how much is read.
        for (uint32_t i = 0; i < pointers->Ready(); ++i) {
            const long n = EnterItem(path, pointers->Stored(i), depth + 1);
            if (n == -1)
                return -1;
            total += n;
        }
        return total;
    }
    return 0;
}

}  // namespace

long bin_print(IOPath* path, const QelPtr& item)
{
    return PrintItem(path, item, 0);
}

long bin_enter(IOPath* path, const QelPtr& item)
{
    return EnterItem(path, item, 0);
}

// The path lies on top of the item, so it has to come off first.
long binary_io(Stack& stack, BinaryTransfer transfer)
{
    IOPath* path = stack.PopPathFatal();
    // A stack number stays where it is and is transferred in place, as a
    // LONG or DOUBLE.
    const QelPtr item = stack.Numeric() ? stack.NextNonPtrItem(true) : stack.PopAndResolve();
    return transfer(path, item);
}

void BinaryPrint(Stack& stack)
{
    stack.Push(binary_io(stack, bin_print));
}

void BinaryEnter(Stack& stack)
{
    stack.Push(binary_io(stack, bin_enter));
}
