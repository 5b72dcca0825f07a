#pragma once

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>

#include "values/StackItem.h"

// The operand stack's storage: a growable array of items that keeps its top
// as a pointer, so that a push, a pop and a check for room are a compare and
// a store. Growing is the stack's business (it is charged to the program's
// memory budget): Append and Put need room. A copy made anew holds just
// the items.
//
// Every item storage is listed while it exists, so that the element handles
// it holds move along with an array's storage (values/MovedStorage.h).
struct StackItemsLink {
    StackItemsLink* prev;
    StackItemsLink* next;
};

class StackItems : private StackItemsLink {
public:
    using const_reverse_iterator = std::reverse_iterator<const StackItem*>;

    StackItems() { Link(); }
    StackItems(const StackItems& other)
    {
        Link();
        CopyFrom(other);
    }
    StackItems& operator=(const StackItems& other)
    {
        if (this != &other) {
            // Like a vector's: the storage is kept when it is large enough.
            if (capacity() < other.size())
                Release();
            CopyFrom(other);
        }
        return *this;
    }
    ~StackItems()
    {
        Release();
        prev->next = next;
        next->prev = prev;
    }

    std::size_t size() const { return static_cast<std::size_t>(top_ - begin_); }
    std::size_t capacity() const { return static_cast<std::size_t>(end_ - begin_); }
    bool empty() const { return top_ == begin_; }
    // Whether n more items fit.
    bool HasRoom(std::size_t n) const { return static_cast<std::size_t>(end_ - top_) >= n; }
    bool Full() const { return top_ == end_; }

    StackItem& back() { return top_[-1]; }
    const StackItem& back() const { return top_[-1]; }
    StackItem& operator[](std::size_t i) { return begin_[i]; }
    const StackItem& operator[](std::size_t i) const { return begin_[i]; }
    // The item depth places below the top.
    StackItem& FromTop(std::size_t depth) { return top_[-1 - static_cast<std::ptrdiff_t>(depth)]; }

    // A new item on top, default-made; there must be room.
    StackItem& Append()
    {
        *top_ = StackItem();
        return *top_++;
    }
    // A copy of an item on top; there must be room.
    void Put(const StackItem& item) { *top_++ = item; }
    void pop_back() { --top_; }
    // Shortens to n items (n at most the size).
    void Shorten(std::size_t n) { top_ = begin_ + n; }
    void clear() { top_ = begin_; }

    // Room for n items in all, the items kept.
    void reserve(std::size_t n)
    {
        if (n <= capacity())
            return;
        StackItem* fresh = std::allocator<StackItem>().allocate(n);
        const std::size_t count = size();
        if (count)
            std::memcpy(static_cast<void*>(fresh), begin_, count * sizeof(StackItem));
        Release();
        begin_ = fresh;
        top_ = fresh + count;
        end_ = fresh + n;
    }
    // No items and no storage.
    void Release()
    {
        if (begin_)
            std::allocator<StackItem>().deallocate(begin_, capacity());
        begin_ = top_ = end_ = nullptr;
    }

    const_reverse_iterator rbegin() const { return const_reverse_iterator(top_); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin_); }

    // Items of every listed storage that hold an address in the bytes at
    // `from` are given the address at the same offset from `to`.
    static void MoveAddresses(const void* from, std::size_t bytes, void* to);

private:
    void Link();

    void CopyFrom(const StackItems& other)
    {
        reserve(other.size());
        if (!other.empty())
            std::memcpy(static_cast<void*>(begin_), other.begin_, other.size() * sizeof(StackItem));
        top_ = begin_ + other.size();
    }

    StackItem* begin_ = nullptr;
    StackItem* top_ = nullptr;
    StackItem* end_ = nullptr;
};
