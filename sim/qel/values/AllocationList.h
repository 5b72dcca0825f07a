#pragma once

#include <cstddef>
#include <vector>

#include "values/Owners.h"
#include "values/QelPtr.h"

// The owner of values that no variable owns: the values a module's
// declarations and compiled code make, and those a program makes while it
// runs. Destroying the list destroys every value on it, first to last. A
// value is added to one list only.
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

    size_t Count() const { return items_.size(); }
    // The handles, in order of adding.
    const std::vector<QelPtr>& Items() const { return items_; }
    bool Holds(const QelPtr& value) const;

private:
    std::vector<QelPtr> items_;
    OwnerIdentity identity_;
};
