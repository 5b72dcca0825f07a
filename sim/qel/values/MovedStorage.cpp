#include "values/MovedStorage.h"

#include <map>

#include "values/QelArray.h"
#include "values/StackItems.h"

namespace {

// A storage an array moved out of: its end and the array.
struct MovedRange {
    const unsigned char* end;
    QelArray* array;
};

// The storages arrays moved out of, by start. Never destroyed: an array
// that outlives static destruction still unlists its own.
std::map<const unsigned char*, MovedRange>& MovedRanges()
{
    static auto& ranges = *new std::map<const unsigned char*, MovedRange>;
    return ranges;
}

HeldHandleMover heldHandleMover = nullptr;

// The head of the ring of listed item storages.
StackItemsLink listedStackItems{&listedStackItems, &listedStackItems};

}  // namespace

void StackItems::Link()
{
    prev = &listedStackItems;
    next = listedStackItems.next;
    next->prev = this;
    listedStackItems.next = this;
}

void StackItems::MoveAddresses(const void* from, std::size_t bytes, void* to)
{
    const auto* begin = static_cast<const unsigned char*>(from);
    for (StackItemsLink* link = listedStackItems.next; link != &listedStackItems; link = link->next) {
        auto& items = *static_cast<StackItems*>(link);
        for (StackItem* item = items.begin_; item != items.top_; ++item) {
            if (IsStackNumberType(item->type))
                continue;
            const auto* at = static_cast<const unsigned char*>(item->p);
            if (at >= begin && at < begin + bytes)
                item->p = static_cast<unsigned char*>(to) + (at - begin);
        }
    }
}

MovedStorages::~MovedStorages()
{
    for (const Kept& kept : kept_)
        MovedRanges().erase(static_cast<const unsigned char*>(kept.from));
}

void MovedStorages::Moved(QelArray& array, const void* from, std::size_t bytes, void* to)
{
    const auto* begin = static_cast<const unsigned char*>(from);
    MovedRanges()[begin] = MovedRange{begin + bytes, &array};
    StackItems::MoveAddresses(from, bytes, to);
    if (heldHandleMover)
        heldHandleMover(from, bytes, to);
}

void SetHeldHandleMover(HeldHandleMover mover)
{
    heldHandleMover = mover;
}

void ElementNow(QelPtr& handle)
{
    if (!handle.ptr || handle.type < qtChar || handle.type > qtPtr)
        return;
    auto& ranges = MovedRanges();
    if (ranges.empty())
        return;
    const auto* at = static_cast<const unsigned char*>(handle.ptr);
    auto it = ranges.upper_bound(at);
    if (it == ranges.begin())
        return;
    --it;
    const MovedRange& range = it->second;
    if (at >= range.end)
        return;
    // The storage only ever moves to a larger room, so the offset lies in
    // the array's room now, past its size when it has shrunk since.
    const std::size_t offset = static_cast<std::size_t>(at - it->first);
    handle.ptr = static_cast<unsigned char*>(range.array->TheData(0)) + offset;
}
