#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/PostFixTool.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"

namespace {

std::string Join(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : "|") + w;
    return text;
}

struct InfixCase {
    const char* statement;
    const char* words;   // postfix words joined by '|'
};

class InfixTable : public ::testing::TestWithParam<InfixCase> {};

}  // namespace

TEST_P(InfixTable, RewritesIntoPostfixWords)
{
    BufferPath errors;
    std::vector<std::string> words{"stale"};
    PostFixTool tool;
    ASSERT_TRUE(tool.Process(&errors, GetParam().statement, words)) << GetString(&errors);
    EXPECT_EQ(Join(words), GetParam().words) << "statement: " << GetParam().statement;
    EXPECT_EQ(GetString(&errors), "");
}

INSTANTIATE_TEST_SUITE_P(
    Statements, InfixTable,
    ::testing::Values(
        InfixCase{"a + b * c", "a|b|c|*|+"},
        InfixCase{"(a + b) * c", "a|b|+|c|*"},
        InfixCase{"a * (b + c)", "a|b|c|+|*"},
        InfixCase{"x = 5", "5|&x|="},
        InfixCase{"x == 5", "x|5|=="},
        InfixCase{"max(a, b)", "a|b|max"},
        InfixCase{"sin(x) * 2", "x|sin|2|*"},
        InfixCase{"sin (x) + 1", "x|sin|1|+"},
        InfixCase{"a[i] * 2", "a|i|PICK|VAL|2|*"},
        InfixCase{"&a[i]", "a|i|PICK"},
        InfixCase{"-a[i]", "a|i|PICK|VAL|CHS"},
        InfixCase{"-5", "-5"},
        InfixCase{"-x", "x|CHS"},
        InfixCase{"-y ^ 2", "y|CHS|2|^"},
        InfixCase{"-(y) ^ 2", "y|2|^|CHS"},
        InfixCase{"-(x + 1)", "x|1|+|CHS"},
        InfixCase{"-+(x + 1)", "x|1|+|CHS"},
        InfixCase{"2 * -(b + c)", "2|b|c|+|CHS|*"},
        InfixCase{"a - -b", "a|b|CHS|-"},
        InfixCase{"a+-b", "a|b|CHS|+"},
        InfixCase{"1.5e-3 * x", "1.5e-3|x|*"},
        InfixCase{"(x > 1) and (y < 2)", "x|1|>|y|2|<|and"},
        InfixCase{"x = a[i+1] - f(2, y) ^ 2", "a|i|1|+|PICK|VAL|2|y|f|2|^|-|&x|="},
        InfixCase{"f(x) g(y)", "y|g|x|f"},
        InfixCase{"PRINT(\"a;b\")", "\"a;b\"|PRINT"},
        InfixCase{"a ! note", "a !"},
        InfixCase{"", ""},
        // Operators of equal priority group from the left; comparisons share
        // the level of '+' and '-'.
        InfixCase{"a - b - c", "a|b|-|c|-"},
        InfixCase{"a ^ b ^ c", "a|b|^|c|^"},
        InfixCase{"a + b > c", "a|b|+|c|>"},
        InfixCase{"a > b + c", "a|b|>|c|+"},
        InfixCase{"-2.5 * -.5", "-2.5|-.5|*"},
        InfixCase{"x = {1 2 3}", "{1 2 3}|&x|="},
        InfixCase{"a <> b", "a|b|<>"},
        InfixCase{"a >= b", "a|b|>="},
        // Blanks do not end an operand: "and" and "or" are operators before
        // a bracket, not between bare names.
        InfixCase{"x = (y) OR (z)", "y|z|OR|&x|="},
        InfixCase{"y or z", "y or z"}));

TEST(PostFixTool, UnbalancedBracketsAreRefused)
{
    const struct {
        const char* statement;
        const char* message;
    } cases[] = {
        {"(a", "Mismatched () in '(a'\n"},
        {"[1]", "Mismatched () in '[1]'\n"},
        {"a)", "Mismatched () in 'a)'\n"},
        {"\"open", "Unterminated string or array designator in '\"open'\n"},
        {"x = {1 2", "Unterminated string or array designator in 'x = {1 2'\n"},
        // The character after a '!' mark ends the statement before the message is written.
        {"(a !b c", "Mismatched () in '(a !'\n"},
    };
    for (const auto& c : cases) {
        BufferPath errors;
        std::vector<std::string> words{"kept"};
        PostFixTool tool;
        EXPECT_FALSE(tool.Process(&errors, c.statement, words)) << c.statement;
        EXPECT_EQ(GetString(&errors), c.message);
        EXPECT_EQ(words, std::vector<std::string>{"kept"});
    }
}

TEST(PostFixTool, BracketsThatCloseFirstButBalanceInNumberPass)
{
    std::vector<std::string> words;
    PostFixTool tool;
    EXPECT_TRUE(tool.Process(nullptr, ")a(", words));
}

TEST(PostFixTool, BrokenOperatorStructureIsPassedOnNotReported)
{
    BufferPath errors;
    std::vector<std::string> words;
    PostFixTool tool;
    // Two binary operators in a row take each other as operands and have no
    // parent: nothing of "< =" reaches the output, and nothing is reported.
    EXPECT_TRUE(tool.Process(&errors, "a < = b", words));
    EXPECT_EQ(GetString(&errors), "");
    // An operator without its left operand is emitted without it.
    PostFixTool second;
    EXPECT_TRUE(second.Process(&errors, "* b", words));
    EXPECT_EQ(Join(words), "b|*");
}

TEST(PostFixTool, OverlongAndDeeplyNestedStatementsAreSafe)
{
    BufferPath errors;
    std::vector<std::string> words;
    PostFixTool tool;
    EXPECT_FALSE(tool.Process(&errors, std::string(40000, 'a').c_str(), words));
    EXPECT_NE(GetString(&errors), "");

    // Deep nesting within the limit neither overflows a priority nor the
    // emitter's walk.
    std::string deep = std::string(6000, '(') + "x" + std::string(6000, ')');
    for (int i = 0; i < 2000; ++i)
        deep += "+1";
    PostFixTool nested;
    ASSERT_TRUE(nested.Process(&errors, deep.c_str(), words));
    ASSERT_EQ(words.size(), 4001u);
    EXPECT_EQ(words[0], "x");
    EXPECT_EQ(words.back(), "+");
}
