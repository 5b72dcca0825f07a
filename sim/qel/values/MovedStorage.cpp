#include "values/MovedStorage.h"

#include <map>

#include "values/QelArray.h"
#include "values/StackItems.h"

namespace {

// A storage an array moved out of: its end, the array and its element size.
struct MovedRange {
    const unsigned char* end;
    QelArray* array;
    std::size_t elementSize;
};

// The storages arrays moved out of, by start.
std::map<const unsigned char*, MovedRange>& MovedRanges()
{
    static std::map<const unsigned char*, MovedRange> ranges;
    return ranges;
}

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

void MovedStorages::Moved(QelArray& array, const void* from, std::size_t bytes, std::size_t elementSize, void* to)
{
    const auto* begin = static_cast<const unsigned char*>(from);
    MovedRanges()[begin] = MovedRange{begin + bytes, &array, elementSize};
    StackItems::MoveAddresses(from, bytes, to);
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
    const std::size_t offset = static_cast<std::size_t>(at - it->first);
    const auto index = static_cast<uint32_t>(offset / range.elementSize);
    if (index >= range.array->Size()) {
        handle = range.array->FakeElement();
        return;
    }
    handle.ptr = static_cast<unsigned char*>(range.array->TheData(index)) + offset % range.elementSize;
}
