// How tag text is read when it is malformed, nests elements of one name or
// leaves elements open: the tree, the values, the counts and the output of a
// run, pinned case by case.
#include "XmlFixture.h"

namespace {

struct ReadCase {
    const char* title;
    const char* tree;  // the document's definition
    std::string text;  // run against it
    // True hands XMLProcess the program, and a tag that names no node makes one; false hands it
    // null, and such a tag is reported as an error.
    bool define;
    const char* output;  // the run's output
    int32_t errors;
    // Can exceed the number of nodes left standing: 30 unclosed start tags of a leave one node a
    // but count 31.
    int32_t changes;
    const char* after;  // the document's text afterwards
};

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Unless its start tag closes itself with a blank and a slash, an element ends at the first end
// tag of its name, whatever is nested between. In the first row the outer a therefore ends at the
// first end tag: the two inner start tags find no end, both give an empty element on one child a,
// and 1 becomes the outer value. The two end tags left over are read as start tags of a node named
// /a, which is why the expected text ends with that node.
const ReadCase kReads[] = {
    {"same name nested defines", "", "<a><a><a>1</a></a></a>", true, "", 0, 5, "<a>1<a></a></a></a><//a>"},
    {"same name nested queries", "<a>q</a>", "<a><a><a>1</a></a></a>", false,
     "ERROR: Can't find tag 'a'\nERROR: Can't find tag 'a'\nERROR: Can't find tag '/a'\nERROR: Can't find "
     "tag '/a'\n",
     4, 1, "<a>1</a>"},
    {"same name nested without text", "", "<a><a><a></a></a></a>", true, "", 0, 5, "<a><a></a></a></a><//a>"},
    {"same name nested deeply", "", Repeat("<a>", 60) + "7" + Repeat("</a>", 60), true, "", 0, 119,
     "<a>7<a></a></a></a><//a>"},
    {"same name nested deeply in query mode", "<a>q<a>r</a></a>",
     Repeat("<a>", 40) + "7" + Repeat("</a>", 40), false, "", 0, 79, "<a>7<a></a></a></a><//a>"},
    {"only start tags", "", Repeat("<a>", 30), true, "", 0, 31, "<a></a>"},
    {"only end tags", "<a>q</a>", Repeat("</a>", 5), false,
     "ERROR: Can't find tag '/a'\nERROR: Can't find tag '/a'\nERROR: Can't find tag '/a'\nERROR: Can't find "
     "tag '/a'\nERROR: Can't find tag '/a'\n",
     5, 1, "<a>q</a>"},
    {"unclosed elements define", "", "<a><b><c>1", true, "", 0, 4, "1<a></a><b></b><c></c>"},
    {"unclosed elements query", "<a>q<b>r</b></a>", "<a><b>1", false, "ERROR: Can't find tag 'b'\n", 1, 2,
     "1<a><b>r</b></a>"},
    {"end tags in the wrong order", "", "<a><b>1</a></b>", true, "", 0, 3, "<a>1<b></b></a></b><//b>"},
    {"interleaved elements", "<a>q<b>r</b></a>", "<a>1<b>2</a>3</b>", false, "ERROR: Can't find tag '/b'\n",
     1, 3, "3<a>12<b></b></a>"},
    {"a child end tag after its parent's end", "", "<a><b>1</a>2</b></a>", true, "", 0, 5,
     "2<a>1<b></b></a></b><//b></a><//a>"},
    {"an end tag before its start tag", "", "</a><a>1</a>", true, "", 0, 2, "</a><//a><a>1</a>"},
    {"an end tag with a blank does not end", "", "<a>1</a ><b>2</b>", true, "", 0, 4,
     "1<a></a></a><//a><b>2</b>"},
    {"end tags in any case", "", "<Ab><cD>1</CD></aB>", true, "", 0, 1, "<Ab><cD>1</cD></Ab>"},
    {"quotes do not hide an end tag", "", "<a>\"</a>\"</a><b>2</b>", true, "", 0, 2,
     "\"</a><b>2</b><a>\"</a>"},
    {"an apostrophe across tags", "", "<a>it's<b>1</b></a><c>'2</c>", true, "", 0, 2,
     "<a>it's<b>1</b></a><c>'2</c>"},
    {"a quoted bracket in a tag name", "", "<a\">\"b>1</a\">\"b><c>2</c>", true, "", 0, 2,
     "<a\">\"b>1</a\">\"b><c>2</c>"},
    {"a bracket in a tag name", "", "<a<b>1</a<b><c>2</c>", true, "", 0, 2, "<a<b>1</a<b><c>2</c>"},
    {"an unterminated tag inside an element", "", "<a><b>1</b><c</a><d>2</d>", true, "", 0, 3,
     "<a><c<b>1</b></a><d>2</d>"},
    {"an empty tag name", "", "<>1</><b>2</b>", true, "", 0, 2, "<>1</><b>2</b>"},
    {"no end tag and a later end tag", "", "<a / >1</a><b>2</b>", true, "", 0, 4,
     "1<a></a></a><//a><b>2</b>"},
    {"a comment holding an end tag", "", "<a><!--</a>-->1</a>", true, "", 0, 3, "-->1<a><!--</a></a><//a>"},
    {"an element holding its own start tag text", "", "<a>x<a</a>y</a>", true, "", 0, 3,
     "y<a>x<a</a></a><//a>"},
    {"mixed names nested", "", "<a><b><a><b>1</b></a></b></a>", true, "", 0, 5,
     "<a><b>1<a></a><b></b></b></a></b><//b></a><//a>"},
    {"unmatched tags in query mode", "<a>q</a>", "<x><y>1</y></x><a>2</a><z>", false,
     "ERROR: Can't find tag 'x'\nERROR: Can't find tag 'z'\n", 2, 1, "<a>2</a>"},
    {"an end tag inside another", "", "<a>1</</a><b>2</b>", true, "", 0, 2, "<a>1</</a><b>2</b>"},
    {"a tag name holding an end tag", "", "<x</y>1</x</y><y>2</y>", true, "", 0, 2, "<x</y>1</x</y><y>2</y>"},
    {"end tags of the same name in and after an element", "", "<b><a>1</a>2</b><a>3</A><a>4</a>", true, "", 0,
     4, "<b>2<a>1</a></b><a>4</a>"},
    {"a start tag over two lines", "", "<a\nid=1>1</a>", true, "", 0, 1, "<a>1</a>"},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ReadCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.title;
}

}  // namespace

class TagTextReading : public XmlFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TagTextReading, KeepsTreeValuesCountsAndOutput)
{
    const ReadCase& c = GetParam();
    Run(std::string(":XML doc { ") + c.tree + " }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    // The fixture's Exec hands back just the output and the result; the error and change counts
    // are members of process, so the test keeps its own and calls Execute directly.
    XMLProcess process(c.define ? app.get() : nullptr);
    const bool result = doc.Execute(c.text, process, nullptr);
    EXPECT_EQ(process.output, c.output);
    EXPECT_EQ(process.errors, c.errors);
    // The table has no column for the result: a run succeeds exactly when it reported no error.
    EXPECT_EQ(result, c.errors == 0);
    // In the 40-deep query row the 39 inner start tags each set an empty a, the text 7 sets the
    // outer a, and the 39 end tags left over each set /a: 39 + 1 + 39 = 79. No error arises, since
    // the definition, read by the same rule, already made these nodes.
    EXPECT_EQ(process.changes, c.changes);
    EXPECT_EQ(doc.SValue(false), c.after);
}

// gtest refuses two cases of one name, so titles must still differ once CaseTitle has turned
// blanks and marks into underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TagTextReading, ::testing::ValuesIn(kReads), CaseTitle());
