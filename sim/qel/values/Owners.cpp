#include "values/Owners.h"

namespace {

// The mark of an owner that compiled code names, in place of a moving
// place (such owners have none: their place is every address).
class NamedInCode final : public MovingPlace {
public:
    ElementPlace Where(const void*&) const override { return ElementPlace::Gone; }
    void Position(const void*, std::size_t& position, std::size_t& size) const override { position = size = 0; }
};

constinit const NamedInCode namedInCode;

}  // namespace

OwnerEntry OwnerTable::first_[kFirstEntries] = {OwnerEntry{}, OwnerEntry{kTransient, 0, ~uintptr_t(0), nullptr}};

OwnerId OwnerTable::List(const void* begin, uintptr_t bytes, const MovingPlace* moving, OwnerId bits)
{
    if ((count_ + 1) * 2 > mask_ + 1)
        Grow();
    // Counts whose entry a live owner holds are passed over; with at most
    // half the entries taken, that is about one step an identity.
    do {
        if (last_ >= kLastOwnerCount)
            return kNoOwner;
        ++last_;
    } while (entries_[last_ & mask_].id != kNoOwner);
    const OwnerId id = last_ | bits;
    entries_[id & mask_] = OwnerEntry{id, reinterpret_cast<uintptr_t>(begin), bytes, moving};
    ++count_;
    return id;
}

void OwnerTable::Place(OwnerId id, const void* begin, std::size_t bytes)
{
    if (!Lives(id))
        return;
    OwnerEntry& entry = entries_[id & mask_];
    entry.begin = reinterpret_cast<uintptr_t>(begin);
    entry.bytes = bytes;
}

void OwnerTable::Retire(OwnerId id)
{
    if (!Lives(id) || id == kTransient)
        return;
    OwnerEntry& entry = entries_[id & mask_];
    if (entry.moving == &namedInCode)
        ++codeEpoch_;
    entry = OwnerEntry{};
    --count_;
}

void OwnerTable::NameInCode(OwnerId id)
{
    if (!Lives(id) || id == kTransient)
        return;
    OwnerEntry& entry = entries_[id & mask_];
    if (!entry.moving)
        entry.moving = &namedInCode;
}

void OwnerTable::SkipTo(OwnerId last)
{
    if (last > last_)
        last_ = last < kLastOwnerCount ? last : kLastOwnerCount;
}

void OwnerTable::Grow()
{
    const uint64_t entries = (mask_ + 1) * 2;
    auto* grown = new OwnerEntry[entries];
    // The low bits of two identities that named two entries still name two.
    for (uint64_t i = 0; i <= mask_; ++i)
        if (entries_[i].id != kNoOwner)
            grown[entries_[i].id & (entries - 1)] = entries_[i];
    if (entries_ != first_)
        delete[] entries_;
    entries_ = grown;
    mask_ = entries - 1;
}
