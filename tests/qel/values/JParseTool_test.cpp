/*
 * Checks how a line is split into items and how items are read back as text or numbers. Most cases
 * hand a ParseString one line at a time through Split; LineSource feeds several lines character by
 * character, which shows where each line stops and what is given back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values/JParseTool.h"

namespace {

using Items = std::vector<std::string>;

// The tests reuse one tool for several lines, so each result must hold the items of the latest
// line alone.
Items Split(ParseString& tool, const std::string& line)
{
    tool.NextLine(line);
    Items out;
    tool.ItemsAll(out);
    return out;
}

// A source that hands out several lines in turn, so line ends and the
// character given back after a carriage return can be seen.
class LineSource : public JParseTool {
public:
    explicit LineSource(std::string t) : text(std::move(t)) {}
    int16_t NextChar() override
    {
        // The cast keeps byte 0xFF at 255, apart from the -1 that marks the end. The end does not
        // move pos.
        return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1;
    }
    void Unget() override { if (pos > 0) --pos; }
    Items Next(bool* ok = nullptr)
    {
        const bool got = DoNextLine();
        if (ok)
            *ok = got;
        Items out;
        ItemsAll(out);
        return out;
    }
    std::string text;
    size_t pos = 0;
};

}  // namespace

TEST(JParseTool, DefaultDelimitersAndQuotes)
{
    ParseString tool;
    EXPECT_EQ(Split(tool, "a,,b"), (Items{"a", "", "b"}));
    // Blank, comma and blank in a row leave one empty item, not two.
    EXPECT_EQ(Split(tool, "a , b"), (Items{"a", "", "b"}));
    EXPECT_EQ(Split(tool, "\"x y\",7"), (Items{"x y", "7"}));
    EXPECT_TRUE(tool.WasQuoted(0));
    EXPECT_FALSE(tool.WasQuoted(1));
    EXPECT_FALSE(tool.WasQuoted(9));
    EXPECT_EQ(tool.TheLine(), "\"x y\",7");
    EXPECT_EQ(tool.ItemString(5), "");

    // A lone quote yields one empty item that does not count as quoted.
    EXPECT_EQ(Split(tool, "\""), Items{""});
    EXPECT_FALSE(tool.WasQuoted(0));
}

TEST(JParseTool, OwnDelimiters)
{
    ParseString tool;
    tool.delimiters = ";";
    // Blanks no longer delimit here, yet they are still trimmed from around the items.
    EXPECT_EQ(Split(tool, " a ; b "), (Items{"a", "b"}));
    tool.delimiters = "/\\";
    // Each character of delimiters works by itself, so a slash or a backslash splits.
    EXPECT_EQ(Split(tool, "Sys/Lib\\x"), (Items{"Sys", "Lib", "x"}));
}

TEST(JParseTool, LineEnds)
{
    LineSource crlf("a,b\r\nc");
    EXPECT_EQ(crlf.Next(), (Items{"a", "b"}));
    EXPECT_EQ(crlf.pos, 5u);  // both line-end characters consumed
    EXPECT_EQ(crlf.Next(), Items{"c"});

    LineSource cr("a,b\rc");
    EXPECT_EQ(cr.Next(), (Items{"a", "b"}));
    // The character read after the carriage return is no line feed and must come back, or this
    // line would lose its c.
    EXPECT_EQ(cr.Next(), Items{"c"});
    bool ok = true;
    EXPECT_EQ(cr.Next(&ok), Items{});
    EXPECT_FALSE(ok);

    LineSource empty("");
    empty.Next(&ok);
    EXPECT_FALSE(ok);
    LineSource feed("\n");
    // An empty line has no items but returns true, which tells it from the end of the source.
    EXPECT_EQ(feed.Next(&ok), Items{});
    EXPECT_TRUE(ok);

    // A line end inside quotes still ends the line: quotes only guard delimiters.
    LineSource quotedEnd("\"a\nb\"");
    EXPECT_EQ(quotedEnd.Next(), Items{"a"});  // the lone opening quote is dropped
    EXPECT_FALSE(quotedEnd.WasQuoted(0));
}

TEST(JParseTool, ByteFFIsData)
{
    ParseString tool;
    // The literal is split because the hex escape would otherwise take in the b.
    EXPECT_EQ(Split(tool, "a\xff" "b,c"), (Items{"a\xff" "b", "c"}));
}

TEST(JParseTool, Numbers)
{
    ParseString tool;
    tool.NextLine("12:30 01:30:36 7:30 07:30 42abc x -3 99999999999");
    EXPECT_DOUBLE_EQ(tool.ItemDouble(0), 12.5);
    // 1 + 30/60 + 36/3600 = 1.51.
    EXPECT_DOUBLE_EQ(tool.ItemDouble(1), 1.51);
    // With a single digit before the colon the item is not taken as a time, so just the 7 counts.
    EXPECT_DOUBLE_EQ(tool.ItemDouble(2), 7.0);
    EXPECT_DOUBLE_EQ(tool.ItemDouble(3), 7.5);
    EXPECT_EQ(tool.ItemInt(4), 42);
    EXPECT_EQ(tool.ItemInt(5), 0);
    EXPECT_EQ(tool.ItemInt(6), -3);
    // Too large for 32 bits, the value keeps its low bits: 1215752191.
    EXPECT_EQ(tool.ItemInt(7), static_cast<int32_t>(99999999999LL));
    EXPECT_EQ(tool.ItemInt(20), 0);
    EXPECT_EQ(tool.ItemDouble(20), 0.0);
}
