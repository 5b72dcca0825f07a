/*
 * Checks the layer that lets a run-time format string be used for a single value. Parse accepts a
 * format only for a stated kind of value, and Apply then converts the value it gets to that kind
 * and prints it; FormatChecked does both in one call. FromPrintSpec takes another way and builds a
 * format from loose directive characters plus a conversion letter, dropping directive characters
 * that do not fit instead of refusing them.
 */
#include <gtest/gtest.h>

#include "values/CheckedFormat.h"

TEST(CheckedFormat, AcceptsOneConversionOfTheValuesKind)
{
    // Exactly one conversion must take the value. %% takes none, so alone it fails but beside %lld
    // it is fine; * and 1$ would name other arguments than the one supplied. A width of five
    // digits is refused, while four digits pass, as %9999d does further down.
    const struct {
        const char* format;
        FormatArgKind kind;
        bool ok;
    } cases[] = {
        {"%d", FormatArgKind::Integer, true},
        {"x=%-+ #08.3lld%%", FormatArgKind::Integer, true},
        {"%hhx", FormatArgKind::Integer, true},
        {"%c", FormatArgKind::Integer, true},
        {"%Lg", FormatArgKind::Real, true},
        {"%lf", FormatArgKind::Real, true},
        {"%-10.4s|", FormatArgKind::Text, true},
        {"%%", FormatArgKind::Integer, false},
        {"plain", FormatArgKind::Real, false},
        {"%d%d", FormatArgKind::Integer, false},
        {"%*d", FormatArgKind::Integer, false},
        {"%.*f", FormatArgKind::Real, false},
        {"%1$d", FormatArgKind::Integer, false},
        {"%n", FormatArgKind::Integer, false},
        {"%p", FormatArgKind::Integer, false},
        {"%f", FormatArgKind::Integer, false},
        {"%d", FormatArgKind::Real, false},
        {"%s", FormatArgKind::Integer, false},
        {"%ls", FormatArgKind::Text, false},
        {"%lc", FormatArgKind::Integer, false},
        {"%hf", FormatArgKind::Real, false},
        {"%Ld", FormatArgKind::Integer, false},
        {"%12345d", FormatArgKind::Integer, false},
        {"%", FormatArgKind::Integer, false},
        {"%5", FormatArgKind::Integer, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckedFormat::Parse(c.format, c.kind).has_value(), c.ok) << c.format;
}

TEST(CheckedFormat, LengthModifiersConvertTheValue)
{
    // 70000 - 65536 is 4464, 511 keeps its low eight bits as 255, and 4294967297 is 2^32 + 1, so
    // an int holds 1.
    EXPECT_EQ(FormatChecked("%hd", 70000L), "4464");
    EXPECT_EQ(FormatChecked("%hhu", 511L), "255");
    EXPECT_EQ(FormatChecked("%d", 4294967297L), "1");
    EXPECT_EQ(FormatChecked("%ld", 4294967297L), "4294967297");
    EXPECT_EQ(FormatChecked("%lx", -1L), "ffffffffffffffff");
    EXPECT_EQ(FormatChecked("%.3Lf", 2.0), "2.000");
    EXPECT_EQ(FormatChecked("[%5s]", std::string_view("ab")), "[   ab]");
}

TEST(CheckedFormat, OutputIsBounded)
{
    const auto text = FormatChecked("%9999d", 1L);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), CheckedFormat::kMaxFormattedLength);
    // Padding stands on the left, so the cut takes away the digit and the text ends in a blank.
    EXPECT_EQ(text->back(), ' ');
    const std::string big(5000, 'x');
    EXPECT_EQ(FormatChecked("%s", std::string_view(big))->size(), CheckedFormat::kMaxFormattedLength);
}

TEST(CheckedFormat, OtherKindsAreConverted)
{
    const auto integer = CheckedFormat::Parse("%d", FormatArgKind::Integer);
    ASSERT_TRUE(integer);
    EXPECT_EQ(integer->Apply(-2.9), "-2");
    EXPECT_EQ(integer->Apply(std::string_view("0x10")), "16");
    const auto real = CheckedFormat::Parse("%.1f", FormatArgKind::Real);
    EXPECT_EQ(real->Apply(3L), "3.0");
    const auto text = CheckedFormat::Parse("<%s>", FormatArgKind::Text);
    EXPECT_EQ(text->Apply(12L), "<12>");
    EXPECT_EQ(text->Conversion(), 's');
}

TEST(CheckedFormat, AFormatEndsAtAZeroByte)
{
    // The length 5 keeps the zero byte and the %n after it in the string; without it the
    // constructor would stop at the zero.
    const std::string withZero("%d\0%n", 5);
    EXPECT_EQ(FormatChecked(withZero, 7L), "7");
}

TEST(CheckedFormat, KindOfConversionLetters)
{
    EXPECT_EQ(CheckedFormat::KindOf('x'), FormatArgKind::Integer);
    EXPECT_EQ(CheckedFormat::KindOf('G'), FormatArgKind::Real);
    EXPECT_EQ(CheckedFormat::KindOf('s'), FormatArgKind::Text);
    EXPECT_FALSE(CheckedFormat::KindOf('n'));
    EXPECT_FALSE(CheckedFormat::KindOf('p'));
}

TEST(CheckedFormat, PrintSpecsKeepOnlyFlagsWidthPrecisionAndLength)
{
    // Dropping *, n and $ from *n$5 leaves width 5. In lhl the h goes as well, since 0x100000001
    // comes out whole and not as 1.
    const struct {
        const char* directive;
        char letter;
        long value;
        const char* expected;
    } cases[] = {
        {"-5", 'd', 7, "7    "},
        {"*n$5", 'd', 7, "    7"},
        {"5.*2", 'f', 2, " 2.00"},
        {"h", 'd', 70000, "4464"},
        {"lhl", 'd', 0x100000001L, "4294967297"},
        {"#", 'x', 255, "0xff"},
        {"", 'p', 0, "(nil)"},
    };
    for (const auto& c : cases) {
        auto format = CheckedFormat::FromPrintSpec(c.directive, c.letter);
        ASSERT_TRUE(format.has_value()) << c.directive;
        EXPECT_EQ(format->Apply(c.value), c.expected) << c.directive;
    }
    EXPECT_FALSE(CheckedFormat::FromPrintSpec("", 'n').has_value());
    EXPECT_FALSE(CheckedFormat::FromPrintSpec("", 'k').has_value());
}
