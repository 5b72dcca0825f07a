/*
 * Runs one conversion table through three routes: a whole line through a filter chain, reads from
 * a buffer, and writes into one. A chain is described by letters with their parameters and applies
 * its filters from left to right, each feeding the next. Filters may hold bytes back until a
 * sequence is decided, so the end of a text has to be signalled. The later tests cover that held
 * state, its reset, and the bound on how far a chain may lengthen its input.
 */
#include <gtest/gtest.h>

#include <string>

#include "io/BufferPath.h"
#include "io/PathFilter.h"

namespace {

std::string Convert(const char* letters, const std::string& text) {
    PathFilter chain(letters);
    std::string out;
    chain.AddLine(text, out);
    return out;
}

// The bytes a buffer delivers through a read-side chain.
std::string ReadThrough(const char* letters, const std::string& text) {
    BufferPath path(text);
    path.SetConvertOut(letters);
    std::string out;
    for (short c = path.GetChar(); c != -1; c = path.GetChar())
        out.push_back(static_cast<char>(c));
    return out;
}

// The bytes a buffer stores when the text is written through a write-side
// chain, flushed at the end.
std::string WriteThrough(const char* letters, const std::string& text) {
    BufferPath path(0u);
    path.SetConvertIn(letters);
    for (char c : text)
        path.AddChar(static_cast<unsigned char>(c));
    if (PathFilter(letters).HasFilters())
        path.AddChar(-1);   // flush (without a chain -1 would write byte 255)
    return path.MakeString(0, path.GetFill());
}

struct FilterCase {
    const char* letters;
    std::string in;
    std::string out;
};

class FilterExamples : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterExamples, LineConversionGivesTheExpectedBytes) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(Convert(c.letters, c.in), c.out);
}

TEST_P(FilterExamples, ReadingThroughAPathGivesTheSameBytes) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(ReadThrough(c.letters, c.in), c.out);
}

TEST_P(FilterExamples, WritingThroughAPathGivesTheSameBytes) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(WriteThrough(c.letters, c.in), c.out);
}

// Number escapes are decimal unless an x follows the backslash, and take at most three digits:
// \1234 is byte 123, '{', then a plain 4, and \999 keeps the low eight bits, 231. With t8 the ten
// blanks after ab cover columns 2 to 11; six reach the stop at 8 and become the tab, four remain.
// Order matters in joined chains: K ahead of s puts a zero byte before each character, so s no
// longer recognises \x41.
INSTANTIATE_TEST_SUITE_P(
    Letters, FilterExamples,
    ::testing::Values(
        FilterCase{"e", "a\r\nb\rc\n", "a\nb\nc\n"},
        FilterCase{"E", "a\nb", "a\r\nb"},
        FilterCase{"E", "a\rb", "a\r\nb"},
        FilterCase{"E", "a\r\nb\r", "a\r\nb\r"},
        FilterCase{"g", "a\r\nb", "a \nb"},
        FilterCase{"g", "a\r\rb", "a\n\nb"},
        FilterCase{"g", "a\rb\r", "a\nb"},
        FilterCase{"n", "a\r\n\nb", "a\r\rb"},
        FilterCase{"n", "a\nb", "a\rb"},
        FilterCase{"t8", "ab          x", "ab\t    x"},
        FilterCase{"t", "ab          x", "ab\t    x"},
        FilterCase{"t0", "a b", "a\tb"},
        FilterCase{"t-1", "a  b", "a  b"},
        FilterCase{"T4", "ab\tc", "ab  c"},
        FilterCase{"T4", "\tx\n\ty", "x\ny"},
        FilterCase{"T0", "a\tb", "ab"},
        FilterCase{"s", "\\x41", "A"},
        FilterCase{"s", "\\065", "A"},
        FilterCase{"s", "\\1234", "{4"},
        FilterCase{"s", "\\q", "\\q"},
        FilterCase{"s", "ab\\", "ab"},
        FilterCase{"s", "\\\"\\\\\\a\\b\\f\\n\\r\\t", "\"\\\a\b\f\n\r\t"},
        FilterCase{"s", "\\xg", std::string("\0g", 2)},
        FilterCase{"s", "\\999", std::string(1, static_cast<char>(999 & 0xFF))},
        FilterCase{"S", "\"\t", "\\\"\\t"},
        FilterCase{"S", "a\\b", "a\\b"},
        FilterCase{"S", "\x1b\x7f\xe9\v", "\\027\\127\\233\\011"},
        FilterCase{"K", "A", std::string("\0A", 2)},
        FilterCase{"K", "\\k1b05", "\x1b\x05"},
        FilterCase{"K", "\\q", std::string("\0\\\0q", 4)},
        FilterCase{"k", std::string("\0A\x1b\x05", 4), "A\\k1b05"},
        FilterCase{"C,;", "1,2", "1;2"},
        FilterCase{"C,;", "1,\"a,b\",2", "1;\"a,b\";2"},
        FilterCase{"c  ", "a   b  c", "a b c"},
        FilterCase{"C,", "a,b", "a,b"},
        FilterCase{"z", "abc", "abc"},
        FilterCase{"C,;e", "1,2\r\n", "1;2\n"},
        FilterCase{"eS", "a\r\nb\r", "a\\nb\\n"},
        FilterCase{"Ks", "\\x41", std::string("\0\\\0x\0" "4\0" "1", 8)}));

