/*
 * Checks how a line of text is split into items, how items turn into numbers and how lines are
 * read from a stream. itemsOf() copies a parsed line into Items that compare and print, so one
 * comparison covers count, texts and quote flags. The table runs its lines through both forms of
 * Parse(); the separate tests cover line ends, streams, numbers and nested quotes.
 */
#include "common/qParseTool.h"

#include <QIODevice>
#include <QString>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// quoted defaults to false, so tables can write {"12"} for a plain item.
struct Item {
    QString text;
    bool quoted = false;
    bool operator==(const Item&) const = default;
};

// GoogleTest prints items through this when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << '[' << item.text.toStdString() << (item.quoted ? "] quoted" : "]");
}

std::vector<Item> itemsOf(const qParseTool& tool)
{
    std::vector<Item> items;
    for (unsigned n = 0; n < tool.Count(); ++n)
        items.push_back({tool.ItemString(n), tool.WasQuoted(n)});
    return items;
}

struct LineCase {
    const char* text;
    std::vector<Item> items;
    bool result;
};

class LineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineCases, SplitsTheFirstLine)
{
    const LineCase& c = GetParam();
    qParseTool fromConst;
    EXPECT_EQ(fromConst.Parse(QString::fromLatin1(c.text)), c.result);
    EXPECT_EQ(itemsOf(fromConst), c.items);

    // The read-write form leaves its text alone and reads the same.
    QString text = QString::fromLatin1(c.text);
    qParseTool fromText;
    EXPECT_EQ(fromText.Parse(text), c.result);
    EXPECT_EQ(itemsOf(fromText), c.items);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
}

// A run of blanks separates once, while each comma or tab ends an item: "12    34" has two items,
// "12\t\t34" three with an empty one between.
INSTANTIATE_TEST_SUITE_P(
    qParseTool, LineCases,
    ::testing::Values(
        LineCase{"12 34", {{"12"}, {"34"}}, true},
        LineCase{"12    34", {{"12"}, {"34"}}, true},
        LineCase{"12,,34", {{"12"}, {""}, {"34"}}, true},
        LineCase{"12,34,", {{"12"}, {"34"}, {""}}, true},
        LineCase{",12", {{""}, {"12"}}, true},
        LineCase{"12\t\t34", {{"12"}, {""}, {"34"}}, true},
        // A blank at the end with nothing after it: the items, but false.
        LineCase{"12 34 ", {{"12"}, {"34"}}, false},
        LineCase{"", {}, false},
        LineCase{"\"a,b\" c", {{"a,b", true}, {"c"}}, true},
        LineCase{"\"a b\",c", {{"a b", true}, {"c"}}, true},
        LineCase{"\" padded \"", {{" padded ", true}}, true},
        // An unclosed quote is dropped and the item stays whole, unquoted.
        LineCase{"\"abc", {{"abc"}}, true},
        LineCase{"\"abc, def", {{"abc, def"}}, true},
        LineCase{"12\r\n", {{"12"}}, true},
        LineCase{"12\r", {{"12"}}, true},
        LineCase{"12\n", {{"12"}}, true},
        LineCase{"1 2\n3 4", {{"1"}, {"2"}}, true},
        // A quoted item runs across the line end.
        LineCase{"\"a\nb\" c", {{"a\nb", true}, {"c"}}, true}));

// Unlike "12 34 ", where nothing follows the blank, the line end here makes Parse() return true.
TEST(qParseTool, ABlankBeforeTheLineEndAddsNoItem)
{
    qParseTool tool;
    EXPECT_TRUE(tool.Parse(QStringLiteral("12 \n")));
    EXPECT_EQ(itemsOf(tool), (std::vector<Item>{{"12"}}));
    // An empty line is one empty item.
    EXPECT_TRUE(tool.Parse(QStringLiteral("\n")));
    EXPECT_EQ(itemsOf(tool), (std::vector<Item>{{""}}));
}

// A lone CR and CR LF both end a line, so the text gives three lines. What follows the CR must
// stay for the next call, or "A B" would be lost. At the end of the text the items are emptied as
// well.
TEST(qParseTool, NextLineReadsLineByLineAndKeepsWhatFollowsALoneCR)
{
    QString text = QStringLiteral("1,2\rA B\r\nlast");
    QTextStream stream(&text, QIODevice::ReadOnly);
    qParseTool tool;
    ASSERT_TRUE(tool.NextLine(stream));
    EXPECT_EQ(itemsOf(tool), (std::vector<Item>{{"1"}, {"2"}}));
    ASSERT_TRUE(tool.NextLine(stream));
    EXPECT_EQ(itemsOf(tool), (std::vector<Item>{{"A"}, {"B"}}));
    ASSERT_TRUE(tool.NextLine(stream));
    EXPECT_EQ(itemsOf(tool), (std::vector<Item>{{"last"}}));
    EXPECT_FALSE(tool.NextLine(stream));
    EXPECT_EQ(tool.Count(), 0u);
}

TEST(qParseTool, ItemsAsNumbers)
{
    qParseTool tool;
    // Integers come from the leading number: 2.5 gives 2 and -17x gives -17. 99999999999 keeps its
    // low 32 bits, which is 1215752191.
    tool.Parse(QStringLiteral("2.5 -17x abc 99999999999 \"7\""));
    EXPECT_EQ(tool.ItemDouble(0), 2.5);
    EXPECT_EQ(tool.ItemInt(0), 2);
    EXPECT_EQ(tool.ItemInt(1), -17);
    EXPECT_EQ(tool.ItemInt(2), 0);
    EXPECT_EQ(tool.ItemDouble(2), 0.0);
    // Too large for 32 bits: wraps instead of undefined behaviour.
    EXPECT_EQ(tool.ItemInt(3), static_cast<int>(static_cast<int64_t>(99999999999LL)));
    EXPECT_EQ(tool.ItemInt(4), 7);
    EXPECT_TRUE(tool.WasQuoted(4));
    // Past the end.
    EXPECT_EQ(tool.ItemInt(5), 0);
    EXPECT_EQ(tool.ItemDouble(5), 0.0);
    EXPECT_TRUE(tool.ItemString(5).isEmpty());
    EXPECT_FALSE(tool.WasQuoted(5));
}

TEST(qParseTool, NestedQuotesAreStrippedPairByPair)
{
    qParseTool tool;
    // Three items: x in two pairs of quotes, an empty pair, and a lone quote, which is dropped and
    // leaves an empty unquoted item.
    tool.Parse(QStringLiteral("\"\"x\"\" \"\" \""));
    EXPECT_EQ(itemsOf(tool), (std::vector<Item>{{"x", true}, {"", true}, {""}}));
}

}  // namespace
