/*
 * Runs the array keywords as source text and checks what they leave behind. A case pushes held
 * arrays on the operand stack, runs a snippet that adds numbers and a keyword, and then reads the
 * popped result, the array itself or the fatal error's message. Successive snippets share one
 * stack, so the order of pushes is the operand order under test, and loops that may leave operands
 * behind flush first. Positions in the source text count from 1.
 */
#include <gtest/gtest.h>

#include "KeywordRunner.h"
#include "compiler/Fct.h"
#include "io/BufferPath.h"
#include "HeldValues.h"
#include "values/Module.h"
#include "values/QelPtrArray.h"

namespace {

class ArrayKeywords : public KeywordRunner {
protected:
    // A Long array of the values, pushed.
    QelArray* PushLongs(Held& held, const std::vector<double>& values)
    {
        Fill(held, values);
        stack().Push(held.h);
        return held.array();
    }
};

// The ready count is held between 0 and the array's size: with size 5, asking for 10 gives 5 and
// asking for -3 gives 0. The first call has the array below the number, the second above it.
TEST_F(ArrayKeywords, SizeReadyAndSetReadyTakeEitherOrder)
{
    Held a(qtLongArray, 5);
    stack().Push(a.h);
    Run("10 SETREADY");
    EXPECT_EQ(a.array()->Ready(), 5u);
    Run("-3");
    stack().Push(a.h);
    Run("SETREADY");
    EXPECT_EQ(a.array()->Ready(), 0u);
    stack().Push(a.h);
    Run("8 RESIZE");
    stack().Push(a.h);
    Run("SIZE");
    EXPECT_EQ(stack().PopLongInt(), 8);
    stack().Push(a.h);
    Run("-1 RESIZE");   // refused: nothing changes
    EXPECT_EQ(a.array()->Size(), 8u);
    stack().Push(a.h);
    // Growing the array to 8 added room only; the ready count is still the 0 set before.
    Run("READY");
    EXPECT_EQ(stack().PopLongInt(), 0);

    BufferPath path("x");
    stack().Push(qtIOPath, &path);
    Run("READY");
    EXPECT_EQ(stack().PopLongInt(), 1);
    EXPECT_EQ(FatalErrorOf([&] { Run("5 SIZE"); }), "Array required");
}

TEST_F(ArrayKeywords, PickGivesAnElementOrNamesTheArray)
{
    auto* module = new Module("Main", 1, nullptr);
    Held held(qtLongArray, 5);
    QelArray* a = held.array();
    // The symbol ties the handle to the name "a", which the range error's details line prints
    // below.
    module->publicSyms.MakeNew("a", held.h, module);
    app.SetFirstModule(module);
    Fill(held, {1, 2, 3, 4, 5});

    Run("20");
    stack().Push(held.h);
    // The stack holds 20, the array and 2. PICK turns the upper two into an element, and = stores
    // the 20 there. Position 2 in the source is index 1 for GetLong.
    Run("2 PICK =");
    EXPECT_EQ(a->GetLong(1), 20);
    Run("5");
    stack().Push(held.h);
    Run("PICK VAL");
    EXPECT_EQ(stack().PopLongInt(), 5);

    // 6 is just past the last position and 0 just before the first, so both ends of the range
    // check are covered.
    for (const char* n : {"6", "0"}) {
        stack().Flush();
        stack().Push(held.h);
        EXPECT_EQ(FatalErrorOf([&] { Run(std::string(n) + " PICK"); }), "Value out of range");
        EXPECT_EQ(reports.back()[1], std::string("Details: a[") + n + "], but max is 5");
    }
}

TEST_F(ArrayKeywords, FindSearchesByValueRunOrRecord)
{
    Held chars(qtCharArray, 5);
    SetText(chars, "abc");
    Held bc(qtCharArray, 5);
    SetText(bc, "bc");
    stack().Push(chars.h);
    // 98 is the character code of 'b', which stands at position 2 of "abc". A miss gives 0, which
    // is no valid position.
    Run("98 FIND");
    EXPECT_EQ(stack().PopLongInt(), 2);
    stack().Push(chars.h);
    stack().Push(bc.h);
    Run("FIND");
    EXPECT_EQ(stack().PopLongInt(), 2);
    stack().Push(chars.h);
    Run("120 FIND");
    EXPECT_EQ(stack().PopLongInt(), 0);

    Held floats(qtFloatArray, 3);
    Fill(floats, {0.5, 0.1});
    stack().Push(floats.h);
    // A FLOAT cannot hold 0.1 as exactly as a DOUBLE does, so this hit depends on a comparison
    // that allows for the element's narrower kind.
    Run("0.1 FIND");
    EXPECT_EQ(stack().PopLongInt(), 2);

    // A record search through a subscript: the second field of each record.
    long k1 = 7, k2 = 9;
    Held r1(qtPtrArray, 2), r2(qtPtrArray, 2), records(qtPtrArray, 2);
    // Both records share this first field, so only the second one can tell them apart.
    long zero = 0;
    r1.array()->AppendPtr(QelPtr(qtLong, &zero));
    r1.array()->AppendPtr(QelPtr(qtLong, &k1));
    r2.array()->AppendPtr(QelPtr(qtLong, &zero));
    r2.array()->AppendPtr(QelPtr(qtLong, &k2));
    records.array()->AppendPtr(r1.h);
    records.array()->AppendPtr(r2.h);
    stack().Push(records.h);
    // 2 is the field to look at and 9 the value wanted. The second record holds k2, which is 9, so
    // the answer is its position, 2.
    Run("2 9 FIND");
    EXPECT_EQ(stack().PopLongInt(), 2);
    // PFIND finds the handle itself.
    stack().Push(r1.h);
    stack().Push(qtLong, &k1);
    Run("PFIND");
    EXPECT_EQ(stack().PopLongInt(), 2);
    stack().Push(r1.h);
    // k1 also holds 7, but a plain number is not the handle stored in the array, so nothing is
    // found.
    Run("7 PFIND");
    EXPECT_EQ(stack().PopLongInt(), 0);
    stack().Push(chars.h);
    EXPECT_EQ(FatalErrorOf([&] { Run("1 98 FIND"); }), "Pointer Array required");
}

TEST_F(ArrayKeywords, SubsetCopiesARangeOrNothing)
{
    Held six(qtIntArray, 6);
    Fill(six, {1, 2, 3, 4, 5, 6});
    stack().Push(six.h);
    // Without flags the two numbers are the first and last positions, both included: 2 4 copies
    // three elements.
    Run("2 4 SUBSET");
    QelPtr made = stack().PopAndResolve();
    ASSERT_EQ(made.type, qtIntArray);
    EXPECT_EQ(Elements(IsArray(made)), "2 3 4");
    EXPECT_EQ(app.Allocations().Count(), 1u);

    // start count array flags, with bit 0: a count.
    Run("5 2");
    stack().Push(six.h);
    // With bit 0 set the 2 counts elements, so the copy takes positions 5 and 6. Read as an end
    // position it would lie before the start and give an empty array.
    Run("1 SUBSET");
    EXPECT_EQ(Elements(IsArray(stack().PopAndResolve())), "5 6");

    // Into a given destination (bit 1).
    Held dest(qtIntArray, 1);
    stack().Push(dest.h);
    Run("1 3");
    stack().Push(six.h);
    Run("2 SUBSET");
    // The result is the destination handle itself, and its array has grown from one element to
    // three.
    EXPECT_EQ(stack().PopAndResolve(), dest.h);
    EXPECT_EQ(Elements(dest.array()), "1 2 3");
    Run("1 3");
    stack().Push(six.h);
    EXPECT_EQ(FatalErrorOf([&] { Run("2 SUBSET"); }), "Missing dest array for SUBSET");

    // A start before the first position or an end before the start: empty.
    for (const char* range : {"0 3", "-5 2", "4 2"}) {
        stack().Flush();
        stack().Push(six.h);
        Run(std::string(range) + " SUBSET");
        EXPECT_EQ(IsArray(stack().PopAndResolve())->Ready(), 0u) << range;
    }
}

TEST_F(ArrayKeywords, MoveInsertDeleteCompareAppendLock)
{
    Held a(qtLongArray, 5);
    Fill(a, {1, 2, 3, 4, 5});
    // The operands are target, source and count. Only three elements remain from position 3, so
    // the 10 becomes 3 and 3 4 5 land on positions 1 to 3, leaving the last two as they were.
    Run("1 3 10");
    stack().Push(a.h);
    Run("AMOVE");   // the count is cut to what fits
    EXPECT_EQ(Elements(a.array()), "3 4 5 4 5");
    Run("0 1 2");
    stack().Push(a.h);
    Run("AMOVE");   // position 0 is outside: nothing moves
    EXPECT_EQ(Elements(a.array()), "3 4 5 4 5");

    // Deleting 100 elements from position 2 stops at the end. The size shrinks along with the
    // ready count, so the INSERT below has to enlarge the array.
    Run("2 100");
    stack().Push(a.h);
    Run("DELETE");
    EXPECT_EQ(a.array()->Ready(), 1u);
    EXPECT_EQ(a.array()->Size(), 1u);

    Held b(qtLongArray, 2);
    Fill(b, {8, 9});
    stack().Push(b.h);
    Run("1");
    stack().Push(a.h);
    Run("INSERT");
    EXPECT_EQ(Elements(a.array()), "8 9 3");

    Held full(qtLongArray, 2);
    Fill(full, {1, 2});
    Run("1");
    stack().Push(full.h);
    Run("LOCK");
    stack().Push(b.h);
    Run("1");
    stack().Push(full.h);
    Run("INSERT");
    EXPECT_EQ(Elements(full.array()), "1 2");
    Run("9");
    stack().Push(full.h);
    Run("APP");   // refused silently
    EXPECT_EQ(full.array()->Ready(), 2u);
    // The refused INSERT and APP still took their operands off the stack.
    EXPECT_TRUE(stack().Count() == 0);

    stack().Push(b.h);
    Run("7");
    stack().Push(a.h);
    Run("APP");
    EXPECT_EQ(Elements(a.array()), "8 9 3 7");

    Held copy(qtLongArray, 4);
    Fill(copy, {8, 9, 3, 7});
    stack().Push(b.h);   // left below, untouched
    stack().Push(a.h);
    stack().Push(copy.h);
    Run("COMPARE");
    EXPECT_EQ(stack().PopLongInt(), 1);

    // A number is never kept in a pointer array: its cell goes away.
    Held pointers(qtPtrArray, 0);
    Run("5");
    stack().Push(pointers.h);
    Run("APP");
    EXPECT_EQ(pointers.array()->Ready(), 0u);
}

TEST_F(ArrayKeywords, ExtremesAndInterpolation)
{
    Held a(qtLongArray, 3);
    // The largest value occurs twice, and the position of the first one is given.
    Fill(a, {3, 7, 7});
    stack().Push(a.h);
    Run("AMAXI");
    EXPECT_EQ(stack().PopLongInt(), 2);
    stack().Push(a.h);
    Run("AMINI");
    EXPECT_EQ(stack().PopLongInt(), 1);
    Held empty(qtLongArray, 3);
    stack().Push(empty.h);
    Run("AMINI");
    EXPECT_EQ(stack().PopLongInt(), -1);
    Held pointers(qtPtrArray, 1);
    stack().Push(pointers.h);
    EXPECT_EQ(FatalErrorOf([&] { Run("AMAXI"); }), "Numeric Array required");

    Held xs(qtDoubleArray, 3), ys(qtDoubleArray, 3), xd(qtDoubleArray, 3), yd(qtDoubleArray, 3);
    Fill(xs, {1, 2, 3});
    Fill(ys, {10, 20, 30});
    Fill(xd, {3, 2, 1});
    Fill(yd, {30, 20, 10});
    // The points lie on y = 10x, once with rising and once with falling xs. 2.5 falls between two
    // points and gives 25, while 4 lies outside and continues the line to 40.
    const struct {
        Held& y;
        Held& x;
        const char* at;
        double value;
    } cases[] = {
        {ys, xs, "2.5", 25}, {ys, xs, "4", 40}, {ys, xs, "2", 20}, {ys, xs, "0", 0},
        {yd, xd, "2.5", 25}, {yd, xd, "4", 40}, {yd, xd, "1", 10},
    };
    for (const auto& c : cases) {
        stack().Flush();
        stack().Push(c.y.h);
        stack().Push(c.x.h);
        Run(std::string(c.at) + " INTERPOL");
        EXPECT_EQ(stack().NextItem(), qtStkDouble);
        EXPECT_DOUBLE_EQ(TopDouble(), c.value) << c.at;
    }

    // Fewer ys than xs: only as many xs take part, and the xs stay as they were.
    Held two(qtDoubleArray, 2);
    Fill(two, {10, 20});
    stack().Flush();
    stack().Push(two.h);
    stack().Push(xs.h);
    Run("3 INTERPOL");
    // Only the points (1, 10) and (2, 20) are used, and their line reaches 30 at x = 3.
    EXPECT_DOUBLE_EQ(TopDouble(), 30.0);
    EXPECT_EQ(xs.array()->Ready(), 3u);
}

}  // namespace