TEST(PathFilter, DefinitionIsKeptAndEmptyChainPassesEverything) {
    PathFilter chain("C,;e");
    EXPECT_EQ(chain.GetDef(), "C,;e");
    EXPECT_TRUE(chain.HasFilters());
    chain.Define("");
    EXPECT_FALSE(chain.HasFilters());
    EXPECT_EQ(chain.FilterPush('x'), 'x');
    std::string out = "old";
    EXPECT_FALSE(chain.Add('x', out));
    EXPECT_EQ(out, "old");
}

TEST(PathFilter, OnlyUnknownLettersMakeNoFilter) {
    EXPECT_FALSE(PathFilter("z").HasFilters());
    // C needs two characters, the one to find and its replacement; with one missing it makes no
    // filter.
    EXPECT_FALSE(PathFilter("C,").HasFilters());
    EXPECT_TRUE(PathFilter("t12").HasFilters());
}

TEST(PathFilter, SequenceSplitOverSeveralWritesIsConvertedAsAWhole) {
    BufferPath path(0u);
    path.SetConvertIn("s");
    path.AddChar('\\');
    path.AddChar('x');
    // The value of the escape is still open, so nothing is stored yet; the second hex digit below
    // completes it without a flush.
    EXPECT_EQ(path.GetFill(), 0u);
    path.AddChar('4');
    path.AddChar('1');
    EXPECT_EQ(path.MakeString(0, path.GetFill()), "A");
}

TEST(PathFilter, MovingTheReadPositionResetsTheReadChain) {
    BufferPath path(std::string("\\x41B"));
    path.SetConvertOut("s");
    EXPECT_EQ(path.GetChar(), 'A');
    path.SetEmpty(1, srStart, true);   // inside the escape: plain bytes now
    EXPECT_EQ(path.GetChar(), 'x');
}

TEST(PathFilter, NumberEscapeEndedByABackslashStartsTheNextEscape) {
    // The second backslash ends the number 65 and opens the next escape; the ! ends 66 and is kept
    // as text.
    EXPECT_EQ(CondenseEscapes("\\65\\66!"), "AB!");
    EXPECT_EQ(CondenseEscapes("\\x4\\x42"), "\x04" "B");
}

