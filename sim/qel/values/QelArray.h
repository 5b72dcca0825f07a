#pragma once

#include <cstddef>
#include <cstdint>

#include <string>

#include "values/ComplexObject.h"
#include "values/MemoryBudget.h"
#include "values/MovedStorage.h"
#include "values/Owners.h"

class XMLNode;

// The identity an array's element handles carry (values/Owners.h), its
// place the elements where they lie now: listed when the first element
// handle is given, retired with the array. A copy of an array has none yet.
class ElementsIdentity {
public:
    ElementsIdentity() = default;
    ElementsIdentity(const ElementsIdentity&) {}
    ElementsIdentity& operator=(const ElementsIdentity&) = delete;
    ~ElementsIdentity() { Owners().Retire(id_); }

    OwnerId Id() const { return id_; }
    OwnerId Of(const MovingPlace* array, const void* begin, std::size_t bytes) const
    {
        if (id_ == kNoOwner) [[unlikely]]
            id_ = Owners().ListElements(begin, bytes, array);
        return id_;
    }
    void Place(const void* begin, std::size_t bytes) const
    {
        if (id_ != kNoOwner)
            Owners().Place(id_, begin, bytes);
    }

private:
    mutable OwnerId id_ = kNoOwner;
};

// The common base of the language's arrays (char, int, long, float, double,
// pointer and STRUCT arrays). Every array has a size (the elements its
// storage holds) and a ready count (the valid elements, counted from index
// 0), and can be locked against growing and shrinking.
//
// The base holds the generic algorithms (text forms, assignment, subset,
// search, insert, delete, move, compare, fill, extremes); each element kind
// supplies its storage and conversions.
class QelArray : public ComplexObject, public MovingPlace {
public:
    QelArray() = default;
    QelArray(const QelArray&) = default;
    // An array's storage is its own: it is never assigned as a whole.
    QelArray& operator=(const QelArray&) = delete;
    ~QelArray() override = default;

    // The type code of one element.
    virtual QelType ElementType() const = 0;

    virtual uint32_t Ready() const { return ready_; }
    virtual uint32_t Size() const { return size_; }
    virtual uint16_t ElementSize() const { return elementSize_; }
    virtual bool Locked() const { return locked_; }

    // Sets the ready count; beyond the size the array grows first (a locked
    // one stops at its size).
    virtual void SetReady(uint32_t count);

    // Element i converted; 0 at or beyond the size.
    virtual double GetDouble(uint32_t index) const = 0;
    virtual long GetLong(uint32_t index) const = 0;
    // A handle of the element type to element i; beyond the size, the
    // array's fake element. The handle of a number or a pointer carries the
    // identity of the array's elements (ElementsOwner), that of a STRUCT
    // element the STRUCT's, and the fake element the array's own.
    virtual QelPtr GetPtr(uint32_t index);
    // The identity the array's element handles carry.
    OwnerId ElementsOwner()
    {
        const OwnerId id = elements_.Id();
        return id != kNoOwner ? id : elements_.Of(this, TheData(0), std::size_t{size_} * elementSize_);
    }

    // Where an element handle's address outside the elements stands now: in
    // a storage the elements moved out of, it moves to the same index.
    ElementPlace Where(const void*& address) const override;
    void Position(const void* address, std::size_t& position, std::size_t& size) const override;

    // Appends one converted element: 0 when taken, -1 when refused (a full,
    // locked array).
    virtual int16_t AppendLong(long value) = 0;
    virtual int16_t AppendDouble(double value) = 0;

    // Address of element i in the storage.
    virtual void* TheData(uint32_t index) = 0;

    // True when both arrays hold the same element type, the same ready
    // count and the same bytes in their ready elements.
    virtual bool Compare(const QelArray& other) const;

    // Overwrites the ready part with the value (the ready count and the
    // size stay); gives the number of elements set.
    virtual uint32_t SetAll(double value);
    virtual uint32_t SetAll(long value);

