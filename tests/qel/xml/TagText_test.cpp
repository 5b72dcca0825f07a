// Running tag text: how text, tags and end tags are read, what leaves do, the
// two modes, replies and paths.
#include "XmlFixture.h"
#include "xmlwords/QelAppXML.h"
#include "io/BufferPath.h"

namespace {

struct RunCase {
    const char* title;
    const char* tree;      // the document's definition
    const char* text;      // run against it
    bool define;
    const char* output;    // the run's output
    bool result;
    const char* after;     // the document's text afterwards
};

const RunCase kRuns[] = {
    {"a value is trimmed", "<a>q</a>", "<a> 5 </a>", false, "", true, "<a>5</a>"},
    {"text around sub-elements is joined", "<a>q<b>0</b></a>", "<a>x<b>1</b>y</a>", false, "", true,
     "<a>xy<b>1</b></a>"},
    {"an element without end tag sets the empty text", "<a>q</a>", "<a />", false, "", true, "<a></a>"},
    {"a slash against the name is part of it", "", "<a/>", true, "", true, "<a/></a/>"},
    {"names and end tags compare without case", "<a>q</a>", "<A>1</a><a>2</A>", false, "", true, "<a>2</a>"},
    {"an apostrophe opens a quoted stretch", "<a>q<b>0</b></a>", "<a>it's <b>1</b></a>", false, "", true,
     "<a>it's <b>1</b><b>0</b></a>"},
    {"a dot leaves the node", "<a>q</a>", "<a>.</a>", false, "", true, "<a>q</a>"},
    {"a hash clears in define mode", "<a>q<b>1</b></a><c>3</c>", "<a>#</a>", true, "", true, "<></><c>3</c>"},
    {"a hash is a value in query mode", "<a>q</a>", "<a>#</a>", false, "", true, "<a>#</a>"},
    {"a missing end tag gives an empty element", "<a>q<b>0</b></a>", "<a><b>1</a>", false, "", true,
     "<a>1<b></b></a>"},
    {"an unterminated tag is text", "<a>q</a>", "<a>1<b</a>", false, "", true, "<a>1<b</a>"},
    {"a container with only sub-elements keeps its value", "<a>q<b>0</b></a>", "<a><b>1</b></a>", false, "",
     true, "<a>q<b>1</b></a>"},
    {"query mode reports every unmatched tag", "<a>q</a>", "<x>1</x><a>2</a><y/>", false,
     "ERROR: Can't find tag 'x'\nERROR: Can't find tag 'y/'\n", false, "<a>2</a>"},
    {"define mode makes unmatched tags", "<a>q</a>", "<x>1</x><y><z>2</z></y>", true, "", true,
     "<a>q</a><x>1</x><y><z>2</z></y>"},
    {"an element holds no element of its name", "<a>q</a>", "<a><a>1</a></a>", false,
     "ERROR: Can't find tag 'a'\nERROR: Can't find tag '/a'\n", false, "<a>1</a>"},
    {"comment and processing tags are skipped", "<a>q</a>", "<!--c--><?p?><a>1</a>", false, "", true,
     "<a>1</a>"},
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.title;
}

}  // namespace

