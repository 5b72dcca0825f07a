#include "io/BGXfers.h"

#include <cstddef>

void BGXfers::Start(BGXferName name, IOPath* path, Fct* fct)
{
    if (BGXpack* slot = Slot(name))
        slot->Set(path, fct);
}

void BGXfers::Stop(BGXferName name, IOPath* path)
{
    if (BGXpack* slot = Slot(name); slot && slot->path == path)
        slot->Reset();
}

void BGXfers::Forget(IOPath* path)
{
    for (BGXpack& slot : slots_)
        if (slot.path == path)
            slot.Reset();
}

void BGXfers::ClearBusy()
{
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
