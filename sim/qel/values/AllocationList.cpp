#include "values/AllocationList.h"

#include <algorithm>

AllocationList::~AllocationList()
{
    // Suicide passes over entries without storage.
    for (const QelPtr& value : items_)
        value.Suicide();
    items_.clear();
}

void AllocationList::Add(const QelPtr& value)
{
    items_.push_back(value);
}

void AllocationList::Own(QelPtr& value)
{
    if (value.ptr && value.type >= qtChar && value.type <= qtPtr)
        value.owner = identity_.Id();
    Add(value);
}

bool AllocationList::Remove(const QelPtr& value, bool destroy)
{
    const auto it = std::find(items_.begin(), items_.end(), value);
    if (it == items_.end())
        return false;
    const QelPtr found = *it;
    items_.erase(it);
    if (destroy)
        found.Suicide();
    return true;
}

bool AllocationList::Holds(const QelPtr& value) const
{
    return std::find(items_.begin(), items_.end(), value) != items_.end();
}
