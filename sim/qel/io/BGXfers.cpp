/*
 * Edits a program's transfer table while the counter shared by all tables keeps matching the
 * active path-to-keyboard slots, by taking this table's share out before a change and putting the
 * new share back after it.
 */
#include "io/BGXfers.h"

#include <cstddef>

BGXfers::BGXfers(const BGXfers& other) : slots_(other.slots_)
{
    // A new object has no share in the count yet, so nothing is taken out first.
    AfterChange();
}

BGXfers& BGXfers::operator=(const BGXfers& other)
{
    BeforeChange();
    slots_ = other.slots_;
    AfterChange();
    return *this;
}

BGXfers::~BGXfers()
{
    BeforeChange();
}

void BGXfers::Start(BGXferName name, IOPath* path, const KeptFct& fct)
{
    BeforeChange();
    if (BGXpack* slot = Slot(name))
        slot->Set(path, fct);
    AfterChange();
}

void BGXfers::Stop(BGXferName name, IOPath* path)
{
    BeforeChange();
    if (BGXpack* slot = Slot(name); slot && slot->path == path)
        slot->Reset();
    AfterChange();
}

void BGXfers::Forget(IOPath* path)
{
    BeforeChange();
    for (BGXpack& slot : slots_)
        if (slot.path == path)
            slot.Reset();
    AfterChange();
}

void BGXfers::Reset(BGXferName name)
{
    BeforeChange();
    if (BGXpack* slot = Slot(name))
        slot->Reset();
    AfterChange();
}

void BGXfers::ClearBusy()
{
    // Busy flags do not affect the count, so no bracket is needed.
    for (BGXpack& slot : slots_)
        slot.busy = false;
}

BGXpack* BGXfers::Slot(BGXferName name)
{
    if (name < bgxFromKbd || name > bgxFromDisp)
        return nullptr;
    return &slots_[static_cast<std::size_t>(name)];
}

const BGXpack* BGXfers::Slot(BGXferName name) const
{
    return const_cast<BGXfers*>(this)->Slot(name);
}
