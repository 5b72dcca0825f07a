#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

class Fct;

// The functions waiting for a call to return, listed most recent first. A
// call pushes its caller at the front and pops it when it returns; the
// storage is kept between calls, so calling allocates only when a recursion
// goes deeper than any before it.
class CallStack {
public:
    using const_iterator = std::vector<Fct*>::const_reverse_iterator;

    void PushFront(Fct* fct) { items_.push_back(fct); }
    void PopFront()
    {
        if (!items_.empty())
            items_.pop_back();
    }
    // The most recent entry; null when the stack is empty.
    Fct* Front() const { return items_.empty() ? nullptr : items_.back(); }
    bool Empty() const { return items_.empty(); }
    std::size_t Size() const { return items_.size(); }
    void Clear() { items_.clear(); }

    // Most recent first.
    const_iterator begin() const { return items_.rbegin(); }
    const_iterator end() const { return items_.rend(); }

    // Replaces the entries, given most recent first.
    CallStack& operator=(std::initializer_list<Fct*> mostRecentFirst)
    {
        items_.assign(std::rbegin(mostRecentFirst), std::rend(mostRecentFirst));
        return *this;
    }

private:
    std::vector<Fct*> items_;   // most recent last
};