class TagTextRuns : public XmlFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(TagTextRuns, ReadTextTagsAndLeaves)
{
    const RunCase& c = GetParam();
    Run(std::string(":XML doc { ") + c.tree + " }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    bool result = false;
    EXPECT_EQ(Exec(doc, c.text, c.define, &result), c.output);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(doc.SValue(false), c.after);
    EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TagTextRuns, ::testing::ValuesIn(kRuns),
                         CaseTitle());

TEST_F(XmlFixture, RepliesAreCompactPrettyOrOnlyForChanges)
{
    Run(":XML doc { <a><b><x>1</x><y>2</y></b></a> }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    EXPECT_EQ(Exec(doc, "<a><b>?</b></a>"), "<a><b><x>1</x><y>2</y></b></a>");
    EXPECT_EQ(Exec(doc, "<a><b>?1</b></a>"), "<a>\n\t<b>\n\t\t<x>1</x>\n\t\t<y>2</y>\n\t</b>\n</a>\n\n");
    // A "?" at the top of a run from the root: the whole tree, no tags round it.
    EXPECT_EQ(Exec(doc, "?"), "<a><b><x>1</x><y>2</y></b></a>");

    // Nothing was captured yet: every value counts as changed.
    EXPECT_EQ(Exec(doc, "<a>?2</a>"), "<a><b><x>1</x><y>2</y></b></a>");
    doc.FindNode("a")->CaptureValue();
    EXPECT_EQ(Exec(doc, "<a>?2</a>"), "");
    Exec(doc, "<a><b><y>5</y></b></a>");
    EXPECT_EQ(Exec(doc, "<a>?2</a>"), "<a><b><y>5</y></b></a>");
    EXPECT_EQ(Exec(doc, "<a>?3</a>"), "<a>\n\t<b>\n\t\t<y>5</y>\n\t</b>\n</a>\n\n");
}

TEST_F(XmlFixture, PathsNameOneNode)
{
    Run(":XML doc { <a>1<b>2<c>3</c></b></a><d>4</d> }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    XMLNode* c = doc.FindNode("a b c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, "3");
    EXPECT_EQ(doc.FindNode("A,B,C"), c);
    EXPECT_EQ(doc.FindNode("<a><b><c></c></b></a>"), c);
    EXPECT_EQ(doc.FindNode("a/b"), doc.FindNode("a"));
    EXPECT_EQ(doc.FindNode(" "), &doc.TheRoot());
    EXPECT_EQ(doc.FindNode("a x"), nullptr);
    EXPECT_EQ(c->Name("/", true), "/a/b/c");
    EXPECT_EQ(c->Name("/", false), "/c");
    EXPECT_EQ(doc.TheRoot().Name("/", true), "");
}

TEST_F(XmlFixture, AssignedTextDefinesOrEmptiesTheObject)
{
    Run(":XML doc { <a>1</a> }\n:XML copy\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    EXPECT_TRUE(doc.SetValue("\"<b>2</b>\""));
    EXPECT_EQ(doc.SValue(true), "{ <b>2</b> }");
    EXPECT_TRUE(doc.SetValue(" { <c>3</c> }"));
    EXPECT_EQ(doc.SValue(false), "<c>3</c>");
    EXPECT_TRUE(doc.SetValue("plain"));
    EXPECT_EQ(doc.SValue(false), "");
    // A quote or brace whose partner does not end the text stops the
    // stripping: the object stays empty and the call returns.
    doc.SetValue("<a>1</a>");
    EXPECT_TRUE(doc.SetValue("\"abc"));
    EXPECT_EQ(doc.SValue(false), "");
    EXPECT_TRUE(doc.SetValue("{x"));
    EXPECT_TRUE(doc.SetValue("\""));

    // Another object's tree is copied, not shared.
    doc.SetValue("<a>1<b>2</b></a>");
    XMLInfo& copy = Doc("copy");
    EXPECT_TRUE(copy.SetValue(Symbol("doc")));
    doc.SetValue("<z>0</z>");
    EXPECT_EQ(copy.SValue(false), "<a>1<b>2</b></a>");
    EXPECT_EQ(copy.FindNode("a b")->Parent(), copy.FindNode("a"));
}

TEST_F(XmlFixture, TreesStopAtTheirDepthLimit)
{
    Run(":XML deep { }\n:CHAR from[8] \"n0\"\n:CHAR to[2000] \"\"\n:FCT main { }\n");
    XMLInfo& deep = Doc("deep");
    std::string text = "1";
    for (int i = 299; i >= 0; --i)
        text = "<n" + std::to_string(i) + ">" + text + "</n" + std::to_string(i) + ">";
    bool result = true;
    EXPECT_EQ(Exec(deep, text, true, &result), "ERROR: Can't find tag 'n256'\n");
    EXPECT_FALSE(result);
    EXPECT_EQ(deep.TheRoot().Height(), XMLNode::kMaxDepth);

    // A copy that would reach below the limit is refused like a missing node.
    std::string path = "n0";
    for (int i = 1; i < 200; ++i)
        path += " n" + std::to_string(i);
    CharArrayAdapter(static_cast<QelCharArray*>(IsArray(Symbol("to")))).Set(path);
    Stack& stack = app->OperandStack();
    for (const char* name : {"from", "deep", "to", "deep"})
        stack.Push(Symbol(name));
    app->Manager<QelAppXML>().XMREPLACE();
    EXPECT_EQ(Numbers(), std::vector<long>{1});

    // A node cleared by "#" (n199, at depth 200) loses its name and its
    // parent link but still stands as deep: the nodes made below it stop
    // at the limit 56 levels on.
    std::string opening;
    std::string closing;
    for (int i = 0; i < 199; ++i) {
        opening += "<n" + std::to_string(i) + ">";
        closing = "</n" + std::to_string(i) + ">" + closing;
    }
    Exec(deep, opening + "<n199>#</n199>" + closing, true);
    std::string below = "1";
    for (int i = 99; i >= 0; --i)
        below = "<m" + std::to_string(i) + ">" + below + "</m" + std::to_string(i) + ">";
    EXPECT_EQ(Exec(deep, opening + "<>" + below + "</>" + closing, true), "ERROR: Can't find tag 'm56'\n");
    EXPECT_EQ(deep.TheRoot().Height(), XMLNode::kMaxDepth);
}

TEST_F(XmlFixture, AnXmlMemberOfAStructArrayElementIsReadInTheArraysElement)
{
    // The member's text is read at the end of the build, in set mode, into
    // the element the array holds (it was once read into a copy already
    // destroyed). A member document has no nodes yet, so a tag is refused
    // and named against the array.
    os->SetActiveSys(nullptr);
    app = std::make_unique<QelApp>(os.get());
    BufferPath source(":STRUCT rec { :LONG n :XML doc }\n"
                      ":rec list[2] { {1 <a>5</a>} {2 <a>6</a>} }\n"
                      ":FCT main { }");
    EXPECT_FALSE(app->Build("_main_", &source));
    EXPECT_NE(buildErrors.find("Can't find tag 'a'"), std::string::npos) << buildErrors;
    EXPECT_NE(buildErrors.find("Object: list"), std::string::npos) << buildErrors;
}
