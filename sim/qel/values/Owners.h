#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// Every handle names the owner of the storage it designates by the owner's
// identity (QelPtr::owner), and a handle is used only while that owner
// lives and the address lies in the owner's place: this is the one rule by
// which a kept handle is told from one whose storage has gone, for every
// kind of storage a handle can name (the interpreter's records, both loops
// and every keyword ask it through the functions below).
//
// An identity is a number of 56 bits from a count that only goes up, so it
// is never given again: a handle kept after its owner went is refused
// however many owners came and went since, and whatever now lies at its
// address. The table of live owners holds one entry for each: the entry of
// an identity is the one its low bits name (a new identity is chosen whose
// entry is free, and the table stays at most half full, doubling past
// that), so a look-up is one entry. Language thread only; the table's
// storage is never freed, so that owners destroyed after the end of main
// still find it.
using OwnerId = uint64_t;

// No owner: a handle that designates nothing, or storage no owner holds.
// Never live.
inline constexpr OwnerId kNoOwner = 0;
// Storage a handler holds for the length of one call (a number it reads
// through a handle, a stack item's payload): live while the handler runs,
// and never kept where a program reaches it (a pointer, a stack, a
// binding).
inline constexpr OwnerId kTransient = 1;
// The owners of an array's elements, whose place moves and shrinks with the
// array's storage, have this bit set beside their count.
inline constexpr OwnerId kElementsBit = OwnerId(1) << 55;
// The count's end; past it no owner gets an identity (kNoOwner), and its
// storage is refused rather than named by an identity given before.
inline constexpr OwnerId kLastOwnerCount = kElementsBit - 1;

// Where an element whose address lies outside its owner's place stands now.
enum class ElementPlace {
    Inside,    // among the array's elements (or its scratch element)
    Gone,      // the owner is gone
    Outside,   // past the array's size: it shrank since
};

// What an owner whose place moves tells of an address outside its place
// now: an array's elements after the storage grew (the address then moves
// to the element at the same index) or shrank, and its scratch element.
class MovingPlace {
public:
    virtual ElementPlace Where(const void*& address) const = 0;
    // For an element outside: its position (counted from 1) and the size.
    virtual void Position(const void* address, std::size_t& position, std::size_t& size) const = 0;

protected:
    ~MovingPlace() = default;
};

// One live owner: its identity and its place, the bytes from begin on (all
// addresses for owners whose storage does not move).
struct OwnerEntry {
    OwnerId id = kNoOwner;      // kNoOwner: a free entry
    uintptr_t begin = 0;
    uintptr_t bytes = 0;        // 0 in a free entry, so that no address lies in it
    const MovingPlace* moving = nullptr;
};

class OwnerTable {
public:
    // Whether the owner lives and the address lies in its place.
    [[gnu::always_inline]] bool Holds(OwnerId id, const void* address) const
    {
        const OwnerEntry& entry = entries_[id & mask_];
        return entry.id == id && reinterpret_cast<uintptr_t>(address) - entry.begin < entry.bytes;
    }
    // Whether the owner lives.
    [[gnu::always_inline]] bool Lives(OwnerId id) const
    {
        return id != kNoOwner && entries_[id & mask_].id == id;
    }
    // The live owner's entry; null when it is gone.
    const OwnerEntry* Find(OwnerId id) const { return Lives(id) ? &entries_[id & mask_] : nullptr; }

    // A new identity whose place is every address, or the bytes from begin
    // on (moving: what an address outside it asks; an owner of elements).
    OwnerId List() { return List(nullptr, ~uintptr_t(0), nullptr, 0); }
    OwnerId ListElements(const void* begin, std::size_t bytes, const MovingPlace* moving)
    {
        return List(begin, bytes, moving, kElementsBit);
    }
    // A new identity whose place is the bytes from begin on, which never
    // move.
    OwnerId ListPlace(const void* begin, std::size_t bytes) { return List(begin, bytes, nullptr, 0); }
    // The owner's place now.
    void Place(OwnerId id, const void* begin, std::size_t bytes);
    // The owner is gone: every handle naming it is refused from now on.
    void Retire(OwnerId id);

    // Compiled code that runs without asking (the interpreter's decoded
    // records) names the owner: when it goes, the code epoch moves on, and
    // such code asks again whether every owner it names lives (its form is
    // made anew where one is gone). Only owners whose place is every
    // address are named so.
    void NameInCode(OwnerId id);
    uint64_t CodeEpoch() const { return codeEpoch_; }

    // The number of live owners, the transient one included.
    std::size_t Count() const { return count_; }
    // Test seam: the count goes on from `last` (never back), so that a test
    // reaches the end of 32 bits, or of the identities, in a moment.
    void SkipTo(OwnerId last);

private:
    static constexpr std::size_t kFirstEntries = 256;
    OwnerId List(const void* begin, uintptr_t bytes, const MovingPlace* moving, OwnerId bits);
    void Grow();

    static OwnerEntry first_[kFirstEntries];
    OwnerEntry* entries_ = first_;
    uint64_t mask_ = kFirstEntries - 1;
    std::size_t count_ = 1;
    OwnerId last_ = kTransient;
    uint64_t codeEpoch_ = 0;
};

// The one table of live owners.
[[gnu::always_inline]] inline OwnerTable& Owners()
{
    static constinit OwnerTable owners;
    return owners;
}

// Whether storage at the address may be read and written now through a
// handle naming the owner: it has an address, its owner lives and the
// address lies in the owner's place. Anything else takes the handlers' way,
// which follows the handle to where its element lies now or refuses it.
// Always in line: in the interpreter's loop a call would move the loop's
// state out of registers.
[[gnu::always_inline]] inline bool InPlace(const void* address, OwnerId owner)
{
    return address && Owners().Holds(owner, address);
}

// Whether the owner lives (its elements may have moved: FollowElement).
[[gnu::always_inline]] inline bool OwnerLives(OwnerId owner)
{
    return Owners().Lives(owner);
}

// Whether the owner's place moves with an array's storage.
inline bool IsElementsOwner(OwnerId owner)
{
    return (owner & kElementsBit) != 0;
}

// An object's identity, as a member of the object: listed while the object
// exists, with a place of every address (the object and the storage it
// holds). A copy of the object is an owner of its own; a move hands the
// identity on with the storage it names.
class OwnerIdentity {
public:
    OwnerIdentity() : id_(Owners().List()) {}
    OwnerIdentity(const OwnerIdentity&) : OwnerIdentity() {}
    OwnerIdentity(OwnerIdentity&& other) noexcept : id_(std::exchange(other.id_, kNoOwner)) {}
    OwnerIdentity& operator=(const OwnerIdentity&) { return *this; }
    OwnerIdentity& operator=(OwnerIdentity&& other) noexcept
    {
        if (&other != this) {
            Owners().Retire(id_);
            id_ = std::exchange(other.id_, kNoOwner);
        }
        return *this;
    }
    ~OwnerIdentity() { Owners().Retire(id_); }

    OwnerId Id() const { return id_; }
    // The storage it names is gone before the object: no handle names it
    // from now on.
    void Retire()
    {
        Owners().Retire(id_);
        id_ = kNoOwner;
    }

private:
    OwnerId id_;
};
