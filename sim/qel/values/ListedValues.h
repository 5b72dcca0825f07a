#pragma once

#include <cstddef>
#include <cstdint>

#include "values/AddressTable.h"
#include "values/QelPtr.h"

// Handles can outlive what they designate: a pointer or a stack item still
// holding an array after FREE, a list after NLFREE, a local array after its
// call returned, or a function that COMPILE made and FREE freed. The values
// that can go while a handle is kept list themselves here for as long as
// they exist, and a handle is asked about without reading the memory it
// designates (language thread only).
enum class ListedKind : unsigned char { Compound, Function };

void ListValue(const void* address, ListedKind kind);
void UnlistValue(const void* address);

// False when the handle is that of a compound value (IsComplexObject) or a
// function and its address is not that of a live one of its type, or when
// it is an element handle whose array is gone; true for every other handle.
// Curve fits check their own handles.
bool IsLiveHandle(const QelPtr& handle);

// Element handles. An array is numbered while it exists (a number is never
// that of two live arrays), and the handle of one of its elements, which
// PICK and the element look-ups give, carries that number (elementOf of a
// handle or a stack item; 0 for every other handle). The array lists where
// its elements lie now, so that an element handle kept after its array was
// destroyed, or after the array shrank, is known for what it is without
// reading the storage it designates.
//
// A new number, listed with no elements.
uint32_t ListArray();
// Where the array's elements lie now (a shrink, a move), and its scratch
// element, which stands for the elements outside it.
void PlaceArray(uint32_t number, const void* elements, std::size_t bytes, const void* scratch);
void UnlistArray(uint32_t number);

// Where a live array's elements lie, by its number.
struct ArrayPlace {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    const void* scratch = nullptr;

    bool Holds(const void* address) const
    {
        const auto at = reinterpret_cast<uintptr_t>(address);
        return at >= begin && at < end;
    }
};
// The live arrays' places by number, which ListArray, PlaceArray and
// UnlistArray keep; read in line by ElementInPlace, so that the
// interpreter's records ask without a call (language thread only).
inline OpenAddressMap<uint32_t, ArrayPlace>& LiveArrayPlaces()
{
    static constinit OpenAddressMap<uint32_t, ArrayPlace> places;
    return places;
}

// Whether the address lies among the elements of the live array of that
// number: the quick question of the interpreter's records, which run their
// own work on a handle only then. Keep it small.
inline bool ElementInPlace(uint32_t number, const void* address)
{
    const ArrayPlace* place = LiveArrayPlaces().Find(number);
    return place && place->Holds(address);
}

// Whether a kept handle's storage (its address, and elementOf as the handle
// or stack item carries it) may be read and written in place now: it has an
// address and, as an element handle, its element lies among its array's
// elements. Anything else takes the handlers' way, which follows the handle
// or refuses it. Always in line: in the interpreter's loop a call would
// move the loop's state out of registers.
[[gnu::always_inline]] inline bool InPlace(const void* address, uint32_t elementOf)
{
    return address && (!elementOf || ElementInPlace(elementOf, address));
}

// Where an element handle's element stands now.
enum class ElementPlace {
    Inside,    // among the array's elements (or its scratch element)
    Gone,      // the array was destroyed
    Outside,   // past the array's size: it shrank since
};
// Also moves a handle into a storage the array grew out of to where its
// element lies now (ElementNow).
ElementPlace PlaceOfElement(QelPtr& handle);
// For an element outside: its position (counted from 1) and the array's
// size now.
void PositionOfElement(const QelPtr& handle, std::size_t& position, std::size_t& size);

// An array's number, listed for as long as the array exists; a copy of an
// array is an array of its own, with a new number.
class ArrayNumber {
public:
    ArrayNumber() : number_(ListArray()) {}
    ArrayNumber(const ArrayNumber&) : ArrayNumber() {}
    ArrayNumber& operator=(const ArrayNumber&) = delete;
    ~ArrayNumber() { UnlistArray(number_); }

    uint32_t Number() const { return number_; }
    void Place(const void* elements, std::size_t bytes, const void* scratch) const
    {
        PlaceArray(number_, elements, bytes, scratch);
    }

private:
    const uint32_t number_;
};
