/*
 * Prints stack items with a format, or without one in a default form, and compares the text
 * produced. The format is popped first; each conversion then takes the next item below, a repeat
 * group spreads one conversion over an array, and a pointer array hands one element to each
 * conversion. Consumed items leave the stack, so its count shows how far the format got. A
 * directive reads one value and has a bounded length, which the tests probe with stray letters and
 * huge widths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HeldValues.h"
#include "ProgramFixture.h"
#include "TestPaths.h"
#include "io/BufferPath.h"
#include "io/FormatOut.h"
#include "values/QelPtrArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// PRINT as a program runs it: items pushed deepest first, the format on
// top, printed into a buffer path.
class PrintFormats : public ProgramFixture {
protected:
    std::string Print(const std::string& format)
    {
        formats.push_back(std::make_unique<Held>(qtCharArray));
        SetText(*formats.back(), format);
        stack().Push(formats.back()->h);
        BufferPath out(0u);
        PrintFromStack(stack(), &out);
        return out.MakeString();
    }
    std::string PrintDefault()
    {
        BufferPath out(0u);
        PrintFromStack(stack(), &out);
        return out.MakeString();
    }
    Held& Array(QelType type, const std::vector<double>& values)
    {
        formats.push_back(std::make_unique<Held>(type));
        for (double v : values)
            formats.back()->array()->AppendDouble(v);
        return *formats.back();
    }

    // Holds the arrays made by Array as well as the formats; the pointers keep references to them
    // valid while the vector grows.
    std::vector<std::unique_ptr<Held>> formats;
};

TEST_F(PrintFormats, ConversionsTakeTheItemsBelowTheFormatAndDropThem)
{
    stack().Push(2.5);
    stack().Push(3L);
    EXPECT_EQ(Print("x=%d y=%5.2f\n"), "x=3 y= 2.50\n");
    EXPECT_EQ(stack().Count(), 0u);

    // More items than conversions: the rest stay.
    stack().Push(9L);
    stack().Push(8L);
    EXPECT_EQ(Print("%d"), "8");
    EXPECT_EQ(stack().Count(), 1u);
    stack().Flush();

    // Conversions beyond the last item print an empty value.
    EXPECT_EQ(Print("[%d][%5.1f][%s][%k]"), "[0][  0.0][][\\k0000]");
    // With no item %c still writes one zero byte; the expected string needs an explicit length to
    // hold it.
    EXPECT_EQ(Print("%c"), std::string(1, '\0'));
}

TEST_F(PrintFormats, RepeatGroupsOverArrays)
{
    Held& ints = Array(qtIntArray, {1, 2, 3});
    stack().Push(ints.h);
    // The star takes all elements, and the comma is written after each, the last included.
    EXPECT_EQ(Print("%(*,)d"), "1,2,3,");

    Held chars(qtCharArray);
    SetText(chars, "AB");
    stack().Push(chars.h);
    // Under d the characters print as their codes, A as 65 and B as 66.
    EXPECT_EQ(Print("%(*,)d"), "65,66,");

    Held& doubles = Array(qtDoubleArray, {1, 2, 3});
    stack().Push(doubles.h);
    EXPECT_EQ(Print("%(2)5.1f"), "  1.0  2.0");
    stack().Push(doubles.h);
    EXPECT_EQ(Print("%(.)d"), "123");
    stack().Push(doubles.h);
    EXPECT_EQ(Print("%(3 )d|"), "1 2 3 |");
    stack().Push(ints.h);
    // A group that is never closed still covers the whole array.
    EXPECT_EQ(Print("%(d"), "123");
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(PrintFormats, LettersSAndKAndC)
{
    // 6917 is 27 * 256 + 5, or 0x1b05, hence the key code. A bare s uses the automatic text for a
    // real, and digits with a blank for a Long. c ignores its width. Without l, u shows 32 bits of
    // -1, that is 2^32 - 1; with l it shows 64.
    const struct {
        double value;
        bool integer;
        const char* format;
        const char* expected;
    } cases[] = {
        {3.14159, false, "%s", "   3.142"},
        {42, true, "%s", "42 "},
        {6917, true, "%k", "\\k1b05"},
        {65, true, "%5c", "A"},
        {42, true, "%-6s|", "42    |"},
        {42, true, "%5x", "   2a"},
        {-1, true, "%u", "4294967295"},
        {-1, true, "%lu", "18446744073709551615"},
        {1.5, false, "%e", "1.500000e+00"},
    };
    for (const auto& c : cases) {
        if (c.integer)
            stack().Push(static_cast<long>(c.value));
        else
            stack().Push(c.value);
        EXPECT_EQ(Print(c.format), c.expected) << c.format;
    }
    Held ch(qtChar);
    ch.h.SetValue(66L);
    stack().Push(ch.h);
    EXPECT_EQ(Print("<%s>"), "<B>");
    Held text(qtCharArray);
    SetText(text, "hello");
    stack().Push(text.h);
    EXPECT_EQ(Print("<%-8s><%.2s>"), "<hello   ><>");
}

TEST_F(PrintFormats, PercentSignsAndUnfinishedSpecs)
{
    EXPECT_EQ(Print("100%%"), "100%");
    EXPECT_EQ(Print("abc%"), "abc%");
    stack().Push(5L);
    // Without a letter this is plain text and takes no item, so the 5 stays for the %d that ends
    // the next format.
    EXPECT_EQ(Print("a%5.2"), "a%5.2");
    // Twenty characters without a letter are text and take no item.
    EXPECT_EQ(Print("%12345678901234567890%d"), "%123456789012345678905");
    EXPECT_EQ(stack().Count(), 0u);
    // Nineteen still make one directive (an overlong width is bounded).
    stack().Push(5L);
    EXPECT_EQ(Print("%-000000000000000001d|"), "5|");
}

// In C's printf a star would take another argument and n would write through one; here both are
// ignored. In %1$5d only the $ disappears, which joins the digits to 15, and a minus after the
// width no longer aligns left.
TEST_F(PrintFormats, SpecsReadOneValueAndNeverWriteThroughIt)
{
    // '*', 'n', '$' and stray letters in a directive have no effect.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%*d", "7"},
        {"%.*f", "7"},
        {"%1$5d", "              7"},   // width 15
        {"%n5d", "    7"},
        {"%-+5d|", "+7   |"},
        {"%5-d|", "    7|"},
        {"%hhd", "7"},
        {"%Ld", "7"},
        {"%08.3f", "0007.000"},
        {"%99999999999d", ""},   // width bounded at 9999: a long run of blanks
    };
    for (const auto& c : cases) {
        stack().Push(7L);
        const std::string printed = Print(c.format);
        if (std::string(c.format) == "%99999999999d")
            EXPECT_EQ(printed.size(), 999u);   // one conversion's text is cut to 999
        else
            EXPECT_EQ(printed, c.expected) << c.format;
    }
    // A 64-bit value without "l" shows its low 32 bits.
    stack().Push(0x100000005L);
    EXPECT_EQ(Print("%d"), "5");
}

TEST_F(PrintFormats, PlainSIsNotCutButAWidthIs)
{
    Held text(qtCharArray);
    SetText(text, std::string(3000, 'z'));
    stack().Push(text.h);
    // A bare %s writes the text at its full length; a width sends it through the conversion with
    // the 999 limit, even a width of 1 that adds no padding.
    EXPECT_EQ(Print("%s").size(), 3000u);
    stack().Push(text.h);
    EXPECT_EQ(Print("%1s").size(), 999u);
}

TEST(AutomaticRealText, ByDecade)
{
    // About four significant digits are kept, right-aligned in 8 places where they fit; very small
    // and very large values switch to an exponent. 0.1 itself still takes the five decimals of the
    // decade below, so it shows 0.10000 where 0.5 shows 0.5000.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "   0.000"},        {0.001234, " 0.001234"}, {0.01234, " 0.01234"},
        {0.5, "  0.5000"},        {3.14159, "   3.142"},   {12.5, "   12.50"},
        {123.456, "   123.5"},    {1234.25, "    1234"},   {1234567, "  1.235E+6"},
        {0.0001234, "  1.234E-4"}, {0.1, " 0.10000"},    {-0.5, " -0.5000"},
        {NAN, "     nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatOut::formatfloat(c.value), c.text) << c.value;
}

TEST_F(PrintFormats, DefaultForms)
{
    stack().Push(7L);
    EXPECT_EQ(PrintDefault(), "7 ");
    Held d(qtDouble);
    // Small enough for the default form to switch to an exponent, which has two digits here but
    // one in formatfloat's text.
    d.h.SetValue(0.00001);
    stack().Push(d.h);
    EXPECT_EQ(PrintDefault(), "1E-05 ");
    Held f(qtFloat);
    f.h.SetValue(0.1);
    stack().Push(f.h);
    EXPECT_EQ(PrintDefault(), "0.1 ");
    Held i(qtInt);
    i.h.SetValue(-3L);
    stack().Push(i.h);
    EXPECT_EQ(PrintDefault(), "-3 ");
    Held c(qtChar);
    c.h.SetValue(65L);
    stack().Push(c.h);
    EXPECT_EQ(PrintDefault(), "A ");

    Held& longs = Array(qtLongArray, {1, 2});
    stack().Push(longs.h);
    EXPECT_EQ(PrintDefault(), "1 2 ");
    Held& doubles = Array(qtDoubleArray, {0.5, 2});
    stack().Push(doubles.h);
    EXPECT_EQ(PrintDefault(), "0.5 2 ");

    // A pointer array prints each element by the same table.
    Held text(qtCharArray);
    SetText(text, "hi");
    Held ptrs(qtPtrArray);
    ptrs.array()->AppendPtr(text.h);
    ptrs.array()->AppendPtr(i.h);
    stack().Push(ptrs.h);
    EXPECT_EQ(PrintDefault(), "hi -3 ");
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(PrintFormats, PointerArraysTakeOneSpecPerElement)
{
    Held a(qtLong);
    a.h.SetValue(1L);
    Held b(qtDouble);
    b.h.SetValue(2.5);
    Held ptrs(qtPtrArray);
    ptrs.array()->AppendPtr(a.h);
    ptrs.array()->AppendPtr(b.h);
    stack().Push(ptrs.h);
    // After the last element the rest of the format, here the full stop, is still printed and the
    // array is dropped.
    EXPECT_EQ(Print("%d and %4.1f."), "1 and  2.5.");
    EXPECT_EQ(stack().Count(), 0u);

    // The format ends before the last element: the array stays.
    stack().Push(ptrs.h);
    EXPECT_EQ(Print("%d;"), "1;");
    EXPECT_EQ(stack().Count(), 1u);
}

TEST_F(PrintFormats, OutputRefusalStopsAtLiteralsAndC)
{
    stack().Push(2L);
    stack().Push(1L);
    formats.push_back(std::make_unique<Held>(qtCharArray));
    SetText(*formats.back(), "ab%dcd%d");
    stack().Push(formats.back()->h);
    // The path takes three bytes: ab and the 1. It refuses the c, which ends the printing before
    // the second %d, so the 2 stays on the stack.
    RecordingPath out(3);
    PrintFromStack(stack(), &out);
    EXPECT_EQ(out.written, "ab1");
    EXPECT_EQ(stack().Count(), 1u);   // the second item was never reached
}

TEST_F(PrintFormats, SelfContainingPointerArrayStopsAtTheNestingLimit)
{
    Held ptrs(qtPtrArray);
    ptrs.array()->AppendPtr(ptrs.h);
    stack().Push(ptrs.h);
    EXPECT_EQ(FatalErrorOf([&] { Print("%d"); }), find_error(qeTooMuchRecursion));
    // Clears what the failed print left, so the default form meets just the array.
    stack().Flush();
    stack().Push(ptrs.h);
    EXPECT_EQ(FatalErrorOf([&] { PrintDefault(); }), find_error(qeTooMuchRecursion));
}

TEST(FormattedOut, OneValueWithAFormat)
{
    Held d(qtDouble);
    d.h.SetValue(2.25);
    EXPECT_EQ(FormattedOut(d.h, "v=%6.2f;"), "v=  2.25;");
    EXPECT_EQ(FormattedOut(d.h, "no conversion"), "no conversion");
    // There is only one value, 2.25 cut to 2; the second %d finds none and prints 0.
    EXPECT_EQ(FormattedOut(d.h, "%d %d"), "2 0");
}

}  // namespace
