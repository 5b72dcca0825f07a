#pragma once

#include <cstddef>
#include <cstdint>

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

// The compound values last found live, by address (a few bits of it name
// the entry), until the address is unlisted or listed again: a loop asks
// about the same few arrays at every turn, and IsLiveHandle answers for
// them in line. Enough entries that a loop over a STRUCT array's records
// and a few arrays seldom finds two of them in one entry.
struct LiveCompound {
    const void* address = nullptr;
    QelType type = qtEmpty;
};
inline LiveCompound& LiveCompoundAt(const void* address)
{
    static constinit LiveCompound cache[64];
    return cache[(reinterpret_cast<uintptr_t>(address) >> 4) & 63];
}
// IsLiveHandle past those.
bool IsLiveHandleNow(const QelPtr& handle);

// Element handles. An array is numbered while it exists (a number is never
// that of two live arrays), and the handle of one of its elements, which
// PICK and the element look-ups give, carries that number (elementOf of a
// handle or a stack item; 0 for every other handle). The array lists where
// its elements lie now, so that an element handle kept after its array was
// destroyed, or after the array shrank, is known for what it is without
// reading the storage it designates.
//
// Most element handles are used while nothing has happened to their array
// since they were made, and the interpreter asks about one at every access.
// So an array that has given out an element handle (ArrayNumber::Number)
// marks its number when it is destroyed, shrinks or moves, and the marked
// numbers are kept as the band of numbers from the least to the largest of
// them: a handle whose number lies outside the band is one whose array has
// done none of these since its number was given, and its element lies where
// it was made; one inside is looked up in the table of places. A number is
// given again only after the count wraps, and then only when no live array
// has it: a marked number stays in the band, so a handle of a destroyed
// array that carries a number given again is still looked up.
//
// A new number, listed with no elements.
uint32_t ListArray();
// Where the array's elements lie now (a shrink, a move), and its scratch
// element, which stands for the elements outside it; `handed`: whether it
// has given out an element handle.
void PlaceArray(uint32_t number, bool handed, const void* elements, std::size_t bytes, const void* scratch);
void UnlistArray(uint32_t number, bool handed);

// Where a live array's elements lie, by its number.
struct ArrayPlace {
    uint32_t number = 0;   // 0: no live array here
    uintptr_t begin = 0;
    uintptr_t bytes = 0;
    const void* scratch = nullptr;

    bool Holds(const void* address) const { return reinterpret_cast<uintptr_t>(address) - begin < bytes; }
};

// The live arrays' places, one entry for each: the entry of an array is
// the one its number's low bits name, since a new number is chosen whose
// entry is free, and the table keeps at most half its entries taken (it
// doubles past that, and the low bits of two numbers that named two
// entries still name two). So a look-up is one entry. Its entries are
// never freed, so arrays destroyed after the end of main still find it.
// Language thread only.
class ArrayPlaces {
public:
    // The live array of that number's place; null when there is none.
    const ArrayPlace* Find(uint32_t number) const
    {
        const ArrayPlace& place = entries_[number & mask_];
        return number && place.number == number ? &place : nullptr;
    }
    // Whether the address lies among the elements of the live array of
    // that number; true for number 0 (not an element handle) and for a
    // number outside the band, whatever the address.
    [[gnu::always_inline]] bool Holds(uint32_t number, const void* address) const
    {
        if (number - bandFrom_ >= bandWidth_) [[likely]]
            return true;
        const ArrayPlace& place = entries_[number & mask_];
        return place.number == number && place.Holds(address);
    }

    // A new number, not that of a live array, listed with no elements.
    uint32_t List();
    void Place(uint32_t number, bool handed, const void* elements, std::size_t bytes, const void* scratch);
    void Unlist(uint32_t number, bool handed);

private:
    static constexpr uint32_t kFirstEntries = 256;
    void Grow();
    // Puts the number in the band.
    void Mark(uint32_t number);

    static ArrayPlace first_[kFirstEntries];
    ArrayPlace* entries_ = first_;
    uint32_t mask_ = kFirstEntries - 1;
    uint32_t count_ = 0;
    uint32_t last_ = 0;
    // The band: the numbers from bandFrom_ on, bandWidth_ of them (none at
    // first). Number 0 never lies in it: the band never reaches the top
    // number and wraps no further.
    uint32_t bandFrom_ = 0;
    uint32_t bandWidth_ = 0;
};

// The table ListArray, PlaceArray and UnlistArray keep.
inline ArrayPlaces& LiveArrayPlaces()
{
    static constinit ArrayPlaces places;
    return places;
}

// False when the handle is that of a compound value (IsComplexObject) or a
// function and its address is not that of a live one of its type, or when
// it is an element handle whose array is gone; true for every other handle.
// Curve fits check their own handles.
[[gnu::always_inline]] inline bool IsLiveHandle(const QelPtr& handle)
{
    // An entry that holds nothing matches a null handle, which is live too;
    // so is a number or a pointer of its own (not an array's element), and
    // an element's handle while its array lives (one look-up by number).
    const LiveCompound& cached = LiveCompoundAt(handle.ptr);
    if (handle.ptr == cached.address && handle.type == cached.type)
        return true;
    if (handle.elementOf)
        return !handle.ptr || LiveArrayPlaces().Find(handle.elementOf) != nullptr;
    return (handle.type >= qtChar && handle.type <= qtPtr) || IsLiveHandleNow(handle);
}

// Whether the address lies among the elements of the live array of that
// number as far as the interpreter's records need to know: they run their
// own work on a handle only then. Keep it small.
inline bool ElementInPlace(uint32_t number, const void* address)
{
    return LiveArrayPlaces().Holds(number, address);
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
    ~ArrayNumber() { UnlistArray(number_, handed_); }

    // The number an element handle carries: from now on the array marks
    // it when it is destroyed, shrinks or moves.
    uint32_t Number() const
    {
        handed_ = true;
        return number_;
    }
    void Place(const void* elements, std::size_t bytes, const void* scratch) const
    {
        PlaceArray(number_, handed_, elements, bytes, scratch);
    }

private:
    const uint32_t number_;
    mutable bool handed_ = false;
};
