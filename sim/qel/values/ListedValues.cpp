#include "values/ListedValues.h"

#include <cstddef>
#include <cstdint>

#include "values/ComplexObject.h"
#include "values/QelType.h"

namespace {

// The listed values by address: compound values by the address of their
// ComplexObject part, functions by their own. Every array operand of a
// keyword is asked about, so the table is open-addressed (linear probing
// over a power-of-two number of slots kept at most half full, a
// multiplicative hash): a lookup is a multiply and almost always one slot.
// It is trivially destructible and never freed, so values destroyed after
// the end of main still find it.
class ListedTable {
public:
    bool Has(const void* address, ListedKind kind) const
    {
        if (!slots_ || !address)
            return false;
        for (size_t i = Home(address);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.address == address)
                return slot.kind == kind;
            if (!slot.address)
                return false;
        }
    }

    void Set(const void* address, ListedKind kind)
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
        slots_[i] = Slot{address, kind};
    }

    void Erase(const void* address)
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
        const void* address = nullptr;
        ListedKind kind = ListedKind::Compound;
    };

    size_t Home(const void* address) const
    {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(address) * 0x9E3779B97F4A7C15ull) >> shift_);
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
                Set(old[i].address, old[i].kind);
        delete[] old;
    }

    Slot* slots_ = nullptr;
    size_t mask_ = 0;
    size_t count_ = 0;
    unsigned shift_ = 64;
};

constinit ListedTable listedValues;

bool IsListed(const void* address, ListedKind kind)
{
    return listedValues.Has(address, kind);
}

}  // namespace

void ListValue(const void* address, ListedKind kind)
{
    listedValues.Set(address, kind);
}

void UnlistValue(const void* address)
{
    listedValues.Erase(address);
}

bool IsLiveHandle(const QelPtr& handle)
{
    if (!handle.ptr)
        return true;
    if (handle.type == qtFct)
        return IsListed(handle.ptr, ListedKind::Function);
    if (!IsArrayType(handle.type) && !IsComplexObject(handle.type))
        return true;
    // Only a listed compound value is read, so the type check never touches
    // freed memory; it refuses a handle whose address a value of another
    // type has taken since.
    return IsListed(handle.ptr, ListedKind::Compound) &&
           static_cast<const ComplexObject*>(handle.ptr)->Code() == handle.type;
}
