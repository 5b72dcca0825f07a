// The XM keywords from programs: operands, results, missing nodes and files.
#include "XmlFixture.h"
#include "values/MemoryBudget.h"

namespace {

// The expected texts start from here. Node a has three sub-nodes: b refuses every value, the 2
// written here included, which is why it stands empty in those texts; c is hidden; a dot leaves c,
// d and e without a value.
const char* const kDeclarations =
    ":XML doc { <a>1<b attr=r>2</b><c attr=h>.</c><d>.</d></a><e id=5 toggle=n/y>.</e> }\n"
    ":XML other { <z>9<y>8</y></z> }\n"
    ":CHAR out[200] \"\"\n";

struct KeywordCase {
    const char* title;
    // Operands come before their keyword, and the answers pile up on the stack, the first
    // keyword's at the bottom.
    const char* body;               // main's body
    std::vector<long> stack;        // left on the stack, bottom first
    const char* out;                // out's text afterwards
    // Null means that the row does not compare the document.
    const char* tree;               // doc's text afterwards
};

// What a missing node gives depends on the keyword. XMFIND answers 1 for found and 0 for missing;
// XMREMOVE, XMREVERT, XMREPLACE, XMSETVAL, XMGETVAL and XMINSERT answer 1 for a miss and 0
// otherwise; XMNODES, XMSETATTR, XMSETSTATE, XMVISIBLE and XMCHANGED answer -1 for a miss. A 7
// pushed ahead of a call shows that the call takes its own operands and no more: the XMNODES row
// leaves 3 for the sub-nodes of a, then the untouched 7, then -1.
const KeywordCase kCases[] = {
    {"XMFIND", "\"a b\" doc XMFIND \"a x\" doc XMFIND", {1, 0}, "", nullptr},
    {"XMREMOVE keeps the root", "\"\" doc XMREMOVE \"a x\" doc XMREMOVE \"e\" doc XMREMOVE", {0, 1, 0}, "",
     "<a>1<b></b><c></c><d></d></a>"},
    {"XMGETVAL strips one pair", "\"{ x  y }\" \"a c\" doc XMSETVAL out \"a c\" doc XMGETVAL", {0, 0}, " x  y ",
     nullptr},
    {"XMGETVAL keeps an unpaired quote", "\"\\\"q\" \"a d\" doc XMSETVAL out \"a d\" doc XMGETVAL", {0, 0}, "\"q",
     nullptr},
    {"XMGETVAL drops dest on a miss", "7 out \"x\" doc XMGETVAL", {7, 1}, "", nullptr},
    // A value the node's access rule refuses is not set, silently: the
    // answer is 0 as for a value set; r refuses always, R outside the
    // defining text, D only inside it.
    {"XMSETVAL on a read-only node",
     "\"5\" \"a b\" doc XMSETVAL \"5\" \"x\" doc XMSETVAL "
     "\"r\" \"a\" doc XMSETATTR \"6\" \"a\" doc XMSETVAL out \"a\" doc XMGETVAL",
     {0, 1, 0, 0}, "1", nullptr},
    {"XMSETVAL by access rule",
     "\"R\" \"a c\" doc XMSETATTR \"6\" \"a c\" doc XMSETVAL \"D\" \"a d\" doc XMSETATTR \"7\" \"a d\" doc XMSETVAL",
     {0, 0}, "", "<a>1<b></b><c></c><d>7</d></a><e></e>"},
    {"XMSETVAL sets", "\"yes\" \"e\" doc XMSETVAL out \"e\" doc XMGETVAL", {0, 0}, "yes", nullptr},
    {"XMNODES", "out \"a\" doc XMNODES 7 out \"x\" doc XMNODES", {3, 7, -1}, "\"b\"\n\"c\"\n\"d\"\n", nullptr},
    {"XMSETATTR", "\"h\" \"a\" doc XMSETATTR \"a\" doc XMVISIBLE \"h\" \"x\" doc XMSETATTR", {0, -1}, "", nullptr},
    {"XMSETSTATE", "1 1 \"a\" doc XMSETSTATE 1 1 \"x\" doc XMSETSTATE", {0, -1}, "", nullptr},
    {"XMEDITABLE and XMVISIBLE",
     "\"e\" doc XMEDITABLE \"a\" doc XMEDITABLE \"a c\" doc XMVISIBLE \"a b\" doc XMVISIBLE \"x\" doc XMVISIBLE",
     {1, 0, 0, 1, -1}, "", nullptr},
    {"XMCHANGED", "\"a\" doc XMCHANGED \"a\" doc XMCAPTURE \"a\" doc XMCHANGED \"x\" doc XMCHANGED", {1, 0, 0, -1},
     "", nullptr},
    {"XMREVERT", "\"a\" doc XMCAPTURE \"<a>5</a>\" doc XMEXEC \"a\" doc XMREVERT \"x\" doc XMREVERT",
     {0, 0, 0, 1}, "", "<a>1<b></b><c></c><d></d></a><e></e>"},
    {"XMREPLACE", "\"z\" other \"a c\" doc XMREPLACE \"z\" other \"x\" doc XMREPLACE", {0, 1}, "",
     "<a>1<b></b><z>9<y>8</y></z><d></d></a><e></e>"},
    {"XMINSERT plain text", "out \"7\" 0 \"a d\" doc XMINSERT out \"<q>1</q>\" 0 \"x\" doc XMINSERT", {0, 1},
     "Node not found", "<a>1<b></b><c></c><d>7</d></a><e></e>"},
    {"XMINSERT defines below the node", "out \"<f>3</f>\" 0 \"a\" doc XMINSERT", {0}, "",
     "<a>1<b></b><c></c><d></d><f>3</f></a><e></e>"},
    {"XMLOADF of a missing file", "out \"/User/none.xml\" 0 doc XMLOADF", {1}, "File /User/none.xml not found",
     nullptr},
    {"XMEXECF of a missing file", "out \"/User/none.xml\" doc XMEXECF", {1}, "File /User/none.xml not found",
     nullptr},
    {"XMCLEAR", "doc XMCLEAR \"a\" doc XMFIND", {0}, "", ""},
};

void PrintTo(const KeywordCase& c, std::ostream* os)
{
    *os << c.title;
}

}  // namespace

