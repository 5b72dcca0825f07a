/*
 * Tests the stack keywords that read a path line by line and hand out the items of each line, and
 * the parse tool they leave on the path. The path is the top operand, so a test pushes the others
 * first and Run adds the path last. Reading a line puts its item count on the stack, and the other
 * keywords then work on that line. Delimiters and quote characters set by one keyword hold for the
 * reads that follow.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ProgramFixture.h"
#include "io/BufferPath.h"
#include "io/ParsePath.h"
#include "program/QelAppParseTool.h"
#include "values/QelCharArray.h"
#include "values/QelTypedArrays.h"

namespace {

class PRKeywords : public ProgramFixture {
protected:
    void Load(const std::string& text) { path.output_string(text.c_str()); }
    QelPtr Path() { return QelPtr(qtIOPath, &path); }
    // Runs one keyword with the path pushed on top.
    void Run(int execCode)
    {
        stack().Push(Path());
        ASSERT_TRUE(keywords.Execute(execCode));
    }
    long PopLong() { return stack().PopLongInt(); }

    BufferPath path;
    QelAppParseTool keywords{app};
};

// Execute refuses 421, the number just below these.
constexpr int PRDELIM = 422, PRQUOTE = 423, PRNEXTLINE = 424, PRGET = 425, PRLINE = 426, PRCOUNT = 427,
              PRQCOUNT = 428;

}  // namespace

TEST_F(PRKeywords, ReadsLinesItemByItem)
{
    Load("a,\"b c\",7\r\n12:30;x;\"q\"\n");
    Run(PRNEXTLINE);
    EXPECT_EQ(PopLong(), 3);
    Run(PRQCOUNT);
    EXPECT_EQ(PopLong(), 1);

    // A whole number on the stack is replaced by the item as an integer.
    stack().Push(0L);
    // Items count from 0, so 2 means the third item, 7. The index lies above the target on the
    // stack.
    stack().Push(2L);
    Run(PRGET);
    EXPECT_EQ(PopLong(), 7);

    QelCharArray text(0u);
    stack().Push(text.This());
    stack().Push(1L);
    Run(PRGET);
    EXPECT_EQ(text.MakeString(), "b c");
    // A target passed by handle is filled in place, so unlike the plain number above it leaves
    // nothing on the stack.
    EXPECT_EQ(stack().Ready(), 0);

    QelCharArray line(0u);
    stack().Push(line.This());
    Run(PRLINE);
    // The line comes back as it was read, quotes included, but without its line end.
    EXPECT_EQ(line.MakeString(), "a,\"b c\",7");

    // Own delimiters: the text pops below the path.
    QelCharArray semicolon(std::string(";"));
    stack().Push(semicolon.This());
    Run(PRDELIM);
    Run(PRNEXTLINE);
    EXPECT_EQ(PopLong(), 3);
    // A double as the target asks for a double. The item 12:30 is read as hours and minutes: 12 +
    // 30/60 = 12.5.
    stack().Push(0.0);
    stack().Push(0L);
    Run(PRGET);
    EXPECT_DOUBLE_EQ(stack().PopDouble(), 12.5);
    Run(PRCOUNT);
    EXPECT_EQ(PopLong(), 3);

    Run(PRNEXTLINE);
    EXPECT_EQ(PopLong(), 0);  // nothing more to read
    EXPECT_NE(dynamic_cast<ParsePath*>(path.ParseTool()), nullptr);
}

TEST_F(PRKeywords, GetIntoVariables)
{
    Load("300 2.75 -5 x\n");
    Run(PRNEXTLINE);
    // Takes the item count off the stack, which has to be empty at the end of the loop.
    PopLong();
    int8_t c = 0;
    int16_t i = 0;
    int64_t l = 0;
    float f = 0;
    double d = 0;
    const struct { QelPtr target; int index; } cases[] = {
        {QelPtr(qtChar, &c), 0}, {QelPtr(qtInt, &i), 0}, {QelPtr(qtLong, &l), 2},
        {QelPtr(qtFloat, &f), 1}, {QelPtr(qtDouble, &d), 1},
    };
    for (const auto& k : cases) {
        stack().Push(k.target);
        stack().Push(static_cast<long>(k.index));
        Run(PRGET);
    }
    // 300 does not fit in 8 bits and keeps its low byte: 300 - 256 = 44.
    EXPECT_EQ(c, 44);
    EXPECT_EQ(i, 300);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(f, 2.75f);
    EXPECT_EQ(d, 2.75);
    EXPECT_EQ(stack().Ready(), 0);

    // Beyond the last item: 0 into numbers, the empty text into a char array.
    QelCharArray text(std::string("old"));
    stack().Push(text.This());
    stack().Push(9L);
    Run(PRGET);
    EXPECT_EQ(text.MakeString(), "");
    stack().Push(QelPtr(qtLong, &l));
    stack().Push(-1L);
    Run(PRGET);
    // l held -5 from the loop, so the 0 was really written.
    EXPECT_EQ(l, 0);

    // Any other value parses the item's text.
    QelLongArray numbers(0);
    stack().Push(numbers.This());
    stack().Push(0L);
    Run(PRGET);
    EXPECT_EQ(numbers.SValue(false), "300 ");
}

TEST_F(PRKeywords, QuoteCharacters)
{
    Load("'a b' \"c\"\n");
    QelCharArray quote(std::string("'"));
    stack().Push(quote.This());
    Run(PRQUOTE);
    Run(PRNEXTLINE);
    EXPECT_EQ(PopLong(), 2);
    Run(PRQCOUNT);
    // The first item alone counts as quoted: once the single quote is set, the double quotes
    // around c no longer count.
    EXPECT_EQ(PopLong(), 1);
}

TEST_F(PRKeywords, MissingOperandsAreFatal)
{
    // Called directly, because Run would push the very path that has to be missing.
    EXPECT_EQ(FatalErrorOf([&] { keywords.PRCOUNT(); }), "IOPATH required");
    stack().Push(Path());
    EXPECT_EQ(FatalErrorOf([&] { keywords.PRDELIM(); }), "IOPATH or CHAR array required");
    EXPECT_FALSE(keywords.Execute(421));
}

TEST(ParsePath, CarriageReturnGivesTheNextCharacterBack)
{
    BufferPath source;
    // A lone carriage return ends a line. Telling it from a pair with a line feed takes one more
    // character, here c, which must come back as the start of the next line. The byte 0xff must
    // not pass for the end of the input.
    source.output_string("a,b\rc\xff,d");
    ParsePath tool;
    ASSERT_TRUE(tool.NextLine(&source));
    EXPECT_EQ(tool.Count(), 2u);
    ASSERT_TRUE(tool.NextLine(&source));
    EXPECT_EQ(tool.ItemString(0), "c\xff");
    EXPECT_EQ(tool.ItemString(1), "d");
    EXPECT_FALSE(tool.NextLine(&source));
    EXPECT_FALSE(tool.NextLine(nullptr));
}
