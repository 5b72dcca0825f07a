#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values/Parser.h"

namespace {

std::vector<std::string> Tokens(const std::string& text, const char* delimiters)
{
    Parser parser(text);
    std::vector<std::string> out;
    std::string token;
    while (parser.Next(delimiters, token))
        out.push_back(token);
    return out;
}

using Tokens_t = std::vector<std::string>;

}  // namespace

TEST(Parser, BracesQuotesAndBlocksAreSingleTokens)
{
    EXPECT_EQ(Tokens("{ 1 2 {3 4} 'a b' }", " \t"), (Tokens_t{"1", "2", "{3 4}", "'a b'"}));
    // The array delimiters: commas, blanks and line ends all separate.
    EXPECT_EQ(Tokens("{1, 2}", init_array_delim), (Tokens_t{"1", "2"}));
    EXPECT_EQ(Tokens("1 2", init_array_delim), (Tokens_t{"1", "2"}));
    EXPECT_EQ(Tokens("1,,2", init_array_delim), (Tokens_t{"1", "2"}));
    EXPECT_EQ(Tokens("a\r\nb\tc", init_array_delim), (Tokens_t{"a", "b", "c"}));
}

TEST(Parser, OuterBracesAreDroppedEvenWhenTheyDoNotPair)
{
    EXPECT_EQ(Tokens("{a} {b}", " "), (Tokens_t{"a}", "{b"}));
    EXPECT_EQ(Tokens("{}", " "), Tokens_t{});
    EXPECT_EQ(Tokens("{", " "), Tokens_t{"{"});
}

TEST(Parser, Comments)
{
    EXPECT_EQ(Tokens("/* only a comment */", " "), Tokens_t{});
    EXPECT_EQ(Tokens("a /* x y */ b", " "), (Tokens_t{"a", "b"}));
    EXPECT_EQ(Tokens("/*/ a", " "), Tokens_t{"a"});
    EXPECT_EQ(Tokens("/a b", " "), (Tokens_t{"/a", "b"}));
    EXPECT_EQ(Tokens("a /* never closed", " "), Tokens_t{"a"});
}

TEST(Parser, QuotesAndBraceBlocks)
{
    // An escaped quote does not close; the token runs to the real closing quote.
    EXPECT_EQ(Tokens(R"("a \" b" c)", " "), (Tokens_t{R"("a \" b")", "c"}));
    // A quote inside a token is an ordinary character.
    EXPECT_EQ(Tokens(R"(ab"c d" e)", " "), (Tokens_t{R"(ab"c)", R"(d")", "e"}));
    // Braces inside quotes within a block do not count.
    EXPECT_EQ(Tokens(R"(x {a "}" {b}} y)", " "), (Tokens_t{"x", R"({a "}" {b}})", "y"}));
    // Unterminated quotes and blocks run to the end.
    EXPECT_EQ(Tokens("'abc", " "), Tokens_t{"'abc"});
    EXPECT_EQ(Tokens("x {a b", " "), (Tokens_t{"x", "{a b"}));
}

TEST(Parser, StopsAtTheEndAndLeavesTheTokenAlone)
{
    Parser parser(std::string("a"));
    std::string token = "old";
    EXPECT_TRUE(parser.Next(" ", token));
    EXPECT_EQ(token, "a");
    EXPECT_FALSE(parser.Next(" ", token));
    EXPECT_EQ(token, "a");
    // Text after a zero character is not part of the text.
    EXPECT_EQ(Tokens(std::string("a\0b", 3), " "), Tokens_t{"a"});
}

TEST(Parser, NextMark)
{
    Parser blank(std::string("x + y $ z"));
    std::string out;
    EXPECT_TRUE(blank.NextMark(out));
    EXPECT_EQ(out, "x + y ");
    EXPECT_EQ(blank.Position(), 7u);  // at the blank after the mark

    Parser escapes(std::string("a$1$b$0c"));
    EXPECT_TRUE(escapes.NextMark(out));
    EXPECT_EQ(out, "a$b");
    EXPECT_EQ(escapes.Position(), 7u);  // at c
    EXPECT_TRUE(escapes.NextMark(out));
    EXPECT_EQ(out, "c");
    EXPECT_FALSE(escapes.NextMark(out));

    Parser quoted(std::string("'$0' \"$\" $0rest"));
    EXPECT_TRUE(quoted.NextMark(out));
    EXPECT_EQ(out, "'$0' \"$\" ");

    Parser ends(std::string("ab$1"));
    EXPECT_TRUE(ends.NextMark(out));
    EXPECT_EQ(out, "ab");
}

TEST(BracketEnder, Pairs)
{
    EXPECT_EQ(BracketEnder::Find('('), ')');
    EXPECT_EQ(BracketEnder::Find('<'), '>');
    EXPECT_EQ(BracketEnder::Find('['), ']');
    EXPECT_EQ(BracketEnder::Find('{'), '}');
    EXPECT_EQ(BracketEnder::Find('x'), 'x');
}