class XmKeywords : public XmlFixture, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(XmKeywords, ResultsAndMissingNodes)
{
    const KeywordCase& c = GetParam();
    Run(std::string(kDeclarations) + ":FCT main { " + c.body + " }\n");
    // A miss is answered on the stack or in out, not as a run-time report. Checked first, so that
    // a program that ended early shows its message before the stack is compared.
    EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
    EXPECT_EQ(Numbers(), c.stack);
    EXPECT_EQ(Text("out"), c.out);
    if (c.tree) {
        EXPECT_EQ(Doc("doc").SValue(false), c.tree);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, XmKeywords, ::testing::ValuesIn(kCases), CaseTitle());

TEST_F(XmlFixture, FilesAreReadWithTheirLineEnds)
{
    // The line ends stand between tags, and the texts expected below show a without a value:
    // blanks round the elements do not become one.
    fs.write("User/doc.xml", "<a>\r\n<b>4</b>\r\n</a>\r\n");
    Run(std::string(kDeclarations) +
        ":FCT main { out \"/User/doc.xml\" 0 other XMLOADF out \"/User/doc.xml\" doc XMEXECF "
        "out \"/User/doc.xml\" 0 \"e\" doc XMINSERT }\n");
    // doc's b is read-only: it refuses the value, which is no error.
    EXPECT_EQ(Numbers(), (std::vector<long>{0, 0, 0}));
    // Loading adds to what the document holds: z stays and a comes after it.
    EXPECT_EQ(Doc("other").SValue(false), "<z>9<y>8</y></z><a><b>4</b></a>");
    EXPECT_EQ(Reply(Doc("doc"), "e"), "<e><a><b>4</b></a></e>");
}

TEST_F(XmlFixture, OperandsOfTheWrongKindEndTheProgram)
{
    const std::pair<const char*, const char*> cases[] = {
        {":LONG n 0\n:FCT main { \"a\" n XMFIND }\n", "SMLInfo required on stack"},
        {":LONG n 0\n:CHAR out[10] \"\"\n:FCT main { out \"a\" n XMEXEC }\n", "XMLInfo required on stack"},
        {":XML doc { <a>1</a> }\n:FCT main { 5 doc XMFIND }\n", "IOPATH or CHAR array required"},
    };
    for (const auto& [source, message] : cases) {
        // One fixture serves all the programs of the loop, and Messages lists each report it
        // holds, so without this the second program would be compared with two messages.
        reports.clear();
        AnswerMessage();
        Run(source);
        EXPECT_EQ(Messages(), std::vector<std::string>{message});
    }
}

TEST_F(XmlFixture, ReadlineHandsTheLineToAnXmlValue)
{
    fs.write("User/lines.txt", "<a>5</a><nosuch>1</nosuch>\n7 <a>8</a>\n");
    Run(":XML doc { <a>1</a> }\n:LONG n 0\n:PTR fp fp\n"
        ":FCT main { \"r\" \"/User/lines.txt\" OPEN_FILE DROP &fp PTRSET\n"
        "  doc fp READLINE\n  doc &n fp READLINE }\n");
    // The first line whole; the second: n takes 7, the XML value the next item.
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 1, 2, 2}));
    EXPECT_EQ(Long("n"), 7);
    // Both lines are read before the first check, so the 5 from the first line has already been
    // replaced by 8.
    EXPECT_EQ(Doc("doc").SValue(false), "<a>8</a>");
}

