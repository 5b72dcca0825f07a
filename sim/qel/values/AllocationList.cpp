/*
 * Keeps values in order of adding and destroys those left when the list goes. The entries hold the
 * order, while at_ maps each held entry's address to its position. Add, Remove and CloseUp must
 * keep the two in step.
 */
#include "values/AllocationList.h"

AllocationList::~AllocationList()
{
    // Suicide passes over entries without storage.
    for (const Entry& entry : entries_)
        if (entry.held)
            entry.value.Suicide();
    entries_.clear();
}

void AllocationList::Add(const QelPtr& value)
{
    // The position is taken before push_back, when the size is still the new entry's index.
    at_.emplace(value.ptr, entries_.size());
    entries_.push_back(Entry{value, true});
    ++count_;
}

void AllocationList::Own(QelPtr& value)
{
    if (value.ptr && value.type >= qtChar && value.type <= qtPtr)
        value.owner = identity_.Id();
    Add(value);
}

std::size_t AllocationList::Find(const QelPtr& value) const
{
    std::size_t first = kNone;
    const auto [from, to] = at_.equal_range(value.ptr);
    for (auto it = from; it != to; ++it) {
        const Entry& entry = entries_[it->second];
        // The map gives equal addresses in no set order, so the lowest position is sought.
        if (entry.held && entry.value.type == value.type && it->second < first)
            first = it->second;
    }
    return first;
}

bool AllocationList::Remove(const QelPtr& value, bool destroy)
{
    const std::size_t i = Find(value);
    if (i == kNone)
        return false;
    // Copied since CloseUp moves entries; the value is destroyed last, once the list no longer
    // shows it.
    const QelPtr found = entries_[i].value;
    entries_[i].held = false;
    const auto [from, to] = at_.equal_range(value.ptr);
    for (auto it = from; it != to; ++it)
        if (it->second == i) {
            at_.erase(it);
            break;
        }
    --count_;
    // With 100 entries, closes up when 49 remain.
    if (entries_.size() > 64 && count_ < entries_.size() / 2)
        CloseUp();
    if (destroy)
        found.Suicide();
    return true;
}

void AllocationList::CloseUp()
{
    std::size_t kept = 0;
    for (const Entry& entry : entries_)
        if (entry.held)
            entries_[kept++] = entry;
    entries_.resize(kept);
    at_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        at_.emplace(entries_[i].value.ptr, i);
}
