#pragma once

#include <cstdint>

#include "values/QelType.h"

// One operand-stack item: a stack number held in place, or a value handle
// laid into the stack (the stack never owns what an item designates). An
// element handle keeps its array's number (QelPtr::elementOf); a number
// written over a handle in place may keep a stale one, which nothing reads.
struct StackItem {
    QelType type = qtEmpty;
    uint32_t elementOf = 0;
    union {
        long l;
        double d;
        void* p;
    };

    StackItem() : l(0) {}
};

static_assert(sizeof(StackItem) == 16, "a stack item is 16 bytes");
