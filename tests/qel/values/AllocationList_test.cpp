#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "values/AllocationList.h"
#include "values/MakeInfo.h"

TEST(AllocationList, RemoveMatchesTypeAndAddress)
{
    AllocationList list;
    QelPtr a = QelPtr(qtLong, nullptr).Make(MakeInfo());
    QelPtr b = QelPtr(qtDouble, nullptr).Make(MakeInfo());
    list.Add(a);
    list.Add(b);
    EXPECT_FALSE(list.Remove(QelPtr(qtLong, b.ptr), true));
    EXPECT_FALSE(list.Remove(QelPtr(qtDouble, a.ptr), true));
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.Remove(a, false));   // taken out, not destroyed
    EXPECT_FALSE(list.Holds(a));
    a.SetValue(3L);                       // still alive
    a.Suicide();
    EXPECT_TRUE(list.Remove(b, true));
    EXPECT_EQ(list.Count(), 0u);
}

TEST(AllocationList, DestructionPassesOverEntriesWithoutStorage)
{
    auto list = std::make_unique<AllocationList>();
    list->Add(QelPtr(qtIOPath, nullptr));
    list->Add(QelPtr(qtPtr, nullptr).Make(MakeInfo()));
    list->Add(QelPtr(qtListBox, nullptr));
    list.reset();   // the pointer storage is released; the rest is passed over
}

TEST(AllocationList, EntriesTakenOutInAnyOrderLeaveTheOthersInTheirOrder)
{
    // Enough entries that the list closes up its gaps more than once.
    AllocationList list;
    std::vector<QelPtr> values;
    for (int i = 0; i < 500; ++i) {
        values.push_back(QelPtr(qtLong, nullptr).Make(MakeInfo()));
        values.back().SetValue(static_cast<long>(i));
        list.Add(values.back());
    }
    // Every third from the front, then every other one of the rest from
    // the back: what is left is listed in the order it was added.
    std::vector<long> left;
    for (int i = 0; i < 500; ++i) {
        if (i % 3 == 0) {
            ASSERT_TRUE(list.Remove(values[static_cast<std::size_t>(i)], true));
        }
    }
    for (int i = 499; i >= 0; --i) {
        if (i % 3 != 0 && i % 2 == 0) {
            ASSERT_TRUE(list.Remove(values[static_cast<std::size_t>(i)], true));
        }
    }
    for (int i = 0; i < 500; ++i)
        if (i % 3 != 0 && i % 2 != 0)
            left.push_back(i);
    std::vector<long> listed;
    list.ForEach([&](const QelPtr& value) { listed.push_back(value.LValue()); });
    EXPECT_EQ(listed, left);
    EXPECT_EQ(list.Count(), left.size());
    EXPECT_FALSE(list.Remove(values[0], true));   // taken out already
    EXPECT_TRUE(list.Holds(values[1]));
}
