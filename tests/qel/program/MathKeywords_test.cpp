/*
 * Runs short postfix programs through the keyword dispatch table and checks the arithmetic,
 * comparison, bit and array words by what they leave on the operand stack, in variables and in
 * arrays. Operands are either written as literals in the program text or pushed beforehand as
 * handles to locals, which must outlive the run because results are written through them. The
 * stack and the collected reports carry over from one Run to the next within a test, so a flush or
 * clear marks where a check starts afresh.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "KeywordRunner.h"
#include "io/BufferPath.h"
#include "HeldValues.h"
#include "values/QelPtrArray.h"

namespace {

class MathKeywords : public KeywordRunner {};

// The expected value is a double even for integer results; the type field is what tells 3 from
// 3.0.
struct ScalarCase {
    const char* program;
    QelType type;
    double value;
};

TEST_F(MathKeywords, StackNumbersFollowTheTypeRules)
{
    // Two stack integers stay integers and one double operand makes the result a double,
    // comparisons included, but ^ gives a double even for 3 2. Integer division truncates toward
    // zero, so -7 2 / is -3 and the remainder keeps the sign of -7. A positive BSHIFT count shifts
    // right with the sign kept and a negative one shifts left; the count is taken modulo 64, so
    // 256 68 shifts by 4 and gives 16.
    const ScalarCase cases[] = {
        {"7 2 /", qtStkLong, 3},
        {"7 2.0 /", qtStkDouble, 3.5},
        {"7.0 2 /", qtStkDouble, 3.5},
        {"-7 2 /", qtStkLong, -3},
        {"7.5 2 MOD", qtStkDouble, 1.0},
        {"-7 2 MOD", qtStkLong, -1},
        {"3 2 ^", qtStkDouble, 9.0},
        {"0 0 ^", qtStkDouble, 0.0},
        {"5 0 ^", qtStkDouble, 1.0},
        {"-2 3 ^", qtStkDouble, -8.0},
        {"1.0 1.0000000000000001 ==", qtStkDouble, 1.0},
        {"1.0 1.001 ==", qtStkDouble, 0.0},
        {"1 2 <>", qtStkLong, 1},
        {"-1 4 BSHIFT", qtStkLong, -1},
        {"1 -4 BSHIFT", qtStkLong, 16},
        {"256 68 BSHIFT", qtStkLong, 16},
        {"12 10 BINAND", qtStkLong, 8},
        {"12 10 BINIOR", qtStkLong, 14},
        {"12 10 BINEOR", qtStkLong, 6},
        {"3 5 MIN", qtStkLong, 3},
        {"3 5.5 MAX", qtStkDouble, 5.5},
        {"2 3 <", qtStkLong, 1},
        {"2 3 >=", qtStkLong, 0},
        {"0 1 AND", qtStkLong, 0},
        {"0 1 OR", qtStkLong, 1},
        {"1 0 ATAN2", qtStkDouble, 0.0},
        {"5 CHS", qtStkLong, -5},
        {"-3 ABS", qtStkLong, 3},
        {"-2.5 ABS", qtStkDouble, 2.5},
        {"0 BINCMP", qtStkLong, -1},
        {"97 UPC", qtStkLong, 65},
        {"65 LWC", qtStkLong, 97},
        {"0 NOT", qtStkLong, 1},
        {"4 SQRT", qtStkDouble, 2.0},
        {"100 LGT", qtStkDouble, 2.0},
        {"0 EXP", qtStkDouble, 1.0},
    };
    for (const ScalarCase& c : cases) {
        stack().Flush();
        Run(c.program);
        // Exactly one item left proves that the operands were consumed.
        ASSERT_EQ(stack().Count(), 1u) << c.program;
        EXPECT_EQ(stack().NextItem(), c.type) << c.program;
        EXPECT_DOUBLE_EQ(TopDouble(), c.value) << c.program;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(MathKeywords, IntegerEdgesWrapInsteadOfOverflowing)
{
    // Results keep the low 64 bits: 4611686018427387904 is 2^62, and times 4 it is 2^64, which
    // leaves 0. The quotient of the smallest long and -1 has no long value and is undefined in
    // plain C++, so it needs its own case. Shift counts of -64 and of the smallest long are both
    // multiples of 64 and move nothing.
    const struct {
        const char* program;
        long value;
    } cases[] = {
        {"-9223372036854775808 -1 /", LONG_MIN},
        {"-9223372036854775808 -1 MOD", 0},
        {"9223372036854775807 1 +", LONG_MIN},
        {"-9223372036854775808 1 -", LONG_MAX},
        {"4611686018427387904 4 *", 0},
        {"-9223372036854775808 CHS", LONG_MIN},
        {"-9223372036854775808 ABS", LONG_MIN},
        {"1 -64 BSHIFT", 1},
        {"1 -9223372036854775808 BSHIFT", 1},
    };
    for (const auto& c : cases) {
        stack().Flush();
        Run(c.program);
        EXPECT_EQ(TopLong(), c.value) << c.program;
    }
}

TEST_F(MathKeywords, RealsOutOfAnIntegerRangeStoreZero)
{
    int16_t small = 5;
    long big = 7;
    // The result goes back into the variable behind the handle. 1e10 does not fit 16 bits and is
    // stored as 0, not clamped to 32767.
    stack().Push(qtInt, &small);
    Run("1e10 MAX");
    EXPECT_EQ(small, 0);
    stack().Push(qtLong, &big);
    Run("1e30 MAX");
    EXPECT_EQ(big, 0);
    big = 7;
    stack().Push(qtLong, &big);
    stack().Push(std::nan(""));
    Run("+");   // a NaN operand enters the integer work type as 0
    // 7 + 0 stays 7; a NaN result stored as zero would have left 0 here.
    EXPECT_EQ(big, 7);
    char c = 0;
    stack().Push(qtChar, &c);
    Run("300 +");
    EXPECT_EQ(c, 44);   // the low 8 bits
}

TEST_F(MathKeywords, RestrictedOperationsReportOrGiveZero)
{
    Run("-8 0.5 ^");
    EXPECT_EQ(Errors(), std::vector<std::string>{"Negative value to non-integer power"});
    EXPECT_EQ(types.back(), rtNotFatal);
    // The refused operation drops the exponent and leaves the base as the result, just as 5 0 /
    // below leaves 5.
    EXPECT_DOUBLE_EQ(TopDouble(), -8.0);

    stack().Flush();
    Run("5 0 /");
    EXPECT_EQ(Errors().back(), "Divide by zero");
    EXPECT_EQ(stack().NextItem(), qtStkLong);
    EXPECT_EQ(TopLong(), 5);

    stack().Flush();
    Run("0 SQRT");
    EXPECT_EQ(Errors().back(), "Argument out of range");
    EXPECT_DOUBLE_EQ(TopDouble(), 0.0);
    stack().Flush();
    Run("2 ASIN 5 0 MOD");
    // Three reports from above plus one each for ASIN and MOD.
    EXPECT_EQ(Errors().size(), 5u);

    // With MATHERR on, the same operations give 0 silently.
    stack().Flush();
    reports.clear();
    Run("1 MATHERR 5 0 / -8 0.5 ^ 0 LOG");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(stack().Count(), 3u);
    // Popped in reverse order: LOG, then ^, then the division, whose 0 is still an integer.
    EXPECT_DOUBLE_EQ(stack().PopDouble(), 0.0);
    EXPECT_DOUBLE_EQ(stack().PopDouble(), 0.0);
    EXPECT_EQ(stack().PopLongInt(), 0);
    Run("0 MATHERR");
    EXPECT_FALSE(math_fudge);
}

TEST_F(MathKeywords, AnglesFollowTheStackMode)
{
    Run("DEG 90 SIN");
    EXPECT_NEAR(TopDouble(), 1.0, 1e-12);
    Run("DROP 1 ASIN");
    EXPECT_NEAR(TopDouble(), 90.0, 1e-5);
    EXPECT_FALSE(stack().Radians());
    Run("DROP RAD 0 COS");
    EXPECT_DOUBLE_EQ(TopDouble(), 1.0);
    EXPECT_DOUBLE_EQ(to_rad, 1.0);
    // A new stack starts in radians with MATHERR off, the state that TearDown puts back for the
    // next test.
    EXPECT_TRUE(Stack().Radians());
    EXPECT_FALSE(Stack().MathErrors());
}

TEST_F(MathKeywords, ArraysWorkElementByElementInPlace)
{
    Held ints(qtIntArray, 3);
    Fill(ints, {1, 2, 3});
    stack().Push(ints.h);
    Run("2.5 +");   // the work type is long: 2.5 enters as 2
    ASSERT_EQ(stack().Count(), 1u);
    EXPECT_EQ(stack().NextItem(), qtIntArray);
    EXPECT_EQ(Elements(ints.array()), "3 4 5");

    // Array with array: only as far as the shorter ready count.
    Held doubles(qtDoubleArray, 3);
    Fill(doubles, {1, 2, 3});
    Held two(qtDoubleArray, 2);
    Fill(two, {10, 20});
    stack().Flush();
    stack().Push(doubles.h);
    stack().Push(two.h);
    Run("+");
    EXPECT_EQ(Elements(doubles.array()), "11 22 3");

    // A number then an array folds the array into the number (which, as
    // the top operand is no stack integer, works as a stack double).
    stack().Flush();
    stack().Push(0L);
    stack().Push(ints.h);
    Run("+");
    EXPECT_EQ(stack().NextItem(), qtStkDouble);
    // The array was changed in place to 3 4 5 above, so the fold is 0 + 3 + 4 + 5.
    EXPECT_EQ(TopLong(), 12);

    stack().Flush();
    stack().Push(doubles.h);
    // A comparison also overwrites the elements, here 11 22 3, with 0 or 1.
    Run("12 >");
    EXPECT_EQ(Elements(doubles.array()), "0 1 0");
}

TEST_F(MathKeywords, PointerArraysReachWhatTheyHold)
{
    long x = 3;
    Held ints(qtIntArray, 2);
    Fill(ints, {1, 2});
    Held pointers(qtPtrArray, 2);
    pointers.array()->AppendPtr(QelPtr(qtLong, &x));
    pointers.array()->AppendPtr(ints.h);
    stack().Push(pointers.h);
    // Each word goes through the pointers to the long and to the nested array's elements: 3
    // becomes 30, then -30.
    Run("10 * CHS");
    EXPECT_EQ(x, -30);
    EXPECT_EQ(Elements(ints.array()), "-10 -20");

    stack().Flush();
    Run("0");
    stack().Push(pointers.h);
    Run("SUM");
    // The nested elements count one by one: -30 - 10 - 20.
    EXPECT_DOUBLE_EQ(TopDouble(), -60.0);

    // A pointer array that holds itself stops at the nesting guard.
    Held loop(qtPtrArray, 1);
    loop.array()->AppendPtr(loop.h);
    stack().Flush();
    stack().Push(loop.h);
    EXPECT_EQ(FatalErrorOf([&] { Run("1 +"); }), "Too much recursion");
}

TEST_F(MathKeywords, SameComparesHandles)
{
    long x = 1, y = 1;
    stack().Push(qtLong, &x);
    // SAME takes only the top item and pushes its answer above the deeper one, so x remains for
    // the next comparison. y holds the same value at another address and does not match.
    stack().Push(qtLong, &x);
    Run("SAME");
    EXPECT_EQ(stack().PopLongInt(), 1);
    EXPECT_EQ(stack().NextItem(), qtLong);   // the deeper item stays
    stack().Push(qtLong, &y);
    Run("SAME");
    EXPECT_EQ(stack().PopLongInt(), 0);
    Run("1 SAME");
    EXPECT_EQ(stack().PopLongInt(), 0);
    stack().Flush();
    // Equal plain numbers are not the same either, since neither is a handle.
    Run("1 1 SAME");
    EXPECT_EQ(stack().PopLongInt(), 0);
}

TEST_F(MathKeywords, SumTrimAndRandom)
{
    Held longs(qtLongArray, 3);
    Fill(longs, {1, 2, 3});
    stack().Push(longs.h);
    Run("SUM");
    EXPECT_EQ(stack().NextItem(), qtStkLong);
    EXPECT_EQ(TopLong(), 6);

    Run("SUM");   // a number is refused and stays
    EXPECT_EQ(Errors(), std::vector<std::string>{"Numeric Array required"});
    EXPECT_EQ(TopLong(), 6);

    Held chars(qtCharArray, 10);
    SetText(chars, " \tab c \n");
    stack().Push(chars.h);
    Run("TRIM");
    // Blanks, tabs and newlines go from both ends; the inner blank stays.
    EXPECT_EQ(TextOf(chars), "ab c");
    EXPECT_EQ(stack().NextItem(), qtCharArray);

    stack().Flush();
    Run("RANDOMIZE RND RND");
    const double b = stack().PopDouble();
    const double a = stack().PopDouble();
    EXPECT_GE(a, 0.0);
    EXPECT_LE(a, 1.0);
    EXPECT_NE(a, b);
}

TEST_F(MathKeywords, MisuseEndsTheProgram)
{
    EXPECT_EQ(FatalErrorOf([&] { Run("+"); }), "Stack Empty");
    EXPECT_EQ(FatalErrorOf([&] { Run("1 +"); }), "Stack Empty");
    BufferPath path;
    stack().Flush();
    // The message depends on the position: a path as the deeper operand is an illegal object,
    // while on top of a number it is a non-numeric item.
    stack().Push(qtIOPath, &path);
    EXPECT_EQ(FatalErrorOf([&] { Run("1 +"); }), "Illegal object");
    stack().Flush();
    stack().Push(2L);
    stack().Push(qtIOPath, &path);
    EXPECT_EQ(FatalErrorOf([&] { Run("+"); }), "Stack item not numeric");
}

}  // namespace
