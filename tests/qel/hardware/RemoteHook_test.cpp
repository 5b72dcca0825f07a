#include <gtest/gtest.h>

#include "hardware/RemoteHook.h"
#include "values/Stack.h"

TEST(RemoteHook, AnswersOnlyTheCodesItKnows)
{
    struct Case {
        long code;
        size_t countAfter;  // of a stack holding 42 below the code
        bool pushesZero;
    };
    const Case cases[] = {
        {-9, 2, true},  // 42 and the pushed 0
        {7, 1, true},   // 42 consumed with the code, 0 pushed
        {3, 1, false},  // only the code consumed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Stack stack;
        stack.Push(42L);
        stack.Push(c.code);
        ExecRemoteHook(stack);
        ASSERT_EQ(stack.Count(), c.countAfter);
        if (c.pushesZero) {
            EXPECT_EQ(stack.NextItem(), qtStkLong);
            EXPECT_EQ(stack.PopLongInt(), 0);
        } else {
            EXPECT_EQ(stack.PopLongInt(), 42);
        }
    }
}
