/*
 * Checks the path methods that read numbers, words and lines, and those that search for a text or
 * a single byte. Nearly every check covers the result together with what is left to read, because
 * a scanner has to stop exactly behind what it used for the next one to work. Two tables feed the
 * number scanners through parameterized suites, with a fresh path for each row. The searches are
 * also compared with std::string::find over all short texts of a small alphabet.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "io/BufferPath.h"

namespace {

struct LongCase {
    std::string text;
    // Rows with 0 give no width of their own; 3 on "123456" reads 123 and leaves '4'.
    short maxDigits;
    short radix;
    SkipType skip;
    // 0 when a number or a closed quoted text was read, 1 when the scan stopped at a byte that
    // does not fit, -1 when the path ended first.
    short result;
    long value;
    short next;   // the byte left to read next (-1: none)
};

class ScanLongCases : public ::testing::TestWithParam<LongCase> {};

TEST_P(ScanLongCases, ValueResultAndWhatIsLeft) {
    const LongCase& c = GetParam();
    BufferPath path(c.text);
    // No row expects 99, so a scan that stores nothing is noticed. Failed scans are expected to
    // store 0.
    long value = 99;
    EXPECT_EQ(path.ScanLong(c.maxDigits, c.radix, c.skip, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(path.GetChar(), c.next) << c.text;
}

// In radix 36 'x' is a digit worth 33, so "0x1F" has no hexadecimal prefix there. Bytes in single
// quotes are packed with the first one highest, 'AB' giving 0x41 * 256 + 0x42 = 0x4142; four bytes
// count at most, yet the scan runs on to the closing quote. A backslash with plain digits is
// decimal, so '\27' is 27. The last row passes the range of 64 bits, and its expected value is
// computed unsigned so that it wraps instead of overflowing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScanLongCases,
    ::testing::Values(
        LongCase{"-12x", 0, 10, skipWhiteOnly, 0, -12, 'x'},
        LongCase{"abc 42", 0, 10, skipWhiteOnly, 1, 0, 'a'},
        LongCase{"abc 42", 0, 10, skipAny, 0, 42, -1},
        LongCase{"  +17;", 0, 10, skipWhiteOnly, 0, 17, ';'},
        LongCase{"0x1F", 0, 10, skipWhiteOnly, 0, 31, -1},
        LongCase{"0x1F", 0, 36, skipWhiteOnly, 0, ((0 * 36 + 33) * 36 + 1) * 36 + 15, -1},
        LongCase{"0X1f", 0, 0, skipWhiteOnly, 0, 31, -1},
        LongCase{"012", 0, 10, skipWhiteOnly, 0, 12, -1},
        LongCase{"0", 0, 10, skipWhiteOnly, 0, 0, -1},
        LongCase{"123456", 3, 10, skipWhiteOnly, 0, 123, '4'},
        LongCase{"ff", 0, 16, skipWhiteOnly, 0, 255, -1},
        LongCase{"\"\" 5", 0, 10, skipAny, 0, 0, ' '},
        LongCase{"\"17\" 5", 0, 10, skipAny, 0, 17, ' '},
        LongCase{"\"x\" 5", 0, 10, skipAny, 0, 0, ' '},
        LongCase{"x\n5", 0, 10, skipToLineEnd, 1, 0, '\n'},
        LongCase{"x 5\n", 0, 10, skipToLineEnd, 0, 5, '\n'},
        LongCase{"", 0, 10, skipAny, -1, 0, -1},
        LongCase{"-", 0, 10, skipWhiteOnly, -1, 0, -1},
        LongCase{"'A'", 0, 10, skipWhiteOnly, 0, 'A', -1},
        LongCase{"'AB' x", 0, 10, skipWhiteOnly, 0, 0x4142, ' '},
        LongCase{"'\\x41\\x42\\x43\\x44'", 0, 10, skipWhiteOnly, 0, 0x41424344, -1},
        LongCase{"-'A'", 0, 10, skipWhiteOnly, 1, 0, '\''},
        LongCase{"'ABCDEFGHIJKLMNOPQRSTUVWXYZ'!", 0, 10, skipWhiteOnly, 0, 0x41424344, '!'},
        LongCase{"'AB", 0, 10, skipWhiteOnly, -1, 0, -1},
        LongCase{"'\\27'", 0, 10, skipWhiteOnly, 0, 27, -1},
        LongCase{"99999999999999999999", 20, 10, skipWhiteOnly, 0,
                 static_cast<long>(9999999999999999999ull * 10 + 9), -1}));

TEST(PathScanners, ShortAndLongScanDifferInTheirSkipMode) {
    // The pointer type selects the skip mode: the short scan passes over "x=" to reach 5, while
    // the long scan stops at 'x' with result 1 and stores 0. Changing a variable from short to
    // long therefore changes what is accepted.
    BufferPath text(std::string("x=5"));
    short s = 1;
    EXPECT_EQ(text.Scan(&s), 0);
    EXPECT_EQ(s, 5);

    BufferPath again(std::string("x=5"));
    long l = 7;
    EXPECT_EQ(again.Scan(&l), 1);
    EXPECT_EQ(l, 0);

    BufferPath bad(std::string("x"));
    // Unlike ScanLong, the short scan leaves its target alone when it fails.
    short untouched = 3;
    EXPECT_NE(bad.Scan(&untouched), 0);
    EXPECT_EQ(untouched, 3);
}

struct DoubleCase {
    std::string text;
    // Counts characters, not digits: 3 on "1.2345" takes "1.2" and leaves '3'.
    short maxChars;
    SkipType skip;
    short result;
    double value;
    short next;
};

class ScanDoubleCases : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(ScanDoubleCases, ValueResultAndWhatIsLeft) {
    const DoubleCase& c = GetParam();
    BufferPath path(c.text);
    double value = 99;
    EXPECT_EQ(path.ScanDouble(c.maxChars, c.skip, &value), c.result) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    EXPECT_EQ(path.GetChar(), c.next) << c.text;
}

// Inside double quotes colons separate sixtieths, so "1:30" is 1 + 30 / 60 = 1.5; without the
// quotes the number ends at the colon, which stays unread. A lone "E" counts as read with value 0,
// while a text skipped to its end without a number gives -1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScanDoubleCases,
    ::testing::Values(
        DoubleCase{"\"1:30\"", 0, skipAny, 0, 1.5, -1},
        DoubleCase{"\"12:30:15\",", 0, skipAny, 0, 12 + 30 / 60.0 + 15 / 3600.0, ','},
        DoubleCase{"1:30", 0, skipAny, 0, 1.0, ':'},
        DoubleCase{"  -2.5e2x", 0, skipWhiteOnly, 0, -250.0, 'x'},
        DoubleCase{"t= 3.25", 0, skipAny, 0, 3.25, -1},
        DoubleCase{"t= 3.25", 0, skipWhiteOnly, 1, 0.0, 't'},
        DoubleCase{"\"\" 4", 0, skipAny, 0, 0.0, ' '},
        DoubleCase{"E", 0, skipWhiteOnly, 0, 0.0, -1},
        DoubleCase{"", 0, skipAny, -1, 0.0, -1},
        DoubleCase{"abc", 0, skipAny, -1, 0.0, -1},
        DoubleCase{"x\n1", 0, skipToLineEnd, 1, 0.0, '\n'},
        DoubleCase{"1.2345", 3, skipWhiteOnly, 0, 1.2, '3'},
        // A width beyond the collector is clamped to it: the rest stays unread.
        DoubleCase{"1.000000000000000000000000000000000000009", 1000, skipWhiteOnly, 0, 1.0, '0'}));

TEST(PathScanners, StringScans) {
    BufferPath path(std::string("  word next\t\"two words\" \"\""));
    std::string text;
    EXPECT_EQ(path.ScanString(text), 4);
    EXPECT_EQ(text, "word");
    EXPECT_EQ(path.ScanString(text), 4);
    EXPECT_EQ(path.ScanString(text), 9);
    EXPECT_EQ(text, "two words");
    // The result is the length of the text without its quotes, so empty quotes give 0 and only -1
    // means that the path has ended.
    EXPECT_EQ(path.ScanString(text), 0);
    EXPECT_EQ(path.ScanString(text), -1);
}

TEST(PathScanners, LineScans) {
    BufferPath crlf(std::string("ab\r\ncd"));
    std::string line;
    EXPECT_EQ(crlf.ScanStringEOL(line), 2);
    EXPECT_EQ(line, "ab");
    // CR LF is taken as one line end; if the LF stayed behind, the next scan would report an empty
    // line.
    EXPECT_EQ(crlf.GetChar(), 'c');

    BufferPath cr(std::string("ab\rcd\n\n"));
    EXPECT_EQ(cr.ScanStringEOL(line), 2);
    // A lone CR also ends a line, and the byte after it must stay unread. This read takes 'c', so
    // the next line is just "d", then comes an empty line, and then the end.
    EXPECT_EQ(cr.GetChar(), 'c');
    EXPECT_EQ(cr.ScanStringEOL(line), 1);
    EXPECT_EQ(cr.ScanStringEOL(line), 0);
    EXPECT_EQ(cr.ScanStringEOL(line), -1);
}

TEST(PathScanners, FirstNonSpaceLeavesTheByteUnread) {
    BufferPath path(std::string(" \t\r\n\v\fz"));
    EXPECT_EQ(path.FirstNonSpace(), 'z');
    EXPECT_EQ(path.GetChar(), 'z');
    EXPECT_EQ(path.FirstNonSpace(), -1);
}

TEST(PathSearches, ReadThruIgnoresCaseAndSlidesItsWindow) {
    BufferPath path(std::string("say HELLO there"));
    EXPECT_EQ(path.ReadThru("hello"), 1);
    EXPECT_EQ(path.GetChar(), ' ');
    EXPECT_EQ(path.ReadThru("nowhere"), -1);

    // After "aa" the third 'a' does not fit, but the last two still begin a match. A search that
    // started over at each mismatch would miss "aab" here.
    BufferPath sliding(std::string("aaab!"));
    EXPECT_EQ(sliding.ReadThru("aab"), 1);
    EXPECT_EQ(sliding.GetChar(), '!');

    // After "aba" a 'b' arrives instead of 'c', and the search must fall back to the two matched
    // bytes "ab", twice, before "abac" is complete.
    BufferPath repeats(std::string("abababac."));
    EXPECT_EQ(repeats.ReadThru("abac"), 1);
    EXPECT_EQ(repeats.GetChar(), '.');
}

// Every text of up to six bytes over a small alphabet against every
// pattern of up to four: found exactly where the first match (ignoring case)
// ends, or the whole text read and -1.
TEST(PathSearches, ReadThruStopsAfterTheFirstMatchOfAnyText) {
    const std::string letters = "abA";
    std::vector<std::string> words{""};
    // Appends to the list while walking it, so words come out in order of length. The index stays
    // valid when push_back moves the storage, as an iterator would not. Lengths 0 to 6 over three
    // letters give 1 + 3 + 9 + 27 + 81 + 243 + 729 = 1093 words.
    for (size_t n = 0; n < words.size(); ++n)
        for (char c : letters)
            if (words[n].size() < 6)
                words.push_back(words[n] + c);
    const auto lower = [](std::string s) {
        // The cast to unsigned char is required because tolower is undefined for negative values
        // other than EOF.
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const std::string& pattern : words) {
        if (pattern.empty() || pattern.size() > 4)
            continue;
        for (const std::string& text : words) {
            const size_t at = lower(text).find(lower(pattern));
            // The bar is not in the alphabet, so it cannot take part in a match, and it leaves a
            // byte to read when the match ends the text.
            BufferPath path(text + "|");
            ASSERT_EQ(path.ReadThru(pattern.c_str()), at == std::string::npos ? -1 : 1) << pattern << " in " << text;
            if (at != std::string::npos) {
                ASSERT_EQ(path.GetChar(), (text + "|")[at + pattern.size()]) << pattern << " in " << text;
            }
        }
    }

    const std::string longPattern = std::string(70, 'a') + "b";
    // Only the last 70 of the 100 letters belong to the match, so the search has to slide 30
    // times. Stopping before '!' shows that the first match was taken, not the later one in the
    // same case.
    BufferPath longText(std::string(100, 'A') + "B!" + longPattern);
    EXPECT_EQ(longText.ReadThru(longPattern.c_str()), 1);
    EXPECT_EQ(longText.GetChar(), '!');
}

TEST(PathSearches, EmptyTextIsFoundWhereThePathStands) {
    BufferPath path(std::string("abc"));
    path.GetChar();
    EXPECT_EQ(path.ReadThru(""), 1);
    unsigned long where = 99;
    EXPECT_TRUE(path.Find("", 2, where));
    // An empty text matches at the read position, 1 here, and the path does not move.
    EXPECT_EQ(where, 1u);
    EXPECT_EQ(path.GetChar(), 'b');
}

TEST(PathSearches, FindModes) {
    struct Mode {
        int mode;
        unsigned long empty;
        unsigned long fill;
    };
    // The key fills offsets 3 to 5 of 11 bytes, and one byte has been read. Mode 0 moves nothing,
    // 1 and 2 put the read position at the start of the match or behind it, and 3 and 4 do the
    // same with the fill. The reported offset counts from the start of the store in every mode.
    const Mode modes[] = {{0, 1, 11}, {1, 3, 11}, {2, 6, 11}, {3, 1, 3}, {4, 1, 6}};
    for (const Mode& m : modes) {
        BufferPath path(std::string("a..key..end"));
        path.GetChar();
        unsigned long where = 0;
        EXPECT_TRUE(path.Find("KEY", m.mode, where)) << m.mode;
        EXPECT_EQ(where, 3u) << m.mode;
        EXPECT_EQ(path.GetEmpty(), m.empty) << m.mode;
        EXPECT_EQ(path.GetFill(), m.fill) << m.mode;
    }
    BufferPath path(std::string("abc"));
    path.GetChar();
    unsigned long where = 42;
    EXPECT_FALSE(path.Find("zz", 2, where));
    // A failed search leaves both the offset variable and the read position as they were.
    EXPECT_EQ(where, 42u);
    EXPECT_EQ(path.GetEmpty(), 1u);
}

TEST(PathSearches, ReadThruAByteSkipsQuotesAndCollects) {
    // The first two commas stand between quotes, double and then single, and are passed over. The
    // third one ends the search: it is consumed, but not added to the collected text.
    BufferPath path(std::string("a\",\"b','c,d"));
    std::string collected;
    EXPECT_TRUE(path.ReadThru(',', true, true, true, &collected));
    EXPECT_EQ(collected, "a\",\"b','c");
    EXPECT_EQ(path.GetChar(), 'd');

    BufferPath again(std::string("xyZ"));
    // With the first flag false 'z' finds 'Z', and the read position stays at 0; with it true the
    // case has to match, so the second search fails.
    EXPECT_TRUE(again.ReadThru('z', false, false, false, nullptr));
    EXPECT_EQ(again.GetEmpty(), 0u);
    EXPECT_FALSE(again.ReadThru('z', true, false, false, nullptr));
}

}  // namespace
