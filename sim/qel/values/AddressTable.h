#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A set of keys (addresses, or numbers), each with a small value, for the
// lists that tell whether a kept handle still designates a live object:
// asked about on the interpreter's path of every operand, so it is
// open-addressed (linear probing over a power-of-two number of slots kept
// at most half full, a multiplicative hash) and a lookup is a multiply and
// almost always one slot. The empty key (null, 0) is never listed. It is
// trivially destructible and its slots are never freed, so objects
// destroyed after the end of main still find it: declare it constinit. Not
// locked.
template <class Key, class Tag>
class OpenAddressMap {
public:
    // The tag of a listed key; null when it is not listed.
    const Tag* Find(Key address) const
    {
        if (!slots_ || !address)
            return nullptr;
        for (size_t i = Home(address);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.address == address)
                return &slot.tag;
            if (!slot.address)
                return nullptr;
        }
    }

    // Lists the key (the empty key is never listed) with the tag, or gives
    // it the tag.
    void Set(Key address, const Tag& tag)
    {
        if (!address)
            return;
        if (!slots_ || (count_ + 1) * 2 > mask_ + 1)
            Grow();
        size_t i = Home(address);
        for (; slots_[i].address && slots_[i].address != address; i = (i + 1) & mask_) {
        }
        if (!slots_[i].address)
            ++count_;
        slots_[i] = Slot{address, tag};
    }

    // Unlists the key.
    void Erase(Key address)
    {
        if (!slots_ || !address)
            return;
        size_t hole = Home(address);
        for (; slots_[hole].address != address; hole = (hole + 1) & mask_)
            if (!slots_[hole].address)
                return;
        // Later entries of the run move back into the hole when the hole
        // lies between their home slot and where they stand, so that every
        // entry stays reachable from its home without a gap.
        for (size_t j = (hole + 1) & mask_; slots_[j].address; j = (j + 1) & mask_) {
            const size_t home = Home(slots_[j].address);
            if (((j - home) & mask_) >= ((j - hole) & mask_)) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole] = Slot{};
        --count_;
    }

private:
    struct Slot {
        Key address{};
        Tag tag{};
    };

    size_t Home(Key address) const
    {
        uint64_t bits = 0;
        if constexpr (std::is_pointer_v<Key>)
            bits = reinterpret_cast<uintptr_t>(address);
        else
            bits = static_cast<uint64_t>(address);
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    void Grow()
    {
        Slot* old = slots_;
        const size_t oldCount = old ? mask_ + 1 : 0;
        const size_t capacity = old ? oldCount * 2 : 256;
        slots_ = new Slot[capacity];
        mask_ = capacity - 1;
        shift_ = 64;
        for (size_t c = capacity; c > 1; c >>= 1)
            --shift_;
        count_ = 0;
        for (size_t i = 0; i < oldCount; ++i)
            if (old[i].address)
                Set(old[i].address, old[i].tag);
        delete[] old;
    }

    Slot* slots_ = nullptr;
    size_t mask_ = 0;
    size_t count_ = 0;
    unsigned shift_ = 64;
};

// Addresses with a byte each.
using AddressTable = OpenAddressMap<const void*, unsigned char>;
