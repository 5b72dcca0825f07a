/*
 * Checks case-blind comparison, reading numbers from text, trimming, and formatting with a checked
 * format, mostly at the edges such as null, empty and malformed input.
 */
#include <gtest/gtest.h>

#include "values/TextUtils.h"

TEST(TextUtils, JstricmpFoldsToUpperCaseAndSortsPrefixesFirst)
{
    EXPECT_EQ(jstricmp("abc", "ABD"), -1);
    EXPECT_EQ(jstricmp("ab", "ABC"), -1);
    EXPECT_EQ(jstricmp("Zeta", "alpha"), 1);
    EXPECT_EQ(jstricmp("", ""), 0);
    EXPECT_EQ(jstricmp("Name", "nAME"), 0);
    EXPECT_EQ(jstricmp(nullptr, ""), 0);
    // Folded to upper case: '_' (0x5F) sorts after letters.
    EXPECT_EQ(jstricmp("a_", "aZ"), 1);
    // Signed 8-bit: bytes above 127 sort before ASCII.
    EXPECT_EQ(jstricmp("\xE9", "A"), -1);
    EXPECT_EQ(Compare('a', 'A'), 0);
}

TEST(TextUtils, StringToLong)
{
    // Quoted text packs its characters one byte each, so 'AB' is 0x41 * 256 + 0x42 = 16706, and
    // only the first four count. A blank before the integer 12 gives 0, but " 1.5" reads as 1.
    const struct {
        const char* text;
        long value;
    } cases[] = {
        {"'AB'", 16706}, {"2.9", 2}, {"-2.9", -2}, {"1e3", 1000}, {"-0x1A", -26}, {"+17", 17},
        {"12abc", 12}, {" 12", 0}, {" 1.5", 1}, {"0x7f", 127}, {"''", 0}, {"'ABCDE'", 0x41424344},
        {"'a'b'", ('a' << 16) | ('\'' << 8) | 'b'}, {"'\xFF'", -1}, {"", 0}, {"nan.", 0}, {"1e300", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringToLong(c.text), c.value) << c.text;
    EXPECT_EQ(StringToLong(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(DecOrHex("0X1g"), 1);
    EXPECT_EQ(RadixCharVal(16, 'f'), 15);
    EXPECT_EQ(RadixCharVal(10, 'a'), -1);
    EXPECT_EQ(RadixCharVal(36, 'Z'), 35);
}

TEST(TextUtils, CaseTrimAndQuotes)
{
    std::string s = "  Leaf Temp\t\n";
    EXPECT_EQ(Trim(s), "Leaf Temp");
    EXPECT_EQ(UpperCaseCopy(s), "LEAF TEMP");
    // Trim changed s itself; UpperCaseCopy left it alone.
    EXPECT_EQ(s, "Leaf Temp");
    EXPECT_EQ(LowerCase(s), "leaf temp");
    std::string q = "\"";
    // One character cannot be both opening and closing quote, so it stays.
    EXPECT_EQ(TrimQuotes(q, '"', '"'), "\"");
    q = "\"\"";
    EXPECT_EQ(TrimQuotes(q, '"', '"'), "");
    q = "{a}";
    EXPECT_EQ(TrimQuotes(q, '{', '}'), "a");
}

TEST(TextUtils, FormatValueChecksTheFormat)
{
    EXPECT_EQ(FormatValue("%04ld", 42L), "0042");
    EXPECT_EQ(FormatValue("Ch %d:", 3L), "Ch 3:");
    EXPECT_EQ(FormatValue("%.2f", 1.5f), "1.50");
    // %s does not fit a number, so the format is dropped and the value is written plainly.
    EXPECT_EQ(FormatValue("%s", 42L), "42");
    EXPECT_EQ(FormatValue("%d%n", 42L), "42");
    EXPECT_EQ(FormatValue(nullptr, 2.5f), "2.5");
}
