/*
 * Implements the operand stack's checked reads, typed pops, growth and stack words. Object pops go
 * through NextNonPtrItem, which follows pointers to the value itself; a conditional pop then
 * removes the top only if its type matches. Number reads go through TopNumber, which raises the
 * fatal errors for an empty stack or a wrong type. Values are read before the item is popped, so
 * an error leaves the stack as it was. Handles of stack numbers point into the stack's own storage
 * and last only until that slot is reused or the storage moves.
 */
#include "values/Stack.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "values/JStrings.h"
#include "values/NumberConversion.h"
#include "values/OwnedObject.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/ValueKinds.h"

// Clamps before narrowing: 40000 items give 32767, where a plain cast would give a negative count.
int16_t Stack::Ready() const
{
    const size_t n = items_.size();
    return n > static_cast<size_t>(std::numeric_limits<int16_t>::max()) ? std::numeric_limits<int16_t>::max()
                                                                         : static_cast<int16_t>(n);
}

const StackItem& Stack::TopNumber() const
{
    if (items_.empty())
        QELfatal_error(qeStackEmpty);
    const StackItem& top = items_.back();
    if (!IsStackNumberType(top.type))
        QELfatal_error(qeStackItemNotNumeric);
    return top;
}

double Stack::DoubleValue() const
{
    const StackItem& top = TopNumber();
    return top.type == qtStkLong ? static_cast<double>(top.l) : top.d;
}

long Stack::LongValue() const
{
    const StackItem& top = TopNumber();
    return top.type == qtStkLong ? top.l : TruncToLong(top.d);
}

void* Stack::GetAddress(bool strict) const
{
    if (items_.empty())
        return nullptr;
    const StackItem& top = items_.back();
    if (IsStackNumberType(top.type)) {
        // Strict callers need a real variable's address, so a bare number is refused.
        if (strict)
            QELfatal_error(qeAddressRequiredOnStack);
        // The payload is the number itself; its address is the item's.
        return const_cast<long*>(&top.l);
    }
    return top.p;
}

// With typed false a stack number keeps its stack type, so callers can tell it from a variable.
QelPtr Stack::NextNonPtrItem(bool typed) const
{
    if (items_.empty())
        return QelPtr();
    const StackItem& top = items_.back();
    // A stack number is its own storage: no pointer to follow, nothing freed.
    if (top.type == qtStkLong)
        return QelPtr(typed ? qtLong : qtStkLong, const_cast<long*>(&top.l));
    if (top.type == qtStkDouble)
        return QelPtr(typed ? qtDouble : qtStkDouble, const_cast<long*>(&top.l));
    // Resolving works on a copy, so the item on the stack still holds the original pointer.
    QelPtr handle = HandleOf(top);
    handle.Resolve();
    return handle;
}

void Stack::Show(JStrings& lines, std::size_t most) const
{
    lines.Clear();
    char buffer[256];
    int index = 0;
    // The index also advances for STRUCT lines, which print no number: a STRUCT at index 1 leaves
    // the next line numbered 2.
    for (auto it = items_.rbegin(); it != items_.rend() && static_cast<std::size_t>(index) < most; ++it, ++index) {
        const StackItem& item = *it;
        const QelPtr handle = HandleOf(item);
        std::string line;
        if (item.type == qtUserStruct || item.type == qtStructArray) {
            // The definition's name is read from the value itself, so a
            // STRUCT that is gone (a call's local left on the stack) names none.
            const ValueKind& kind = ValueKindOf(item.type);
            // Liveness is checked before structName runs, because that call reads the value's
            // storage.
            const bool here = item.p && IsLiveHandle(handle);
            const std::string name = kind.structName && here ? kind.structName(handle) : std::string();
            std::snprintf(buffer, sizeof buffer, item.type == qtUserStruct ? "(STRUCT %s) <%p>" : "(STRUCT[*] %s) <%p>",
                          name.c_str(), item.p);
            lines.Add(buffer);
            continue;
        }
        std::snprintf(buffer, sizeof buffer, "%d: (%s) ", index, handle.TypeName());
        line = buffer;
        switch (item.type) {
        case qtStkLong:
            std::snprintf(buffer, sizeof buffer, "< %ld >", item.l);
            break;
        case qtStkDouble:
            std::snprintf(buffer, sizeof buffer, "< %lf >", item.d);
            break;
        case qtPtr: {
            // An element of a pointer array that is gone shows as holding nothing.
            const bool here = InPlace(item.p, item.owner);
            const QelPtr held = here ? *static_cast<const QelPtr*>(item.p) : QelPtr();
            std::snprintf(buffer, sizeof buffer, "< %p > -> (%s) < %p >", item.p, held.TypeName(), held.ptr);
            break;
        }
        default:
            std::snprintf(buffer, sizeof buffer, "< %p >", item.p);
            break;
        }
        line += buffer;
        lines.Add(line);
    }
}

// PopDouble handles both number types inline and comes here for the rest, so DoubleValue normally
// raises the error.
double Stack::PopDoubleChecked()
{
    const double v = DoubleValue();
    Pop();
    return v;
}

// Unlike the double form, this path has ordinary work: a StkDouble on top lands here and is
// truncated, so -2.9 gives -2.
long Stack::PopLongIntChecked()
{
    const long v = LongValue();
    Pop();
    return v;
}

int16_t Stack::PopShortInt()
{
    return LowShort(PopLongInt());
}

// The type is compared after pointers are followed. A stack integer matches qtStkLong, not qtLong.
QelPtr Stack::PopHandleIF(QelType type)
{
    if (items_.empty())
        return QelPtr();
    const QelPtr top = NextNonPtrItem(false);
    if (top.type != type)
        return QelPtr();
    Pop();
    return top;
}

