/*
 * Runs short keyword programs against the operand stack and checks what they leave behind.
 * Operands reach the stack either as text passed to Run or as typed handles pushed straight onto
 * stack(), and both can be mixed because the stack keeps its contents between Run calls. Results
 * are read by popping, so the expectations stand in order from the top item down. Refused
 * operations show up in the collected reports, which grow through a test.
 */
#include <gtest/gtest.h>

#include "KeywordRunner.h"
#include "io/BufferPath.h"
#include "HeldValues.h"

namespace {

class StackKeywords : public KeywordRunner {};

TEST_F(StackKeywords, ShufflesAndCounts)
{
    // ROT exchanges the top and third items: 1 2 3 becomes 3 2 1, with 1 on top. With only two
    // items it leaves them alone.
    Run("1 2 3 ROT");
    EXPECT_EQ(stack().PopLongInt(), 1);
    EXPECT_EQ(stack().PopLongInt(), 2);
    EXPECT_EQ(stack().PopLongInt(), 3);
    Run("1 2 ROT");
    EXPECT_EQ(stack().PopLongInt(), 2);
    Run("DROP FLUSH TYPE");
    EXPECT_EQ(stack().PopLongInt(), 0);   // TYPE on an empty stack
    Run("1 2 3 4 STKSIZE");
    EXPECT_EQ(stack().PopLongInt(), 4);
    // The 4 comes from STKREADY; STKRESIZE and STKCHECK each use up their own 1, and the four
    // numbers below survive the resize.
    Run("STKREADY 1 STKRESIZE 1 STKCHECK");
    EXPECT_EQ(stack().PopLongInt(), 4);
    Run("DUP SWAP 2.5 TYPE");
    EXPECT_EQ(stack().PopLongInt(), 2);
    Run("ADR?");
    EXPECT_EQ(stack().PopLongInt(), 0);
    // TYPE and ADR? push an answer without taking the item they look at, so 1 2 3 4 4 and 2.5
    // remain.
    EXPECT_EQ(stack().Count(), 6u);
    Run("FLUSH DROP DUP SWAP ROT");   // nothing to work on: nothing happens
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(StackKeywords, ShowListsTheTopItems)
{
    BufferPath path;
    Run("0");
    stack().Push(qtIOPath, &path);
    Run("SHOW");
    EXPECT_EQ(path.MakeString(), "StackEmpty!");
    EXPECT_EQ(stack().Count(), 0u);

    BufferPath listing;
    // The 10 is the count, taken along with the path above it, so three items are left to list and
    // SHOW stops there.
    Run("7 8 9 10");
    stack().Push(qtIOPath, &listing);
    Run("SHOW");
    EXPECT_EQ(listing.MakeString(), "0: (StkLong) < 9 >\n1: (StkLong) < 8 >\n2: (StkLong) < 7 >\n");
    EXPECT_EQ(stack().Count(), 3u);

    // Fewer than the stack holds: the top ones.
    BufferPath top;
    Run("2");
    stack().Push(qtIOPath, &top);
    Run("SHOW");
    EXPECT_EQ(top.MakeString(), "0: (StkLong) < 9 >\n1: (StkLong) < 8 >\n");
    EXPECT_EQ(stack().Count(), 3u);

    BufferPath nothing;
    Run("-1");
    stack().Push(qtIOPath, &nothing);
    Run("SHOW");
    EXPECT_EQ(nothing.MakeString(), "");
    // Without a path the listing goes to the OS display path.
    Run("1 SHOW");
    EXPECT_EQ(stack().Count(), 3u);
    EXPECT_EQ(listing.MakeString(), "0: (StkLong) < 9 >\n1: (StkLong) < 8 >\n2: (StkLong) < 7 >\n");
}

// PopAndResolve on an empty stack gives the empty handle, and VAL and PVAL
// push what they resolved.
TEST_F(StackKeywords, ValAndPvalOnAnEmptyStackPushTheEmptyHandle)
{
    for (const char* word : {"VAL", "PVAL"}) {
        Run("FLUSH");
        Run(word);
        ASSERT_EQ(stack().Count(), 1u) << word;
        EXPECT_EQ(stack().NextItem(), qtEmpty) << word;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(StackKeywords, AssignmentStoresThroughPointers)
{
    // The value lies below and the target on top; here the target is the number 7, which has no
    // variable behind it.
    Run("5 7 =");
    EXPECT_EQ(Errors(), std::vector<std::string>{"Storing to a (temp) STK_LONG or STK_DOUBLE"});
    EXPECT_EQ(types.back(), rtNotFatal);
    EXPECT_EQ(reports.back()[1].rfind("Details:", 0), std::string::npos);
    EXPECT_EQ(stack().Count(), 0u);

    long target = 0;
    QelPtr pointer(qtLong, &target);
    Run("5");
    stack().Push(qtPtr, &pointer);
    Run("=");
    EXPECT_EQ(target, 5);
    EXPECT_EQ(pointer, QelPtr(qtLong, &target));
    EXPECT_EQ(stack().Count(), 0u);

    // A handle assigned to a PTR variable changes the pointer itself.
    long other = 3;
    stack().Push(qtLong, &other);
    stack().Push(qtPtr, &pointer);
    Run("=");
    EXPECT_EQ(pointer, QelPtr(qtLong, &other));

    BufferPath path;
    stack().Push(qtIOPath, &path);
    stack().Push(qtLong, &target);
    Run("=");
    // Errors accumulate, so this is the second one; a refused store still takes both operands and
    // leaves target at 5.
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors().back(), "Mismatched Arrays");
    EXPECT_EQ(reports.back()[1], "Details: Illegal '=': Can't equate 'IOpath' to 'Long'");
    EXPECT_EQ(target, 5);
    EXPECT_EQ(stack().Count(), 0u);

    // A number assigned to a pointer that points nowhere is refused: the
    // pointer would keep the address of a stack cell.
    QelPtr empty;
    Run("5");
    stack().Push(qtPtr, &empty);
    Run("=");
    ASSERT_EQ(Errors().size(), 3u);
    EXPECT_EQ(reports.back()[1], "Details: Illegal '=': Can't equate 'Long' to 'Ptr'");
    EXPECT_EQ(empty, QelPtr());
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(StackKeywords, ValuesAddressesAndPointers)
{
    int16_t seven = 7;
    stack().Push(qtInt, &seven);
    Run("VAL");
    EXPECT_EQ(stack().NextItem(), qtStkLong);
    Run("VAL PVAL PDRF PTRTOLL");   // numbers stay as they are
    EXPECT_EQ(stack().PopLongInt(), 7);

    long target = 42;
    QelPtr pointer;
    stack().Push(qtLong, &target);
    stack().Push(qtPtr, &pointer);
    Run("PTRSET");
    EXPECT_EQ(pointer, QelPtr(qtLong, &target));
    stack().Push(qtPtr, &pointer);
    Run("DUP VAL");
    EXPECT_EQ(stack().PopLongInt(), 42);
    Run("DUP PVAL");
    EXPECT_EQ(stack().PopAndResolve(), QelPtr(qtLong, &target));
    // Leaves the pointer, the 1 from ADR? and, on top, the handle of target that PDRF made from
    // the duplicate.
    Run("DUP ADR? SWAP PDRF");
    EXPECT_EQ(stack().NextItem(), qtLong);
    EXPECT_EQ(stack().GetAddress(false), &target);
    Run("PTRTOLL");
    // PTRTOLL splits the handle into two numbers, the type above the address.
    EXPECT_EQ(stack().PopLongInt(), qtLong);
    EXPECT_EQ(stack().PopLongInt(), reinterpret_cast<long>(&target));
    EXPECT_EQ(stack().PopLongInt(), 1);
    EXPECT_EQ(stack().PopAndResolve(), QelPtr(qtLong, &target));

    stack().Push(qtLong, &target);
    stack().Push(qtLong, &target);
    Run("PTRSET");
    EXPECT_EQ(Errors(), std::vector<std::string>{"ILLEGAL PTRSET"});
    EXPECT_EQ(stack().Count(), 0u);
}

}  // namespace