    // Text forms: "{ " then each ready element's text and a blank, then
    // " }". Reading text takes the tokens at blanks, commas, tabs and line
    // ends (one outer pair of braces dropped) through Append.
    bool SetValue(const char* text) override;
    bool SetValue(const std::string& text) override;
    bool SetValue(const QelPtr& source) override;
    std::string SValue(bool braces) const override;

    // Makes the storage exactly n elements long (new elements zero).
    virtual void _Resize(uint32_t n) = 0;
    // A handle of the array's own type to itself.
    virtual QelPtr This() = 0;
    // The scratch element that stands for every element outside the storage.
    virtual QelPtr FakeElement() = 0;
    virtual int16_t Append(const char* text) = 0;
    virtual int16_t AppendPtr(const QelPtr& value);
    // Stores into element i when i is below the size; never changes the
    // ready count.
    virtual void Set(uint32_t index, const QelPtr& value) = 0;
    virtual void Subset(QelArray& dest, uint32_t start, uint32_t count);
    // A locked array keeps its size.
    virtual void Resize(uint32_t n);
    // Index of the first match, or -1.
    virtual long Find(const QelArray& other);
    virtual long Find(const QelPtr& value);
    virtual void Insert(uint32_t position, QelArray& source);
    virtual void Delete(uint32_t position, uint32_t count);
    // Raw elements within the storage; the ready count stays.
    virtual void Move(uint32_t to, uint32_t from, uint32_t count);
    virtual QelArray* Lock() { locked_ = true; return this; }
    virtual QelArray* Unlock() { locked_ = false; return this; }
    virtual uint32_t SetAll(const QelPtr& value);
    // Binds the ready elements to child nodes of a container node.
    virtual void BuildXML(XMLNode* node, bool shallow);
    // The index of the first largest (smallest) element; false when empty.
    virtual bool MaxIndex(uint32_t& index) const;
    virtual bool MinIndex(uint32_t& index) const;

private:
    // AppendSlot on a full array.
    long AppendSlotGrowing();

protected:
    // Reads the tokens of a text form through Append.
    bool ReadText(const std::string& text);
    // Lists where the elements lie now, after the storage or the size
    // changed (every change of a number or pointer array's).
    void Placed();
    // The append rule of every kind: the index to store at (the ready count
    // when there is room; a new last element when full and unlocked), or -1
    // when the array is full and locked.
    long AppendSlot()
    {
        if (ready_ < size_) [[likely]]
            return ready_++;
        return AppendSlotGrowing();
    }
    // The largest storage an array takes: a request beyond it is treated as
    // a locked array treats it, instead of exhausting the host's memory.
    static constexpr uint64_t kMaxStorageBytes = 256ull * 1024 * 1024;
    static bool Fits(uint64_t count, uint16_t elementSize) { return count * elementSize <= kMaxStorageBytes; }
    // Charges the program memory budget for a storage of n elements of
    // elementSize bytes, before it is made; gives n. "Out of Memory" (fatal)
    // when the budget cannot hold it.
    uint32_t Charged(uint32_t n, std::size_t elementSize)
    {
        storage_.Set(uint64_t(n) * elementSize);
        return n;
    }
    template <class Vector>
    const Vector& ChargedCopy(const Vector& elements)
    {
        Charged(static_cast<uint32_t>(elements.size()), sizeof(typename Vector::value_type));
        return elements;
    }

    uint32_t ready_ = 0;
    uint32_t size_ = 0;
    bool locked_ = false;
    uint16_t elementSize_ = 0;
    MemoryCharge storage_;
    // The storages the elements moved out of as the array grew.
    MovedStorages moved_;
    ElementsIdentity elements_;
};

// The array object of a handle of an array type (9 to 14, 29); null otherwise.
inline QelArray* IsArray(const QelPtr& value)
{
    return IsArrayType(value.type) && value.ptr ? static_cast<QelArray*>(static_cast<ComplexObject*>(value.ptr))
                                                : nullptr;
}

// The array type of an element type: 3 to 8 give 9 to 14, 28 gives 29;
// other codes come back unchanged.
QelType ArrCode(QelType elementType);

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