// Documents count against the program memory budget: a text past it ends
// the program with "Out of Memory" and leaves the device running; a document
// within it loads, and what the documents held is given back when they go.
TEST_F(XmlFixture, DocumentsCountAgainstTheMemoryBudget)
{
    const uint64_t savedLimit = MemoryBudget::Limit();
    const uint64_t before = MemoryBudget::Used();
    // The limit is set from what is in use now, so 4 MiB are left whatever was charged earlier:
    // the 6 MiB text cannot fit, the 1 MiB text can.
    MemoryBudget::SetLimit(before + (4u << 20));
    fs.write("User/big.xml", "<a>" + std::string(6u << 20, 'x') + "</a>");
    fs.write("User/small.xml", "<a>" + std::string(1u << 20, 'y') + "</a>");
    const std::string source = std::string(kDeclarations) + ":FCT main { out \"/User/big.xml\" 0 other XMLOADF }\n";

    AnswerMessage();
    Run(source);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Out of Memory"});

    reports.clear();
    Run(std::string(kDeclarations) + ":FCT main { out \"/User/small.xml\" 0 other XMLOADF }\n");
    EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
    EXPECT_EQ(Numbers(), std::vector<long>{0});
    // The reply is the text within its tags: 3 characters for the start tag of a and 4 for its end
    // tag, so 1,048,576 + 7 = 1,048,583.
    EXPECT_EQ(Reply(Doc("other"), "a").size(), (1u << 20) + 7);
    EXPECT_GT(MemoryBudget::Used(), before + (1u << 20));

    // Detached first, in the order TearDown uses, so that the OS is not left pointing at a program
    // already destroyed.
    os->SetActiveSys(nullptr);
    app.reset();
    EXPECT_LE(MemoryBudget::Used(), before);
    // The limit outlives this test, so it is put back for the tests that follow; EXPECT goes on
    // after a failed check, so this line is still reached then.
    MemoryBudget::SetLimit(savedLimit);
}
