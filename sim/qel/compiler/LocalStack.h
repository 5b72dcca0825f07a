#pragma once

#include <cstddef>
#include <vector>

#include "values/QelPtr.h"

struct MakeInfo;

// The values of the local variables of every active call of every function
// of one program, in order of making. A call's values are made when it opens
// and destroyed together, by shrinking the stack, when it returns.
//
// The storage of scalar and pointer values is kept for the next call instead
// of being freed, so that calling a function allocates nothing once the
// program has been as deep before.
class LocalStack {
public:
    LocalStack() = default;
    ~LocalStack();
    LocalStack(const LocalStack&) = delete;
    LocalStack& operator=(const LocalStack&) = delete;

    std::size_t Size() const { return values_.size(); }

    // Makes a local's value: a copy of the template's object when it has one,
    // else a new value of the template's type from the request. The value is
    // kept on the stack and its handle returned.
    QelPtr AddObject(const QelPtr& templ, const MakeInfo& request);

    // Destroys every value at index n and above, lowest first, and shortens
    // the stack to n. A size at or above the current one changes nothing.
    void Size(long n);

    const QelPtr& operator[](std::size_t i) const { return values_[i]; }

private:
    // Storage of one scalar or pointer value (16 bytes, 16-aligned).
    static bool Pooled(QelType type) { return type >= qtChar && type <= qtPtr; }
    void* TakeBlock();

    std::vector<QelPtr> values_;
    std::vector<void*> spare_;   // blocks for pooled values
};
