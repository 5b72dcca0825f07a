#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "device/QelThread.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "io/PathAccess.h"
#include "io/XML_Reader.h"
#include "io/XML_Writer.h"
#include "osapi/StopPoll.h"
#include "values/MemoryBudget.h"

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

namespace {

// Runs the operations on a reader and writes down what each found: c Clip,
// s Skip, v Value (a text), u Unclip, U Unclip all; each followed by a name
// up to the next blank.
std::string RunOperations(XML_Reader& reader, const std::string& operations)
{
    std::string said;
    for (size_t at = 0; at < operations.size();) {
        const char op = operations[at];
        const size_t end = std::min(operations.find(' ', at), operations.size());
        const std::string name = operations.substr(at + 1, end - at - 1);
        at = end + 1;
        switch (op) {
        case 'c': said += reader.Clip(name) ? "C" : "-"; break;
        case 's': said += reader.Skip(name) ? "S" : "-"; break;
        case 'v': {
            std::string value = "?";
            said += (reader.Value(name, value) ? "V" : "-") + value;
            break;
        }
        case 'u': reader.Unclip(false); break;
        case 'U': reader.Unclip(true); break;
        default: ADD_FAILURE() << "no operation " << op;
        }
        said += ' ';
    }
    return said;
}

struct ReadCase {
    const char* title;
    std::string text;
    const char* chain;        // the path's read-side chain
    unsigned long start;      // where the path stands when the reader is made
    const char* operations;
};

// What a reader says and where it leaves the path: the path's positions
// and the rest of what it delivers.
struct ReadOutcome {
    std::string said;
    unsigned long empty = 0;
    unsigned long fill = 0;
    std::string rest;
    bool operator==(const ReadOutcome&) const = default;
};

void PrintTo(const ReadOutcome& o, std::ostream* out)
{
    *out << "said '" << o.said << "' at " << o.empty << ".." << o.fill << " rest '" << o.rest << "'";
}

ReadOutcome ReadWith(IOPath& path, const ReadCase& c, bool once)
{
    path.SetConvertOut(c.chain);
    path.SetEmpty(static_cast<long>(c.start), srStart, true);
    ReadOutcome outcome;
    {
        StopPoll poll;
        std::unique_ptr<XML_Reader> reader =
            once ? std::make_unique<XML_Reader>(&path, poll) : std::make_unique<XML_Reader>(&path);
        outcome.said = RunOperations(*reader, c.operations);
    }
    outcome.empty = path.GetEmpty();
    outcome.fill = path.GetFill();
    for (short ch; (ch = path.GetChar()) >= 0;)
        outcome.rest.push_back(static_cast<char>(ch));
    return outcome;
}

// A tag that straddles the 64 KiB slices a search goes over and the blocks
// a file path reads.
std::string Straddling()
{
    std::string text(65536 - 3, ' ');
    return text + "<far>7</far><near>8</near>";
}

const ReadCase kReadCases[] = {
    {"graphs one after another", "<G><T>a</T></G>\r\n<G><T>b</T></G>\r\n<x>", "e", 0,
     "cG vT u sG cG vT u sG cG vT u sG"},
    {"line ends dropped before tags", "pre\r\n<A>\r\n<B>1</B>\r\n</A>\r\n<C>2</C>\r\npost", "e", 2,
     "cA vB cB"},
    {"a clip left open", "<A>\r\n<B>\r\nx\r\n</B>\r\n</A>", "e", 0, "cA cB"},
    {"a missing element reads to the end", "<A>1</A>\r\n<B>2</B>", "e", 0, "cA u cZ"},
    {"stability items", "<S>\n<TITLE>\"t\"</TITLE>\n<I><ID>1</ID></I>\n<I><ID>2</ID></I>\n</S>\nafter", "", 0,
     "cS vTITLE cI vID u sI cI vID u sI cI U"},
    {"tabs expanded", "<A>\t<B>x\ty</B></A>\t<C>z</C>", "T4", 0, "cA vB U vC"},
    {"straddling tags", Straddling(), "", 0, "vnear vfar"},
};

}  // namespace

class OneRead : public ::testing::TestWithParam<ReadCase> {};

// A reader for one read searches a copy of the text but answers as one
// reading the path, and leaves the path where that one leaves it.
TEST_P(OneRead, AnswersAndLeavesThePathAsReadingItDirectly)
{
    const ReadCase& c = GetParam();
    BufferPath direct(c.text);
    BufferPath once(c.text);
    const ReadOutcome expected = ReadWith(direct, c, false);
    EXPECT_EQ(ReadWith(once, c, true), expected);

    // File paths, read in blocks, and a copy the memory budget has no room
    // for.
    vell::test::TempFolder fs;
    qel_thread thread;
    thread.setFileSystemBase(QString::fromStdString(fs.path()));
    fs.write("User/doc", c.text);
    FilePath file("/User/doc", 1, "", "");
    EXPECT_EQ(ReadWith(file, c, true), expected);
    FilePath directFile("/User/doc", 1, "", "");
    EXPECT_EQ(ReadWith(directFile, c, false), expected);
    const uint64_t limit = MemoryBudget::Limit();
    MemoryBudget::SetLimit(MemoryBudget::Used());
    BufferPath refused(c.text);
    EXPECT_EQ(ReadWith(refused, c, true), expected);
    MemoryBudget::SetLimit(limit);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneRead, ::testing::ValuesIn(kReadCases), [](const auto& info) {
    std::string name = info.param.title;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});
