/*
 * Exercises the program stack with numbers, handles and pointers, from pushes and typed pops to
 * the listing that Show makes. Numbers are stored as stack values of type qtStkLong or
 * qtStkDouble, while a pushed handle refers to storage kept elsewhere, which is why some pops
 * convert and others resolve first. Refused pops leave the item in place, and several tests go on
 * using it. The IS_ words push 1 or 0 above the item they judge, so the answer has to be popped
 * before the item is reached.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HeldValues.h"
#include "StructFixtures.h"

#include <cstdio>
#include "ProgramFixture.h"
#include "values/OwnedObject.h"
#include "values/Stack.h"

using StackTest = ProgramFixture;

TEST_F(StackTest, PopShortIntKeepsTheLow16Bits)
{
    stack().Push(40000L);
    stack().Push(-1.9);
    stack().Push(70000L);
    // Each value is cut to an integer and then to 16 bits: 70000 - 65536 = 4464, and 40000 - 65536
    // = -25536.
    EXPECT_EQ(stack().PopShortInt(), 4464);
    EXPECT_EQ(stack().PopShortInt(), -1);
    EXPECT_EQ(stack().PopShortInt(), -25536);
    EXPECT_EQ(stack().Ready(), 0);
}

TEST_F(StackTest, NumberPopsConvert)
{
    stack().Push(7);
    stack().Push(2.9);
    stack().Push(std::nan(""));
    EXPECT_EQ(stack().PopLongInt(), 0);   // NaN
    // LongValue reads the top without popping it, so 2.9 is still there, uncut, for PopDouble.
    EXPECT_EQ(stack().LongValue(), 2);
    EXPECT_EQ(stack().PopDouble(), 2.9);
    EXPECT_EQ(stack().PopDouble(), 7.0);
}

TEST_F(StackTest, NumberPopsRaiseOnEmptyAndNonNumbers)
{
    EXPECT_EQ(FatalErrorOf([&] { stack().PopLongInt(); }), "Stack Empty");
    EXPECT_EQ(FatalErrorOf([&] { stack().PopDouble(); }), "Stack Empty");
    Held array(qtDoubleArray, 0);
    Fill(array, {1});
    stack().Push(array.h);
    EXPECT_EQ(FatalErrorOf([&] { stack().PopLongInt(); }), "Stack item not numeric");
    EXPECT_EQ(FatalErrorOf([&] { stack().PopShortInt(); }), "Stack item not numeric");
    EXPECT_EQ(stack().Ready(), 1);   // nothing popped
    stack().Push(3L);
    EXPECT_EQ(FatalErrorOf([&] { stack().GetAddress(true); }), "Address required on stack");
    stack().Flush();
    EXPECT_EQ(FatalErrorOf([&] { stack().IF(); }), "Stack Empty");
}

TEST_F(StackTest, ShowListsItemsFromTheTop)
{
    stack().Push(7L);
    stack().Push(2.5);
    JStrings lines;
    lines.Add("old");
    stack().Show(lines);
    ASSERT_EQ(lines.Count(), 2u);
    EXPECT_EQ(lines.Strings(0), "0: (StkDouble) < 2.500000 >");
    EXPECT_EQ(lines.Strings(1), "1: (StkLong) < 7 >");
    // The second argument limits how many items are listed, counted from the top.
    stack().Show(lines, 1);
    ASSERT_EQ(lines.Count(), 1u);
    EXPECT_EQ(lines.Strings(0), "0: (StkDouble) < 2.500000 >");

    QelPtr held(qtEmpty, nullptr);
    stack().Push(qtPtr, &held);
    stack().Show(lines);
    // The address changes from run to run, so only the text around it is compared; rfind from
    // position 0 tests for a prefix.
    EXPECT_EQ(lines.Strings(0).rfind("0: (Ptr) < 0x", 0), 0u) << lines.Strings(0);
    EXPECT_NE(lines.Strings(0).find("> -> (Unknown!) < "), std::string::npos) << lines.Strings(0);
}

TEST_F(StackTest, ConditionalPopsLeaveTheStackAlone)
{
    EXPECT_EQ(stack().PopIF(qtIOPath), nullptr);
    stack().Push(5L);
    EXPECT_EQ(stack().PopIF(qtIOPath), nullptr);
    QelPtr handle;
    EXPECT_EQ(stack().PopIFArray(handle), nullptr);
    // The handle receives the type of the refused item, though nothing was popped.
    EXPECT_EQ(handle.type, qtStkLong);
    std::vector<double> values{9};
    EXPECT_FALSE(stack().Pop_MakeDoubleVector(values));
    EXPECT_EQ(values.size(), 1u);
    std::vector<int16_t> codes;
    EXPECT_EQ(stack().PopKeyCodes(codes, false), 0u);
    EXPECT_EQ(stack().Ready(), 1);
    EXPECT_EQ(FatalErrorOf([&] { stack().PopKeyCodes(codes, true); }), "Numeric Array required");

    Held pointers(qtPtrArray, 0);
    stack().Push(pointers.h);
    // A pointer array is an array but not a numeric one: this pop leaves it for PopIFArray to
    // take.
    EXPECT_FALSE(stack().Pop_MakeDoubleVector(values));
    EXPECT_EQ(stack().PopIFArray(handle), pointers.array());
}

TEST_F(StackTest, ObjectPopsResolvePointers)
{
    Held array(qtDoubleArray, 0);
    Fill(array, {1.5, 70000, -2});
    QelPtr variable = array.h;
    // Two steps lead to the array, from pointer to variable to array, and the pops here follow
    // both.
    QelPtr pointer(qtPtr, &variable);
    stack().Push(pointer);
    stack().IS_ARRAY();
    EXPECT_EQ(stack().PopLongInt(), 1);
    std::vector<double> values;
    EXPECT_TRUE(stack().Pop_MakeDoubleVector(values));
    EXPECT_EQ(values, (std::vector<double>{1.5, 70000, -2}));

    stack().Push(pointer);
    std::vector<int16_t> codes{1};
    EXPECT_EQ(stack().PopKeyCodes(codes, true), 3u);
    // Codes are added after those already in the vector, each cut to 16 bits: 1.5 gives 1 and
    // 70000 gives 4464. The returned 3 counts only the added ones.
    EXPECT_EQ(codes, (std::vector<int16_t>{1, 1, 4464, -2}));

    stack().Push(pointer);
    EXPECT_EQ(stack().PopAndResolve(), variable);
    EXPECT_TRUE(stack().PopAndResolve().IsEmpty());
}

TEST_F(StackTest, PopAddressTakesOnlyHandles)
{
    QelPtr handle(qtLong, &handle);
    EXPECT_FALSE(stack().PopAddress(handle));
    EXPECT_TRUE(handle.IsEmpty());
    stack().Push(2.0);
    handle = QelPtr(qtLong, &handle);
    EXPECT_FALSE(stack().PopAddress(handle));
    EXPECT_EQ(handle.type, qtStkDouble);
    // Only type is written for a number; ptr keeps its earlier value, so after false it does not
    // belong to the item.
    EXPECT_EQ(handle.ptr, &handle);
    EXPECT_EQ(stack().Ready(), 1);
    long n = 4;
    stack().Push(qtLong, &n);
    EXPECT_TRUE(stack().PopAddress(handle));
    EXPECT_EQ(handle, QelPtr(qtLong, &n));
}

TEST_F(StackTest, TypedTopReadsThePayload)
{
    stack().Push(12L);
    // With true, the stack number is presented as a plain qtLong that LValue can read; with false
    // its stored type is kept.
    QelPtr top = stack().NextNonPtrItem(true);
    EXPECT_EQ(top.type, qtLong);
    EXPECT_EQ(top.LValue(), 12);
    EXPECT_EQ(stack().NextNonPtrItem(false).type, qtStkLong);
    EXPECT_TRUE(Stack().NextNonPtrItem(true).IsEmpty());
}

TEST_F(StackTest, StackWords)
{
    stack().Drop(3);
    stack().Swap(0);
    stack().Push(1L);
    stack().Swap(1);   // one item: nothing
    stack().Push(2L);
    stack().Push(3L);
    stack().Swap(2);   // ROT-like exchange of top and third
    // The items 1 2 3 became 3 2 1; after this pop, Dup makes them 3 2 2.
    EXPECT_EQ(stack().PopLongInt(), 1);
    stack().Dup();
    EXPECT_EQ(stack().Ready(), 3);
    stack().Drop(5);
    EXPECT_EQ(stack().Ready(), 0);
    // An empty stack counts as holding qtEmpty, so the answer is 1.
    stack().IS_SpecificType(qtEmpty);
    EXPECT_EQ(stack().PopLongInt(), 1);
    stack().Push(2.0);
    stack().IS_NUMERIC();
    EXPECT_EQ(stack().PopLongInt(), 1);
    stack().IS_SpecificType(qtCharArray);
    EXPECT_EQ(stack().PopLongInt(), 0);
    EXPECT_EQ(stack().NextItem(), qtStkDouble);
}

TEST_F(StackTest, ModesAndCopies)
{
    Stack fresh;
    EXPECT_TRUE(fresh.Radians());
    EXPECT_FALSE(fresh.MathErrors());
    Stack degrees;
    degrees.SetRadians(false);
    degrees.Push(1L);
    fresh.Set(degrees);
    EXPECT_FALSE(fresh.Radians());
    EXPECT_EQ(fresh.Ready(), 1);
}

namespace {
class Gadget : public OwnedObject {
public:
    explicit Gadget(QelApp* app) : OwnedObject(app) {}
};
}  // namespace

TEST_F(StackTest, IfTestsTruthAndPops)
{
    // Zero of either sign is false and NaN, not being equal to zero, is true.
    const struct {
        bool isDouble;
        double value;
        bool truth;
    } numbers[] = {{false, 0, false}, {false, -3, true}, {true, -0.0, false}, {true, 0.25, true}, {true, NAN, true}};
    for (const auto& n : numbers) {
        if (n.isDouble)
            stack().Push(n.value);
        else
            stack().Push(static_cast<long>(n.value));
        EXPECT_EQ(stack().IF(), n.truth) << n.value;
        EXPECT_EQ(stack().Ready(), 0);
    }

    auto* gadget = new Gadget(&app);
    // The handle outlives the object, as a program's variable can.
    void* volatile address = static_cast<OwnedObject*>(gadget);
    QelPtr h(qtDispInfo, address);
    stack().Push(h);
    EXPECT_TRUE(stack().IF());
    delete gadget;
    stack().Push(h);
    // A handle to a deleted object is false, and IF still pops it.
    EXPECT_FALSE(stack().IF());
    EXPECT_EQ(stack().Ready(), 0);
    stack().Push(qtListBox, nullptr);
    EXPECT_FALSE(stack().IF());

    int anything = 0;
    stack().Push(qtFct, &anything);
    EXPECT_TRUE(stack().IF());
}

TEST_F(StackTest, ShowNamesStructsWithoutTheIndex)
{
    UserStructDef def = Def("Point", {Member(qtDouble, "x"), Member(qtDouble, "y")});
    const QelPtr value = QelPtr(qtUserStruct, nullptr).Make(MakeInfo(0u, &def));
    const QelPtr array = QelPtr(qtStructArray, nullptr).Make(MakeInfo(2u, &def));
    stack().Push(array);
    stack().Push(value);
    stack().Push(3L);
    JStrings lines;
    stack().Show(lines);
    char expected[64];
    std::snprintf(expected, sizeof expected, "(STRUCT Point) <%p>", value.ptr);
    EXPECT_EQ(lines.Strings(1), expected);
    std::snprintf(expected, sizeof expected, "(STRUCT[*] Point) <%p>", array.ptr);
    EXPECT_EQ(lines.Strings(2), expected);
    // The stack lets go of both handles before the values behind them are destroyed.
    stack().Flush();
    value.Suicide();
    array.Suicide();
}
