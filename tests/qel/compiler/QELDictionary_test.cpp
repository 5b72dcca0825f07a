/*
 * Checks the keyword dictionary and the instruction table against each other: a text must give its
 * number, a number its text, and the two must agree on the way back. The sample table pins numbers
 * by hand, while the round trip and the traversal cover the rest. The fixture gives its tests a
 * fresh dictionary, so the one that registers PRINT a second time cannot disturb the others.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/InstructionInfo.h"
#include "compiler/QELDictionary.h"

namespace {

// The numbers are written out instead of taken from the enumerators, so an enumerator that shifts
// makes a test fail.
struct KeywordSample {
    const char* text;
    unsigned code;
};

// Keywords at the edges of every family of numbers, and a few in between.
const KeywordSample kSamples[] = {
    {"CHAR", 0}, {"PTR", 5}, {"IS_NUMERIC", 6}, {"IS_STTR", 12}, {"IF", 26}, {"RETURN", 34},
    {"IDLE", 35}, {"HALT", 37}, {"ONCYCLE", 38}, {"GLOBALKEYS", 63}, {"+", 64}, {"*", 66},
    {"^", 68}, {"ATAN2", 84}, {"MIN", 97}, {"SIZE", 101}, {"MAKE", 109}, {"FREE", 111},
    {"==", 120}, {"!=", 121}, {"<>", 121}, {"<", 123}, {"<=", 126}, {"SAME", 130},
    {"PRINT", 131}, {"BPRINT", 136}, {"OPEN_FILE_ASK", 141}, {"OPEN_NET", 146},
    {"RESETDFC", 169}, {"CLEAR", 170}, {"DISPUPDATE", 189}, {"GTMODE", 190}, {"GLDIR", 230},
    {"GETKEY", 231}, {"MESSBOX", 240}, {"FILER", 256}, {"FVIEW", 258}, {"SHOW", 259},
    {"=", 270}, {"ADR?", 271}, {"PTRSET", 277}, {"TIME", 278}, {"GETMS", 290}, {"SLEEP", 291},
    {"QEL", 292}, {"COMPILE", 298}, {"LINK", 301}, {"FINDADDR", 313}, {"FINDTOKEN", 314},
    {"FLIST", 315}, {"DSKFORMAT", 335}, {"CFUNMOUNT", 344}, {"COMMPORTCOUNT", 345}, {"FX", 358},
    {"ISECHO", 360}, {"AINUM", 361}, {"AOBATCH", 381}, {"HSCOUNTS", 394}, {"LBNEW", 395},
    {"PRQCOUNT", 428}, {"RTGACTIVATE", 447}, {"STFLUSH", 448}, {"STNEW", 459}, {"CFCOEFFS", 470},
    {"RMTNEW", 471}, {"RMTFREE", 475}, {"XMSTART", 476}, {"XMLABEL", 483}, {"XMCLEAR", 484},
    {"XMVISIBLE", 504}, {"NTSTATE", 505}, {"NTCLOSECLT", 518}, {"XLOPEN", 519},
    {"XLREOPEN", 526}, {"RMTHOOK", 527}, {"DEVNAME", 533}, {"SYSERR", 538},
};

class DictionaryTest : public ::testing::Test {
protected:
    QELDictionary dict;
};

}  // namespace

TEST_F(DictionaryTest, HoldsEveryKeywordOnceAndIsValid)
{
    EXPECT_TRUE(dict.Valid());
    // Numbers 0 to 538 are 539; without the 13 internal ones (13 to 25) and the unassigned 122
    // that leaves 525, and the second spelling of 121 makes 526.
    EXPECT_EQ(dict.Count(), 526u);
    for (const KeywordSample& s : kSamples) {
        ExecCode code = ecUnassigned;
        ASSERT_TRUE(dict.Find(s.text, &code)) << s.text;
        EXPECT_EQ(code, s.code) << s.text;
    }
}

TEST_F(DictionaryTest, NameLookupIgnoresCaseOnly)
{
    const struct { const char* name; bool found; unsigned code; } cases[] = {
        {"PRINT", true, 131}, {"print", true, 131}, {"PrInT", true, 131},
        {"adr?", true, 271}, {"<>", true, 121}, {"!=", true, 121},
        {"PRINT ", false, 0}, {" PRINT", false, 0}, {"", false, 0}, {"NOOP", false, 0},
        {"(NOOP)", false, 0}, {"unassigned", false, 0},
    };
    for (const auto& c : cases) {
        // 999 marks the output as untouched: a failed lookup must leave it alone, as the second
        // check in this loop verifies.
        ExecCode code = static_cast<ExecCode>(999);
        EXPECT_EQ(dict.Find(c.name, &code), c.found) << '"' << c.name << '"';
        EXPECT_EQ(code, c.found ? c.code : 999u) << '"' << c.name << '"';
    }
    ExecCode untouched = ecIF;
    EXPECT_FALSE(dict.Find(nullptr, &untouched));
    EXPECT_EQ(untouched, ecIF);
}

TEST(InstructionTable, NumberToText)
{
    const struct { unsigned code; const char* text; } cases[] = {
        {0, "CHAR"}, {121, "!="}, {13, "(NOOP)"}, {14, "(INLINEFETCH)"}, {19, "(SKIP_CODE)"},
        {25, "(RELSTRUCTADDR)"}, {122, "??"}, {539, "??"}, {0xFFFFFFFFu, "??"},
        {29, "LOOP"}, {131, "PRINT"}, {271, "ADR?"}, {538, "SYSERR"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KeywordText(c.code), c.text) << c.code;
}

TEST_F(DictionaryTest, EveryKeywordNumberRoundTrips)
{
    for (unsigned code = 0; code < kExecCodeCount; ++code) {
        // 122 has no text of its own, and the bracketed internal names are not entered in the
        // dictionary, so neither can make the round trip.
        if (code == 122 || (code >= 13 && code <= 25))
            continue;
        const char* text = KeywordText(code);
        ExecCode back = ecUnassigned;
        ASSERT_TRUE(dict.Find(text, &back)) << code;
        EXPECT_EQ(back, code) << text;
    }
}

TEST_F(DictionaryTest, TraverseVisitsEveryTextInByteOrder)
{
    std::vector<std::string> seen;
    // The lambda captures nothing, so the vector reaches it through the data pointer.
    dict.Traverse(&seen, [](void* data, const char* name) {
        static_cast<std::vector<std::string>*>(data)->push_back(name);
    });
    ASSERT_EQ(seen.size(), 526u);
    // In byte order '!' (0x21) comes before the other signs and the letters, and '^' (0x5E) comes
    // after 'Z' (0x5A).
    EXPECT_EQ(seen.front(), "!=");
    EXPECT_EQ(seen.back(), "^");
    // Strictly ascending order also proves that no text is visited twice.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(std::strcmp(seen[i - 1].c_str(), seen[i].c_str()), 0) << seen[i];
    for (const std::string& text : seen)
        for (char c : text)
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << text;
}

TEST_F(DictionaryTest, SecondRegistrationKeepsTheFirstAndIsReported)
{
    // The refused registration must leave its trace in Overlaps and Valid, because the lookup
    // still answers as before.
    dict.KeyWord("PRINT", ecIF);
    EXPECT_FALSE(dict.Valid());
    ASSERT_EQ(dict.Overlaps().size(), 1u);
    EXPECT_EQ(dict.Overlaps()[0], "PRINT");
    ExecCode code = ecUnassigned;
    ASSERT_TRUE(dict.Find("print", &code));
    EXPECT_EQ(code, ecPRINT);
}

TEST(InstructionTable, EnumeratorsAndFamilies)
{
    EXPECT_EQ(ecPRINT, 131u);
    EXPECT_EQ(ecNOT_EQUAL, ecNOT_EQUAL_ALT);
    EXPECT_EQ(ecADR_QUERY, 271u);
    EXPECT_EQ(ecRELSTRUCTADDR, 25u);
    EXPECT_EQ(kInstructionRowCount, 539u);
    EXPECT_EQ(FamilyOf(ecPRINT), KeywordFamily::IOManager);
    EXPECT_EQ(FamilyOf(ecNEWSOFT), KeywordFamily::AppKeyManager);
    EXPECT_EQ(FamilyOf(ecDEVNAME), KeywordFamily::FileManager);
    EXPECT_EQ(FamilyOf(ecNOOP), KeywordFamily::Internal);
    EXPECT_EQ(FamilyOf(122), KeywordFamily::Unassigned);
    EXPECT_EQ(FamilyOf(539), KeywordFamily::Unassigned);
}
