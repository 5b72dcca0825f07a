#pragma once

#include <cstdint>

#include "values/ComplexObject.h"

// The common base of the language's arrays (char, int, long, float, double,
// pointer and STRUCT arrays). Every array has a size (the elements its
// storage holds) and a ready count (the valid elements, counted from index
// 0), and can be locked against growing and shrinking.
//
// This declares the operations that the value handle and the operand stack
// use; the array classes implement them (and add the rest of the array
// family's operations).
class QelArray : public ComplexObject {
public:
    QelArray() = default;
    QelArray(const QelArray&) = default;
    QelArray& operator=(const QelArray&) = default;
    ~QelArray() override = default;

    // The type code of one element.
    virtual QelType ElementType() const = 0;

    virtual uint32_t Ready() const { return ready_; }
    virtual uint32_t Size() const { return size_; }
    virtual uint16_t ElementSize() const { return elementSize_; }
    virtual bool Locked() const { return locked_; }

    // Sets the ready count; beyond the size the array grows first (a locked
    // one stops at its size).
    virtual void SetReady(uint32_t count) = 0;

    // Element i converted; 0 at or beyond the size.
    virtual double GetDouble(uint32_t index) const = 0;
    virtual long GetLong(uint32_t index) const = 0;
    // A handle of the element type to element i; beyond the size, the
    // array's fake element.
    virtual QelPtr GetPtr(uint32_t index) = 0;

    // Appends one converted element: 0 when taken, -1 when refused (a full,
    // locked array).
    virtual int16_t AppendLong(long value) = 0;
    virtual int16_t AppendDouble(double value) = 0;

    // Address of element i in the storage.
    virtual void* TheData(uint32_t index) = 0;

    // True when both arrays hold the same element type, the same ready
    // count and the same bytes in their ready elements.
    virtual bool Compare(const QelArray& other) const = 0;

    // Overwrites the ready part with the value (the ready count and the
    // size stay); gives the number of elements set.
    virtual uint32_t SetAll(double value) = 0;
    virtual uint32_t SetAll(long value) = 0;

protected:
    uint32_t ready_ = 0;
    uint32_t size_ = 0;
    bool locked_ = false;
    uint16_t elementSize_ = 0;
};

// The array object of a handle of an array type (9 to 14, 29); null otherwise.
inline QelArray* IsArray(const QelPtr& value)
{
    return IsArrayType(value.type) && value.ptr ? static_cast<QelArray*>(static_cast<ComplexObject*>(value.ptr))
                                                : nullptr;
}

inline uint32_t ArrGetReady(const QelArray* array) { return array->Ready(); }
inline uint32_t ArrGetSize(const QelArray* array) { return array->Size(); }
// Start of the raw storage.
inline void* ArrData(QelArray* array) { return array->TheData(0); }
// Element i as a long; the 16-bit index is widened with its sign, so a
// negative index reads as a very large one and gives 0.
inline long ArrGetLong(const QelArray* array, int16_t index)
{
    return array->GetLong(static_cast<uint32_t>(static_cast<int32_t>(index)));
}
