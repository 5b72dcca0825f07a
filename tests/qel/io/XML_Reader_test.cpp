#include <gtest/gtest.h>

#include <string>

#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "io/XML_Reader.h"
#include "io/XML_Writer.h"

namespace {

// The document of the writer's own example, read back.
std::string Sample()
{
    BufferPath out;
    XML_Writer w(&out, true);
    w.Start("outer");
    w.Write("n", "x");
    w.Start("inner");
    w.Write("v", 2.5, nullptr);
    w.Write("on", true);
    w.WriteQuoted("t", "a b");
    w.Write("w", "a b");
    w.Write("i", 42);
    w.End();
    w.End();
    return GetString(&out);
}

}  // namespace

TEST(XML_Reader, ValuesOfEachKindAreFoundInAnyOrder)
{
    BufferPath doc(Sample());
    XML_Reader reader(&doc);
    ASSERT_TRUE(reader.Clip("INNER"));   // letter case is ignored
    int32_t i = 0;
    double v = 0;
    bool on = false;
    std::string quoted, word;
    EXPECT_TRUE(reader.Value("i", i));
    EXPECT_TRUE(reader.Value("v", v));
    EXPECT_TRUE(reader.Value("on", on));
    EXPECT_TRUE(reader.Value("t", quoted));
    EXPECT_TRUE(reader.Value("w", word));
    EXPECT_EQ(i, 42);
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_TRUE(on);
    EXPECT_EQ(quoted, "a b");
    EXPECT_EQ(word, "a");

    // Only elements inside the clipped one are found.
    std::string outside = "untouched";
    EXPECT_FALSE(reader.Value("n", outside));
    EXPECT_EQ(outside, "untouched");
    reader.Unclip(false);
    EXPECT_TRUE(reader.Value("n", outside));
    EXPECT_EQ(outside, "x");
}

TEST(XML_Reader, BooleansAreTrueOnlyForTheWordTrue)
{
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"1", false}, {"yes", false}};
    for (const Case& c : cases) {
        BufferPath doc("<b>" + std::string(c.text) + "</b>");
        XML_Reader reader(&doc);
        bool value = !c.expected;
        EXPECT_TRUE(reader.Value("b", value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(XML_Reader, SkipMovesTheRangeStartPastTheElement)
{
    BufferPath doc(std::string("<e>1</e><e>2</e><e>3</e>"));
    XML_Reader reader(&doc);
    EXPECT_TRUE(reader.Skip("e"));
    int32_t value = 0;
    EXPECT_TRUE(reader.Value("e", value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(reader.Skip("e"));
    EXPECT_TRUE(reader.Skip("e"));
    EXPECT_FALSE(reader.Skip("e"));
    EXPECT_FALSE(reader.Value("e", value));
    EXPECT_EQ(value, 2);
}

TEST(XML_Reader, UnclipAllKeepsTheOutermostRange)
{
    BufferPath doc(std::string("pre<a><b><c>deep</c></b></a>post"));
    XML_Reader reader(&doc);
    const PathPos outer = reader.CurrentRange();
    ASSERT_TRUE(reader.Clip("a"));
    ASSERT_TRUE(reader.Clip("b"));
    ASSERT_TRUE(reader.Clip("c"));
    EXPECT_EQ(GetString(&doc), "deep");
    reader.Unclip(true);
    EXPECT_EQ(reader.Depth(), 1u);
    reader.Unclip(false);   // the outermost range is never dropped
    EXPECT_EQ(reader.Depth(), 1u);
    EXPECT_EQ(reader.CurrentRange().empty, outer.empty);
    EXPECT_EQ(reader.CurrentRange().fill, outer.fill);
    EXPECT_EQ(GetString(&doc), "pre<a><b><c>deep</c></b></a>post");
}

TEST(XML_Reader, AMissingElementLeavesTheRangeReadToItsEnd)
{
    BufferPath doc(std::string("<a>1</a>"));
    XML_Reader reader(&doc);
    EXPECT_FALSE(reader.Clip("zz"));
    EXPECT_EQ(reader.Depth(), 1u);
    EXPECT_EQ(GetString(&doc), "");
    // An unterminated element is not found either.
    BufferPath open(std::string("<a>1"));
    XML_Reader openReader(&open);
    EXPECT_FALSE(openReader.Clip("a"));
}
