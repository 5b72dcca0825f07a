#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "values/MemoryBudget.h"
#include "values/QelPtr.h"
#include "values/StackItem.h"
#include "values/StackItems.h"

class CArrayPath;
class IOPath;
class JStrings;
class QelArray;

// A program's operand stack: the calling convention of every keyword
// handler. Operands are pushed in the order they are written, so a handler
// pops its last operand first. The typed pops raise the fatal run-time
// errors 3, 10, 14, 32, 51, 52, 53 (and 54 from resolving pointer chains);
// the conditional pops raise nothing and leave the stack untouched when the
// top does not match, which is how optional operands are tested.
//
// The stack also carries the program's angle mode (radians or degrees) and
// math-error mode, which the math keywords read.
class Stack {
public:
    Stack() = default;
    Stack(const Stack&) = default;
    Stack& operator=(const Stack&) = default;

    // Replaces this stack's items and both modes by the other's.
    void Set(const Stack& other) { *this = other; }

    // Inspection; nothing is popped.

    // The item count, saturated to the 16-bit range.
    int16_t Ready() const;
    size_t Count() const { return items_.size(); }
    QelType NextItem() const { return items_.empty() ? qtEmpty : items_.back().type; }
    // An item's handle as it lies on the stack (pointers not followed; a
    // stack number gives a handle of its type without an address).
    static QelPtr HandleOf(const StackItem& item)
    {
        return IsStackNumberType(item.type) ? QelPtr(item.type, nullptr) : QelPtr(item.type, item.p, item.owner);
    }
    bool Numeric() const { return !items_.empty() && IsStackNumberType(items_.back().type); }
    // The top number (a StkLong converted); fatal 52 on an empty stack, fatal
    // 53 when the top is not a number.
    double DoubleValue() const;
    // The top number (a StkDouble truncated toward zero); errors as DoubleValue.
    long LongValue() const;
    // Null on an empty stack; for a stack number the address of its payload
    // (or, when strict, fatal 51); otherwise the item's pointer.
    void* GetAddress(bool strict) const;
    // The top item as a resolved handle; typed turns StkLong into Long and
    // StkDouble into Double, so the handle reads the payload as a variable.
    // An empty stack gives the empty handle.
    QelPtr NextNonPtrItem(bool typed) const;
    // True when the resolved top item is a char array or an in-memory text path.
    bool IsText() const;
    // One line per item, from the top (index 0) down, for the top `most`
    // items at most; the list is cleared first.
    void Show(JStrings& lines, std::size_t most = static_cast<std::size_t>(-1)) const;

    // Number pops.
    double PopDouble()
    {
        if (!items_.empty()) [[likely]] {
            const StackItem& top = items_.back();
            if (top.type == qtStkDouble || top.type == qtStkLong) {
                const double v = top.type == qtStkLong ? static_cast<double>(top.l) : top.d;
                items_.pop_back();
                return v;
            }
        }
        return PopDoubleChecked();
    }
    long PopLongInt()
    {
        if (!items_.empty() && items_.back().type == qtStkLong) [[likely]] {
            const long v = items_.back().l;
            items_.pop_back();
            return v;
        }
        return PopLongIntChecked();
    }
    int16_t PopShortInt();

    // Object pops; the top item is resolved first.
    void* PopIF(QelType type) { return PopHandleIF(type).ptr; }
    // The resolved top item when it is of the type (then popped), else the
    // empty handle.
    QelPtr PopHandleIF(QelType type);
    QelArray* PopIFArray(QelPtr& handle);
    QelArray* PopIFNumericArray(QelPtr& handle);
    QelPtr PopAndResolve();
    bool PopAddress(QelPtr& handle);
    std::string PopStringFatal();
    IOPath* PopPathFatal();
    IOPath* PopPathOptional(IOPath* fallback);
    IOPath* PopPathOrChar(CArrayPath& temp);
    uint32_t PopKeyCodes(std::vector<int16_t>& codes, bool required);
    bool Pop_MakeDoubleVector(std::vector<double>& values);
    // The truth of the top item, which is popped; fatal 52 on an empty stack.
    bool IF();

    // Writes text to a popped char array (its new content) or to the path
    // that PopPathOptional(fallback) gives; gives the number of bytes taken.
    long StringToPathOrChar(IOPath* fallback, const std::string& text);

    // Pushes.
    void Push(long value)
    {
        GrowWhenFull();
        StackItem& item = items_.Append();
        item.type = qtStkLong;
        item.l = value;
    }
    void Push(int value) { Push(static_cast<long>(value)); }
    void Push(short value) { Push(static_cast<long>(value)); }
    void Push(double value)
    {
        GrowWhenFull();
        StackItem& item = items_.Append();
        item.type = qtStkDouble;
        item.d = value;
    }
    void Push(const QelPtr& value)
    {
        GrowWhenFull();
        StackItem& item = items_.Append();
        item.type = value.type;
        item.owner = value.owner;
        item.p = value.ptr;
    }
    void Push(const StackItem& item)
    {
        GrowWhenFull();
        items_.Put(item);
    }
    // Push where HasRoom(1) holds (the caller asked): nothing to grow.
    void PushInRoom(const StackItem& item) { items_.Put(item); }
    // A handle of storage a handler holds for one call (kTransient).
    void Push(QelType type, void* address) { Push(QelPtr(type, address)); }
    void Push(QelType type, void* address, OwnerId owner)
    {
        GrowWhenFull();
        StackItem& item = items_.Append();
        item.type = type;
        item.owner = owner;
        item.p = address;
    }

    // The item depth places below the top (0: the top), in place, for the
    // interpreter's fast paths; the stack must hold more than depth items.
    StackItem& Peek(size_t depth) { return items_.FromTop(depth); }
    // Removes the top item; the stack must not be empty.
    void DropTop() { items_.pop_back(); }
    // Whether n more items fit without growing the stack (which may fail).
    bool HasRoom(size_t n) const { return items_.HasRoom(n); }

    // Stack words.
    void Drop(long n);
    void Dup();
    void Swap(long k);
    void Flush() { items_.clear(); }
    void IS_NUMERIC();
    void IS_ARRAY();
    void IS_SpecificType(QelType type);

    // Angle mode: true for radians (the default), false for degrees.
    bool Radians() const { return radians_; }
    void SetRadians(bool radians) { radians_ = radians; }
    // Math-error mode: when on, math keywords give 0 instead of raising errors.
    bool MathErrors() const { return mathErrors_; }
    void SetMathErrors(bool on) { mathErrors_ = on; }

private:
    // The top item, checked to be a number: fatal 52 or 53 otherwise.
    const StackItem& TopNumber() const;
    // The number pops' slow paths, with their errors.
    double PopDoubleChecked();
    long PopLongIntChecked();
    void Pop() { items_.pop_back(); }

    // Makes room for one more item; the growth is charged to the program
    // memory budget ("Out of Memory" past it).
    void GrowWhenFull()
    {
        if (items_.Full()) [[unlikely]]
            Grow();
    }
    void Grow();

    StackItems items_;
    MemoryCharge charge_;
    bool radians_ = true;
    bool mathErrors_ = false;
};
