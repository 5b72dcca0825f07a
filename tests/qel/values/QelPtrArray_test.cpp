/*
 * Tests an array whose elements are handles to values kept elsewhere. Assignment, text form and
 * numeric reads go through to those values, while comparison and cloning work on the handles
 * themselves. The tests point the handles at local variables and check these directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "values/QelPtrArray.h"
#include "values/QelTypedArrays.h"

namespace {

QelPtrArray Of(std::initializer_list<QelPtr> handles)
{
    QelPtrArray array;
    for (const QelPtr& h : handles)
        array.AppendPtr(h);
    return array;
}

}  // namespace

TEST(QelPtrArray, SetsTheValuesItRefersTo)
{
    long a = 0, b = 0;
    QelPtrArray array = Of({QelPtr(qtLong, &a), QelPtr(qtLong, &b)});
    EXPECT_TRUE(array.SetValue("5 6"));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    EXPECT_TRUE(array.SetValue("{7}"));  // fewer tokens: the rest stay
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(array.SValue(true), "{ 7 6  }");

    QelPtrArray empty(2);
    // The 2 is room, not content: no handle was appended, so there is nothing to assign to.
    EXPECT_FALSE(empty.SetValue("5 6"));
}

TEST(QelPtrArray, RefusesNumbersAndText)
{
    QelPtrArray array(1);
    EXPECT_EQ(array.AppendLong(1), -1);
    EXPECT_EQ(array.AppendDouble(1), -1);
    EXPECT_EQ(array.Append("1"), -1);
    EXPECT_EQ(array.Ready(), 0u);
    double d = 3.5;
    EXPECT_EQ(array.AppendPtr(QelPtr(qtDouble, &d)), 0);
    EXPECT_EQ(array.GetDouble(0), 3.5);
    EXPECT_EQ(array.GetLong(0), 3);
    // Past the last element a null Ptr handle comes back.
    EXPECT_EQ(array.GetPtr(5).type, qtPtr);
    EXPECT_EQ(array.GetPtr(5).ptr, nullptr);
}

TEST(QelPtrArray, FindValue)
{
    long a = 1, b = 2, twin = 2;
    QelPtrArray array = Of({QelPtr(qtLong, &a), QelPtr(qtLong, &b)});
    EXPECT_EQ(array.Find(QelPtr(qtLong, &b)), 1);
    EXPECT_EQ(array.Find(QelPtr(qtLong, &twin)), 1);  // equal text form
    int16_t other = 2;
    // The number is 2 here as well, but the type differs, so the text form alone does not make a
    // match.
    EXPECT_EQ(array.Find(QelPtr(qtInt, &other)), -1);
}

TEST(QelPtrArray, FindRun)
{
    long a = 1, b = 2;
    const QelPtr A(qtLong, &a), B(qtLong, &b);
    QelPtrArray aab = Of({A, A, B});
    // The second A fails against B but is tried again as a new start, so the run is found at 1.
    EXPECT_EQ(aab.Find(Of({A, B})), 1);
    QelPtrArray aaab = Of({A, A, A, B});
    // The run does lie at 1. The third A fails against B and counts only as a new first A; the
    // next element, B, then fails against the second A.
    EXPECT_EQ(aaab.Find(Of({A, A, B})), -1);  // the scan does not go back
    EXPECT_EQ(aab.Find(Of({B, A})), -1);
    EXPECT_EQ(aab.Find(QelPtrArray()), 0);
    EXPECT_EQ(Of({A}).Find(Of({A, B})), -1);
    QelLongArray longs(2);
    EXPECT_EQ(aab.Find(longs), -1);
}

TEST(QelPtrArray, CompareByIdentity)
{
    long a = 1, b = 1;
    EXPECT_TRUE(Of({QelPtr(qtLong, &a)}).Compare(Of({QelPtr(qtLong, &a)})));
    // Both variables hold 1, yet the handles differ by address.
    EXPECT_FALSE(Of({QelPtr(qtLong, &a)}).Compare(Of({QelPtr(qtLong, &b)})));
}

TEST(QelPtrArray, NestedSubscripts)
{
    long x = 5;
    QelPtrArray inner = Of({QelPtr(qtLong, &x)});
    QelPtrArray outer = Of({inner.This(), QelPtr(qtLong, &x)});
    // The first argument picks inner, and the subscripts then go on inside it.
    EXPECT_EQ(outer.GetPtrFromSubs(0, {0}), QelPtr(qtLong, &x));
    EXPECT_EQ(outer.GetPtrFromSubs(0, {}), inner.This());
    // In turn: below the range, past the single element, and one level too deep, since {0} already
    // ends at a Long.
    for (const auto& subs : std::vector<std::vector<long>>{{-1}, {1}, {0, 0}})
        EXPECT_EQ(outer.GetPtrFromSubs(0, subs), outer.FakeElement());
    EXPECT_EQ(outer.GetPtrFromSubs(1, {0}), outer.FakeElement());  // not a Ptr array
    EXPECT_EQ(outer.GetPtrFromSubs(2, {}), outer.FakeElement());
}

TEST(QelPtrArray, CopyRefersToTheSameValues)
{
    long x = 5;
    QelPtrArray array = Of({QelPtr(qtLong, &x)});
    QelPtr copy = array.Clone();
    ASSERT_EQ(copy.type, qtPtrArray);
    EXPECT_EQ(IsArray(copy)->GetPtr(0).Resolved(), QelPtr(qtLong, &x));
    // Disposing of the copy must leave the values it refers to alone.
    copy.Suicide();
    EXPECT_EQ(x, 5);
}
