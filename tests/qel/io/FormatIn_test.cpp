/*
 * Feeds scanned input into variables taken from the program stack, as the ENTER and READLINE
 * commands do. ENTER walks a format popped from the top and gives each assigning conversion the
 * next variable below it; READLINE has no format and lets the types of the variables decide how a
 * line is split. Both report counts, and what is left on the stack tells how far they got. With no
 * input path the text comes from a line editor callback instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeldValues.h"
#include "ProgramFixture.h"
#include "io/BufferPath.h"
#include "io/DefaultLoader.h"
#include "io/FormatIn.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// ENTER and READLINE as a program runs them: variables pushed deepest
// first, the format on top, the input in a buffer path.
class EnterFormats : public ProgramFixture {
protected:
    Held& Var(QelType type)
    {
        // Held objects live behind pointers so that the references handed out stay valid when the
        // vector grows.
        held.push_back(std::make_unique<Held>(type));
        return *held.back();
    }
    Held& Text(const std::string& text)
    {
        Held& h = Var(qtCharArray);
        SetText(h, text);
        return h;
    }
    long Enter(const std::string& format, const std::string& input)
    {
        stack().Push(Text(format).h);
        in = std::make_unique<BufferPath>(input);
        return EnterFromStack(stack(), in.get(), nullptr);
    }
    // The two counts READLINE pushes.
    std::pair<long, long> ReadLine(const std::string& line)
    {
        BufferPath path(line);
        ReadLineFromStack(stack(), &path, nullptr);
        // The count of assigned variables lies on top, the count of items found below it.
        const long assigned = stack().PopLongInt();
        const long found = stack().PopLongInt();
        return {found, assigned};
    }

    std::vector<std::unique_ptr<Held>> held;
    // Kept after Enter returns so that a test can look at what the format left unread.
    std::unique_ptr<BufferPath> in;
};

TEST_F(EnterFormats, LiteralsReadThroughTheInput)
{
    Held& a = Var(qtLong);
    Held& b = Var(qtLong);
    // Pushed last, a lies nearest the format and takes the first conversion.
    stack().Push(b.h);
    stack().Push(a.h);
    EXPECT_EQ(Enter("%d,%d", "12,34"), 2);
    EXPECT_EQ(a.h.LValue(), 12);
    EXPECT_EQ(b.h.LValue(), 34);
    EXPECT_EQ(stack().Count(), 0u);

    // Case is ignored; "%%" reads through a percent sign.
    stack().Push(a.h);
    EXPECT_EQ(Enter("VALUE%%%d", "value 50% 7"), 1);
    EXPECT_EQ(a.h.LValue(), 7);

    // "%x" pops a text and reads through it.
    stack().Push(a.h);
    stack().Push(Text("key:").h);
    EXPECT_EQ(Enter("%x%d", "junk KEY: 42"), 1);
    EXPECT_EQ(a.h.LValue(), 42);
}

TEST_F(EnterFormats, ConversionLettersAndWidths)
{
    // The character after r is the highest digit of the base: 7 makes 17 octal, 1 * 8 + 7 = 15,
    // and 1 makes 101 binary. An x with a width reads a hexadecimal number, unlike the bare %x
    // above, which pops a text. %2d stops after two characters and gives 12.
    const struct {
        const char* format;
        const char* input;
        long value;
    } cases[] = {
        {"%r7", "17", 15},  {"%rF", "ff", 255}, {"%r1", "101", 5}, {"%0x", "1f", 31},
        {"%4x", "ff", 255}, {"%2d", "1234", 12}, {"%ld", "-9", -9}, {"%5.2f", "3", 3},
    };
    for (const auto& c : cases) {
        Held& v = Var(qtLong);
        stack().Push(v.h);
        EXPECT_EQ(Enter(c.format, c.input), 1) << c.format;
        EXPECT_EQ(v.h.LValue(), c.value) << c.format;
    }
    Held& d = Var(qtDouble);
    stack().Push(d.h);
    EXPECT_EQ(Enter("%f", " 2.5"), 1);
    EXPECT_DOUBLE_EQ(d.h.DValue(), 2.5);
}

TEST_F(EnterFormats, Strings)
{
    Held& s = Var(qtCharArray);
    stack().Push(s.h);
    // The quotes hold the words together and are not stored.
    EXPECT_EQ(Enter("%s", "\"a b\" c"), 1);
    EXPECT_EQ(TextOf(s), "a b");

    Held& t = Var(qtCharArray);
    stack().Push(t.h);
    EXPECT_EQ(Enter("%3s", "abcdef"), 1);
    EXPECT_EQ(TextOf(t), "abc");
    EXPECT_EQ(in->MakeString(), "def");

    // ENTER appends to a char array; repeated words come without separators.
    Held& u = Text(">");
    stack().Push(u.h);
    EXPECT_EQ(Enter("%(3)s", "a b c"), 1);
    EXPECT_EQ(TextOf(u), ">abc");

    Held& c = Var(qtCharArray);
    stack().Push(c.h);
    EXPECT_EQ(Enter("%3c", "x yz"), 1);
    EXPECT_EQ(TextOf(c), "x y");
}

TEST_F(EnterFormats, RepeatGroupsAppendToArrays)
{
    Held& ints = Var(qtIntArray);
    ints.array()->AppendLong(9);
    stack().Push(ints.h);
    // The result counts the array once, not the three values; the 9 already there stays in front.
    EXPECT_EQ(Enter("%(*)d", "1 2 3"), 1);
    ASSERT_EQ(ints.array()->Ready(), 4u);
    EXPECT_EQ(ints.array()->GetLong(3), 3);

    // "(.)" stops at the line end; "(2)" after two values.
    Held& line = Var(qtLongArray);
    stack().Push(line.h);
    EXPECT_EQ(Enter("%(.)d", "4 5\n6"), 1);
    EXPECT_EQ(line.array()->Ready(), 2u);
    EXPECT_EQ(in->GetChar(), '\n');   // left unread (pushed back)
    Held& two = Var(qtLongArray);
    stack().Push(two.h);
    // The x before the 7 is passed over, and the 9 is beyond the group's count.
    EXPECT_EQ(Enter("%(2)d", "x7 8 9"), 1);
    EXPECT_EQ(two.array()->Ready(), 2u);
    EXPECT_EQ(two.array()->GetLong(0), 7);
}

TEST_F(EnterFormats, DiscardBadNumbersAndTheEndOfInput)
{
    Held& v = Var(qtLong);
    stack().Push(v.h);
    // %*d reads the 5 without taking a variable, so v gets the 6 and only one assignment is
    // counted.
    EXPECT_EQ(Enter("%*d %d", "5 6"), 1);
    EXPECT_EQ(v.h.LValue(), 6);
    EXPECT_EQ(stack().Count(), 0u);

    // A bad number drops the variable unassigned.
    Held& w = Var(qtLong);
    w.h.SetValue(3L);
    stack().Push(w.h);
    EXPECT_EQ(Enter("%d", "abc"), 0);
    EXPECT_EQ(stack().Count(), 0u);

    // The input ends: the remaining conversions drop their variables.
    Held& x = Var(qtLong);
    Held& y = Var(qtLong);
    stack().Push(y.h);
    stack().Push(x.h);
    EXPECT_EQ(Enter("%d %d", "5"), 1);
    EXPECT_EQ(x.h.LValue(), 5);
    EXPECT_EQ(stack().Count(), 0u);

    // More variables than conversions: the rest stay.
    stack().Push(y.h);
    stack().Push(x.h);
    EXPECT_EQ(Enter("%d", "8 9"), 1);
    EXPECT_EQ(stack().Count(), 1u);
}

TEST_F(EnterFormats, PointerArraysTakeOneSpecPerElement)
{
    Held& n = Var(qtLong);
    Held& word = Var(qtCharArray);
    Held& ptrs = Var(qtPtrArray);
    ptrs.array()->AppendPtr(n.h);
    ptrs.array()->AppendPtr(word.h);
    stack().Push(ptrs.h);
    // Each conversion fills the next element, and the array leaves the stack once its last element
    // is filled.
    EXPECT_EQ(Enter("%d %s", "5 word"), 2);
    EXPECT_EQ(n.h.LValue(), 5);
    EXPECT_EQ(TextOf(word), "word");
    EXPECT_EQ(stack().Count(), 0u);

    // A discarding directive passes the same element on to the next directive.
    stack().Push(ptrs.h);
    EXPECT_EQ(Enter("%*d%d", "1 2"), 1);
    EXPECT_EQ(n.h.LValue(), 2);
    EXPECT_EQ(stack().Count(), 1u);   // the format ended before the second element
}

TEST_F(EnterFormats, FormatMustBeACharArray)
{
    stack().Push(5L);
    BufferPath input(std::string("1"));
    EXPECT_EQ(FatalErrorOf([&] { EnterFromStack(stack(), &input, nullptr); }), find_error(qeCharArrayRequired));
}

TEST_F(EnterFormats, KeyboardInputGoesThroughTheLineEditor)
{
    Held& v = Var(qtLong);
    stack().Push(v.h);
    stack().Push(Text("%d").h);
    long edits = 0;
    // Stands in for the user: it writes the line into the path it is given and returns true to
    // accept it; returning false cancels, as below.
    const LineEditor accept = [&](IOPath* line) {
        ++edits;
        line->output_string("77");
        return true;
    };
    EXPECT_EQ(EnterFromStack(stack(), nullptr, accept), 1);   // no path: the keyboard
    EXPECT_EQ(v.h.LValue(), 77);

    stack().Push(v.h);
    stack().Push(Text("%d").h);
    EXPECT_EQ(EnterFromStack(stack(), nullptr, [](IOPath*) { return false; }), 0);
    EXPECT_EQ(stack().Count(), 1u);   // escaped: nothing read
    stack().Flush();

    stack().Push(v.h);
    ReadLineFromStack(stack(), nullptr, accept);
    EXPECT_EQ(stack().PopLongInt(), 1);
    EXPECT_EQ(stack().PopLongInt(), 1);
    ReadLineFromStack(stack(), nullptr, nullptr);
    EXPECT_EQ(stack().PopLongInt(), 0);
    EXPECT_EQ(stack().PopLongInt(), 0);
    EXPECT_EQ(edits, 2);
}

TEST_F(EnterFormats, ReadLineOrders)
{
    Held& n = Var(qtLong);
    Held& line = Var(qtCharArray);
    stack().Push(n.h);
    stack().Push(line.h);
    // A char array on top takes the whole line without its line end, so the 5 is counted as found
    // but n gets nothing. In the opposite order n takes the 5 and the array gets the rest.
    EXPECT_EQ(ReadLine("hello 5\n"), std::make_pair(2L, 1L));
    EXPECT_EQ(TextOf(line), "hello 5");
    EXPECT_EQ(stack().Count(), 1u);   // the Long stays unassigned
    stack().Flush();

    stack().Push(line.h);
    stack().Push(n.h);
    EXPECT_EQ(ReadLine("5 hello"), std::make_pair(2L, 2L));
    EXPECT_EQ(n.h.LValue(), 5);
    EXPECT_EQ(TextOf(line), "hello");
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(EnterFormats, ReadLineArrays)
{
    Held& n = Var(qtLong);
    Held& rest = Var(qtDoubleArray);
    // This 99 must disappear: READLINE empties an array before filling it, whereas ENTER appends.
    rest.array()->AppendDouble(99);
    stack().Push(rest.h);
    stack().Push(n.h);
    // Three items are found, but the array counts as one variable, so 2 are assigned.
    EXPECT_EQ(ReadLine("1 2.5 3"), std::make_pair(3L, 2L));
    EXPECT_EQ(n.h.LValue(), 1);
    ASSERT_EQ(rest.array()->Ready(), 2u);   // emptied first
    EXPECT_DOUBLE_EQ(rest.array()->GetDouble(0), 2.5);

    Held& a = Var(qtInt);
    Held& b = Var(qtDouble);
    Held& ptrs = Var(qtPtrArray);
    ptrs.array()->AppendPtr(a.h);
    ptrs.array()->AppendPtr(b.h);
    stack().Push(ptrs.h);
    // Here the elements are counted one by one and the pointer array itself is not.
    EXPECT_EQ(ReadLine("4 0.5"), std::make_pair(2L, 2L));
    EXPECT_EQ(a.h.LValue(), 4);
    EXPECT_DOUBLE_EQ(b.h.DValue(), 0.5);
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(EnterFormats, SelfContainingPointerArraysStopAtTheNestingLimit)
{
    Held& ptrs = Var(qtPtrArray);
    // The only element refers to the array itself, so unpacking it would not end without a limit
    // on the nesting.
    ptrs.array()->AppendPtr(ptrs.h);
    stack().Push(ptrs.h);
    EXPECT_EQ(FatalErrorOf([&] { Enter("%d", "1"); }), find_error(qeTooMuchRecursion));
    // Clears what the failed ENTER left, so that READLINE starts with just the array.
    stack().Flush();
    stack().Push(ptrs.h);
    EXPECT_EQ(FatalErrorOf([&] { ReadLine("1 2"); }), find_error(qeTooMuchRecursion));
}

}  // namespace
