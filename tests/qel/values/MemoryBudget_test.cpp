// The memory budget of running programs: what is charged, what is refused
// and what is given back.
#include <gtest/gtest.h>

#include "values/AppStop.h"
#include "values/MemoryBudget.h"
#include "values/QelPtrArray.h"
#include "values/QelStructArray.h"
#include "values/QelTypedArrays.h"
#include "values/Stack.h"

namespace {

// A budget of room bytes above what is charged already, put back afterwards.
class Budget : public ::testing::Test {
protected:
    void SetUp() override { saved = MemoryBudget::Limit(); }
    void TearDown() override { MemoryBudget::SetLimit(saved); }
    void Allow(uint64_t room) { MemoryBudget::SetLimit(MemoryBudget::Used() + room); }

    uint64_t saved = 0;
};

TEST_F(Budget, ChargesAreRefusedPastTheLimitAndGivenBack)
{
    const uint64_t before = MemoryBudget::Used();
    Allow(1000);
    {
        MemoryCharge a;
        a.Set(600);
        MemoryCharge b;
        EXPECT_FALSE(b.TrySet(401));
        EXPECT_EQ(b.Bytes(), 0u);
        EXPECT_TRUE(b.TrySet(400));
        EXPECT_THROW(a.Set(601), AppStop);
        EXPECT_EQ(a.Bytes(), 600u);
        a.Set(100);  // shrinking always works and frees room
        EXPECT_TRUE(b.TrySet(900));
        EXPECT_EQ(MemoryBudget::Used(), before + 1000);
        // A copy holds no charge of its own.
        const MemoryCharge copy(a);
        EXPECT_EQ(copy.Bytes(), 0u);
    }
    EXPECT_EQ(MemoryBudget::Used(), before);
}

TEST_F(Budget, ArraysAreChargedForTheirStorage)
{
    const uint64_t before = MemoryBudget::Used();
    Allow(1 << 20);
    {
        // A shrink keeps the storage, and its charge; a copy holds the
        // size alone.
        QelDoubleArray numbers(1000);
        EXPECT_EQ(MemoryBudget::Used(), before + 8000);
        numbers.Resize(10);
        EXPECT_EQ(MemoryBudget::Used(), before + 8000);
        const QelDoubleArray copy(numbers);
        EXPECT_EQ(MemoryBudget::Used(), before + 8080);
        QelPtrArray handles(10);
        EXPECT_EQ(MemoryBudget::Used(), before + 8080 + 10 * sizeof(QelPtr));
    }
    EXPECT_EQ(MemoryBudget::Used(), before);

    // An array grown an element at a time is charged for all it holds: the
    // room it grew into and the storages it grew out of, which stay for the
    // element handles of the old places.
    {
        QelLongArray grown(1);
        for (int i = 0; i < 1000; ++i)
            grown.AppendLong(i);
        uint64_t held = 0;
        for (std::size_t room = 1; room < 1001; room *= 2)
            held += room * sizeof(int64_t);
        EXPECT_EQ(MemoryBudget::Used(), before + held + 1024 * sizeof(int64_t));
    }
    EXPECT_EQ(MemoryBudget::Used(), before);

    // Past the budget: "Out of Memory", and nothing is left charged.
    EXPECT_THROW(QelDoubleArray(200000), AppStop);
    QelLongArray grows(0);
    EXPECT_THROW(grows.Resize(200000), AppStop);
    EXPECT_EQ(grows.Size(), 0u);
    EXPECT_EQ(MemoryBudget::Used(), before);
}

TEST_F(Budget, AStructArrayIsChargedForItsElementsMembers)
{
    // Four members: each element holds four values and two lists naming
    // them, several times the element object itself.
    UserStructDef record("record");
    for (const char* name : {"a", "b", "c", "d"})
        record.elements.emplace_back(qtLong, MakeInfo(), name, "");
    const uint64_t before = MemoryBudget::Used();
    Allow(1000 * sizeof(UserStruct) * 2);
    EXPECT_THROW(QelStructArray(1000, record), AppStop);
    EXPECT_EQ(MemoryBudget::Used(), before);
    {
        const QelStructArray some(100, record);
        const uint64_t one = MemoryBudget::Used() - before;
        EXPECT_GE(one, 100 * (sizeof(UserStruct) + 8 * sizeof(UserStruct::Member)));
        const QelStructArray copy(some);
        EXPECT_EQ(MemoryBudget::Used() - before, 2 * one);
    }
    EXPECT_EQ(MemoryBudget::Used(), before);
}

TEST_F(Budget, AStackThatOutgrowsTheBudgetIsEmptiedAndEndsTheProgram)
{
    const uint64_t before = MemoryBudget::Used();
    Allow(64 * 1024);
    Stack stack;
    bool stopped = false;
    long pushed = 0;
    try {
        for (; pushed < 100000; ++pushed)
            stack.Push(pushed);
    } catch (const AppStop&) {
        stopped = true;
    }
    EXPECT_TRUE(stopped);
    EXPECT_GT(pushed, 1000);
    EXPECT_EQ(stack.Count(), 0u);
    EXPECT_EQ(MemoryBudget::Used(), before);
}

}  // namespace
