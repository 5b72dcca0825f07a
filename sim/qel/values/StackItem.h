#pragma once

#include "values/QelType.h"

// One operand-stack item: a stack number held in place, or a value handle
// laid into the stack (the stack never owns what an item designates).
struct StackItem {
    QelType type = qtEmpty;
    union {
        long l;
        double d;
        void* p;
    };

    StackItem() : l(0) {}
};

static_assert(sizeof(StackItem) == 16, "a stack item is 16 bytes");
