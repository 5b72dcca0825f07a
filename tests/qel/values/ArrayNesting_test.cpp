#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "values/QelPtrArray.h"

using ArrayNesting = ProgramFixture;

// A Ptr array that holds itself would print and compare without end: the
// value core stops it with the recursion error.
TEST_F(ArrayNesting, SelfContainingPtrArrayStops)
{
    QelPtrArray array(0);
    array.AppendPtr(array.This());
    EXPECT_EQ(FatalErrorOf([&] { array.SValue(true); }), "Too much recursion");
    // Handles compare by identity, without walking into what they hold.
    QelPtrArray other(0);
    other.AppendPtr(other.This());
    EXPECT_FALSE(array.Compare(other));
    QelPtrArray same(0);
    same.AppendPtr(array.This());
    EXPECT_TRUE(array.Compare(same));
}