TEST(PathFilter, ANumberEscapeWithItsDigitsIsCompleteAtTheEndOfAText) {
    EXPECT_EQ(CondenseEscapes("a\\10"), "a\n");
    EXPECT_EQ(CondenseEscapes("\\x1"), "\x01");
    // An x without digits yields nothing at the end of a text, whereas before another character,
    // as in the \xg case of the table, it gives byte 0.
    EXPECT_EQ(CondenseEscapes("a\\x"), "a");
    EXPECT_EQ(CondenseEscapes("a\\"), "a");
}

TEST(PathFilter, CondenseUndoesExpandForTextWithoutBackslashes) {
    std::string all;
    // The backslash is left out because S does not double it: one followed by n would come back as
    // a line feed.
    for (int b = 1; b < 256; ++b)
        if (b != '\\')
            all.push_back(static_cast<char>(b));
    all += "plain \"quoted\" text\r\n";
    EXPECT_EQ(CondenseEscapes(ExpandEscapes(all)), all);
}

TEST(PathFilter, KeyCodesSurviveExpandThenCompress) {
    const std::string text = "Hi\\k1b05!";
    EXPECT_EQ(Convert("k", Convert("K", text)), text);
}

TEST(PathFilter, ConverterKeepsItsQuoteStateAcrossReset) {
    PathFilter chain("C,;");
    std::string out;
    chain.AddLine("\"a,", out);
    EXPECT_EQ(out, "\"a,");
    chain.Reset();
    // The quote opened in the first line is still open, so the first comma stays and the one after
    // the closing quote becomes a semicolon. AddLine replaces what out held.
    chain.AddLine("b,\",c", out);
    EXPECT_EQ(out, "b,\";c");
}

// Chains that lengthen text stop at the growth bound: a lengthening filter
// that would pass it is left out. Each case compares a chain with the one it
// is cut to. The first two came from fuzz inputs whose chains turned each
// byte written or read into about a million.
TEST(PathFilter, LengtheningFiltersStopAtTheGrowthBound) {
    // k can triple its input, since two bytes may become six characters such as \k1b05, and E can
    // double it. E with five k filters gives 2 * 243 = 486; a sixth would give 1458, above 1024.
    // In the read chain six k filters reach 729 and a seventh is left out, but the g filters
    // behind it stay.
    const std::string written = std::string("\xff\xff\xff\x16,|*%(1)5\xff\xff\xff\xff" "0\xff\xff\x06", 19) + '\0';
    EXPECT_EQ(WriteThrough("Ed kkkkkkkkkkkkk", written), WriteThrough("Ed kkkkk", written));
    const std::string read = "@t4g|0x\r\xff\xff" + std::string(56, '\x98') + "%\x98\xff\x1e" "4\n:\x98\n";
    EXPECT_EQ(ReadThrough("kkkktkkkkkk~gg", read), ReadThrough("kkkktkkgg", read));

    EXPECT_EQ(Convert("SSSSSS", "\x01"), Convert("SSSSS", "\x01"));   // 4^5 = 1024
    EXPECT_EQ(Convert("KKKKKKKKKKKK", "a").size(), 1024u);              // 2^10
    EXPECT_EQ(Convert("T1024", "x\t"), "x" + std::string(1023, ' '));
    // The bound itself is still allowed: a tab width of 1024 passes, while 1025 drops the filter
    // and the tab stays.
    EXPECT_EQ(Convert("T1025", "x\t"), "x\t");
    EXPECT_EQ(Convert("T4E", "x\t\n"), "x   \r\n");
    // Filters that do not lengthen text are never left out.
    EXPECT_EQ(Convert("T1024eggC,;", "a,\r\n"), "a;\n");

    // The chain tells its worst case: the product of the filters it kept.
    const struct {
        const char* letters;
        long growth;
    } growths[] = {{"", 1}, {"eg", 1}, {"Ed kkkkkkkkkkkkk", 486}, {"KKKKKKKKKKKK", 1024}, {"T4E", 8}, {"T1025", 1}};
    for (const auto& c : growths)
        EXPECT_EQ(PathFilter(c.letters).Growth(), c.growth) << c.letters;
}

}  // namespace