// The handle is filled in even when null is returned; it then describes the resolved top, which is
// still on the stack.
QelArray* Stack::PopIFArray(QelPtr& handle)
{
    handle = NextNonPtrItem(false);
    QelArray* array = IsArray(handle);
    if (array)
        Pop();
    return array;
}

QelArray* Stack::PopIFNumericArray(QelPtr& handle)
{
    handle = NextNonPtrItem(false);
    // Pointer arrays are turned away before the array test, so they stay on the stack.
    if (handle.type == qtPtrArray)
        return nullptr;
    QelArray* array = IsArray(handle);
    if (array)
        Pop();
    return array;
}

QelPtr Stack::PopAndResolve()
{
    if (items_.empty())
        return QelPtr();
    // For a stack number this handle points at the slot popped next, so it must be read before
    // another push overwrites it.
    const QelPtr top = NextNonPtrItem(false);
    Pop();
    return top;
}

// Pointers are not followed here: the caller gets the item's handle as it lies on the stack.
bool Stack::PopAddress(QelPtr& handle)
{
    if (items_.empty()) {
        handle = QelPtr();
        return false;
    }
    const StackItem& top = items_.back();
    if (IsStackNumberType(top.type)) {
        // Only the type is set for a number; the handle's other fields keep what the caller had,
        // and the number stays on the stack.
        handle.type = top.type;
        return false;
    }
    handle = HandleOf(top);
    Pop();
    return true;
}

// Codes are appended to what the vector already holds, and the result counts just the new ones.
uint32_t Stack::PopKeyCodes(std::vector<int16_t>& codes, bool required)
{
    QelPtr handle;
    QelArray* array = PopIFNumericArray(handle);
    if (!array) {
        if (required)
            QELfatal_error(qeNumericArrayRequired);
        return 0;
    }
    const uint32_t ready = array->Ready();
    for (uint32_t i = 0; i < ready; ++i)
        codes.push_back(LowShort(array->GetLong(i)));
    return ready;
}

bool Stack::Pop_MakeDoubleVector(std::vector<double>& values)
{
    QelPtr handle;
    QelArray* array = PopIFNumericArray(handle);
    if (!array)
        return false;
    // Clearing waits until an array is found, so a failed call leaves the caller's values alone.
    values.clear();
    // Every ready element is read, with a full 32-bit index.
    const uint32_t ready = array->Ready();
    values.reserve(ready);
    for (uint32_t i = 0; i < ready; ++i)
        values.push_back(array->GetDouble(i));
    return true;
}

void Stack::Grow()
{
    // An empty stack starts at 64 items, 1024 bytes at 16 each; after that the capacity doubles to
    // 128, 256 and so on.
    const size_t capacity = std::max<size_t>(64, items_.capacity() * 2);
    // The charge is for the whole new capacity, not the increase, and is made before any storage
    // is allocated.
    if (!charge_.TrySet(uint64_t(capacity) * sizeof(StackItem))) {
        // The program ends here. Its items go first: the error report lists
        // the stack line by line, and the values they point at are owned
        // elsewhere.
        items_.Release();
        charge_.Set(0);
        QELfatal_error(qeOutOfMemory);
    }
    items_.reserve(capacity);
}

void Stack::Drop(long n)
{
    if (n <= 0)
        return;
    // Dropping 5 from a stack of 3 empties it rather than running below the bottom.
    const size_t count = std::min(items_.size(), static_cast<size_t>(n));
    items_.Shorten(items_.size() - count);
}

void Stack::Dup()
{
    if (items_.empty())
        return;
    // Growing comes first because it moves the items; a reference to the top taken earlier would
    // dangle.
    GrowWhenFull();
    const StackItem top = items_.back();
    items_.Put(top);
}

void Stack::Swap(long k)
{
    // The partner lies k places below the top, so k must be less than the item count; 1 swaps the
    // top two and other values out of range do nothing.
    if (k <= 0 || items_.size() <= static_cast<size_t>(k))
        return;
    const size_t top = items_.size() - 1;
    std::swap(items_[top], items_[top - static_cast<size_t>(k)]);
}

// Tests the top without following pointers, so a pointer to a number gives 0. The tested item
// stays beneath the pushed answer.
void Stack::IS_NUMERIC()
{
    Push(Numeric() ? 1L : 0L);
}

// Pointers are followed here, so a pointer to an array counts as one.
void Stack::IS_ARRAY()
{
    Push(IsArrayType(NextNonPtrItem(false).type) ? 1L : 0L);
}

void Stack::IS_SpecificType(QelType type)
{
    Push(NextNonPtrItem(false).type == type ? 1L : 0L);
}

bool Stack::IF()
{
    if (items_.empty())
        QELfatal_error(qeStackEmpty);
    const StackItem& item = items_.back();
    // True is the default: a value whose kind has no truth test, or whose address is null, counts
    // as true unless a case below decides otherwise.
    bool truth = true;
    if (item.type == qtStkLong) {
        truth = item.l != 0;
    } else if (item.type == qtStkDouble) {
        truth = item.d != 0.0;   // a NaN is true
    } else {
        const QelPtr top = NextNonPtrItem(false);
        if (top.type == qtIOPath) {
            // A path is true while it is open; a null one is false.
            const ValueKind& kind = ValueKindOf(top.type);
            truth = top.ptr && kind.truth && kind.truth(top);
        } else if (IsOwnedObjectType(top.type)) {
            // The object may be gone: its address is looked up, not read.
            truth = OwnedObject::IsAlive(top.ptr);
        } else if (const ValueKind& kind = ValueKindOf(top.type); kind.truth && top.ptr) {
            truth = kind.truth(top);
        }
    }
    Pop();
    return truth;
}
