#pragma once

#include <cstdint>

#include "values/Owners.h"
#include "values/QelType.h"

// One operand-stack item: a stack number held in place, or a value handle
// laid into the stack (the stack never owns what an item designates). A
// handle keeps its owner's identity (QelPtr::owner); a number written over
// a handle in place may keep a stale one, which nothing reads.
struct StackItem {
    QelType type : 8 = qtEmpty;
    OwnerId owner : 56 = kNoOwner;
    union {
        long l;
        double d;
        void* p;
    };

    StackItem() : l(0) {}
};

static_assert(sizeof(StackItem) == 16, "a stack item is 16 bytes");
