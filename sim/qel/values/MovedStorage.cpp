/*
 * Keeps handles valid when an array's storage moves. Linked StackItems sit in a ring, and Moved
 * walks it to shift each non-number item whose address lay in the old bytes, then passes the same
 * move to the held-handle mover, if one is set. MovedFrom lets a handle that was not shifted find
 * its offset later.
 */
#include "values/MovedStorage.h"

#include "values/StackItems.h"

namespace {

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

void MovedStorages::Moved(const void* from, std::size_t bytes, void* to)
{
    StackItems::MoveAddresses(from, bytes, to);
    if (heldHandleMover)
        heldHandleMover(from, bytes, to);
}

bool MovedStorages::MovedFrom(const void* address, std::size_t& offset) const
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    for (const Kept& kept : kept_) {
        const auto from = reinterpret_cast<uintptr_t>(kept.from);
        // Unsigned subtraction tests both ends at once: with from 1000 and 80 bytes, address 1016
        // gives offset 16, while 992 wraps to a huge number and fails.
        if (at - from < kept.bytes) {
            offset = at - from;
            return true;
        }
    }
    return false;
}

void SetHeldHandleMover(HeldHandleMover mover)
{
    heldHandleMover = mover;
}
