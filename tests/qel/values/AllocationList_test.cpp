#include <gtest/gtest.h>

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
