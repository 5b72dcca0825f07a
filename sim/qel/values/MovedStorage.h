#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "values/MemoryBudget.h"

// An array's elements move when its storage grows past its room, and PICK
// gives a handle to an element where it lies: such a handle can be kept on
// an operand stack (or a saved copy of one), bound to a reference local and
// in a pointer (a variable, a local, a member of a pointer array or a
// STRUCT). None of them is left pointing into freed memory. The array keeps
// every storage it moved out of for as long as it exists, and a handle into
// one stands for the element at the same index of the array as it is now:
// the items of every operand stack and the reference locals of open calls
// are moved along when the storage moves, and any other handle is moved
// when it is used (QelPtr::FollowElement asks the array, MovedFrom).
// Language thread only.
class MovedStorages {
public:
    MovedStorages() = default;
    // A copy of an array has its own storage and none moved out of.
    MovedStorages(const MovedStorages&) {}
    MovedStorages& operator=(const MovedStorages&) { return *this; }

    // The bytes of the storages kept.
    uint64_t KeptBytes() const { return keptBytes_; }

    // Resizes an array's elements to n; growing past their room moves them
    // into a storage of twice the room (at most `most` elements, never fewer
    // than n), and the old storage is kept. The array's charge is what it
    // holds: its room and every storage kept, charged before the new room
    // is made; near the budget the room grows by less, and past it the
    // growth is "Out of Memory" (MemoryCharge::Set).
    template <class T>
    void Resize(std::vector<T>& elements, std::size_t n, std::size_t most, MemoryCharge& charge)
    {
        if (n <= elements.capacity()) {
            elements.resize(n);
            return;
        }
        const std::size_t room = elements.capacity();
        const uint64_t held = keptBytes_ + uint64_t(room) * sizeof(T);
        std::size_t wanted = std::max(n, std::min(2 * room, most));
        while (!charge.TrySet(held + uint64_t(wanted) * sizeof(T))) {
            if (wanted == n)
                charge.Set(held + uint64_t(n) * sizeof(T));   // does not return
            wanted = std::max(n, room + (wanted - room) / 2);
        }
        std::vector<T> grown;
        grown.reserve(wanted);
        grown.assign(elements.begin(), elements.end());
        grown.resize(n);
        elements.swap(grown);
        if (grown.capacity() == 0)
            return;
        const void* from = grown.data();
        const std::size_t bytes = grown.capacity() * sizeof(T);
        kept_.push_back(Kept{from, bytes, Owner(new std::vector<T>(std::move(grown)), &Drop<T>)});
        keptBytes_ += bytes;
        Moved(from, bytes, elements.data());
    }

    // The offset of an address into a storage the elements moved out of;
    // false when it lies in none.
    bool MovedFrom(const void* address, std::size_t& offset) const;

private:
    using Owner = std::unique_ptr<void, void (*)(void*)>;
    struct Kept {
        const void* from;
        std::size_t bytes;
        Owner storage;
    };
    template <class T> static void Drop(void* storage) { delete static_cast<std::vector<T>*>(storage); }
    // Moves the stack items and held handles that point into the old storage.
    static void Moved(const void* from, std::size_t bytes, void* to);

    std::vector<Kept> kept_;
    uint64_t keptBytes_ = 0;
};

// The handles held outside the operand stacks that the interpreter reads in
// place, without following them as pointers (the reference locals of open
// calls, compiler/Fct.h), are moved by the mover their folder sets: it is
// called with every move, the bytes at `from` now at `to`.
using HeldHandleMover = void (*)(const void* from, std::size_t bytes, void* to);
void SetHeldHandleMover(HeldHandleMover mover);
