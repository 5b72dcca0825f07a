#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "values/Owners.h"
#include "values/QelPtr.h"

// The owner of values that no variable owns: the values a module's
// declarations and compiled code make, and those a program makes while it
// runs. Destroying the list destroys every value on it, first to last. A
// value is added to one list only.
//
// A program may hold a great many values at once (arrays MAKE made, paths
// OPEN opened): finding and taking out one (FREE, CLOSE, SETID) costs the
// same however many there are. The entries keep the order they were added
// in; one taken out leaves a gap until gaps are half the list, when the
// list closes up.
class AllocationList {
public:
    AllocationList() = default;
    virtual ~AllocationList();
    AllocationList(const AllocationList&) = delete;
    AllocationList& operator=(const AllocationList&) = delete;

    // Takes the value into the list (the handle is copied, not the value).
    void Add(const QelPtr& value);
    // The same for a value the list is the owner of: the handle of plain
    // storage (a number, a pointer: a module's variable) is given the
    // list's identity first, so that every handle of it is refused once the
    // list is gone.
    void Own(QelPtr& value);
    OwnerId Identity() const { return identity_.Id(); }
    // Takes out the first entry with the handle's type and address,
    // destroying its value first when asked; false when no entry matches.
    bool Remove(const QelPtr& value, bool destroy);

    std::size_t Count() const { return count_; }
    bool Holds(const QelPtr& value) const { return Find(value) != kNone; }
    // Calls f with each handle, in order of adding.
    template <class F>
    void ForEach(F f) const
    {
        for (const Entry& entry : entries_)
            if (entry.held)
                f(entry.value);
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Entry {
        QelPtr value;
        bool held;
    };
    // The first held entry with the handle's type and address; kNone.
    std::size_t Find(const QelPtr& value) const;
    // Drops the gaps, the order kept.
    void CloseUp();

    std::vector<Entry> entries_;
    // The entries by address (values without one among them).
    std::unordered_multimap<const void*, std::size_t> at_;
    std::size_t count_ = 0;
    OwnerIdentity identity_;
};
