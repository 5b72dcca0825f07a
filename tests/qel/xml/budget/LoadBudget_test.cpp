// A document loaded under a small memory budget: what the load holds is
// charged as it is built (the file's text, the text of an element as it is
// read, the end-tag index, the nodes), so a document that fits loads, and
// one that does not fails with "Out of Memory" before the heap grows past
// the budget by more than a tenth of it.
#include <string>

#include "BudgetFixture.h"
#include "XmlDocuments.h"

namespace {

constexpr size_t kMiB = size_t(1) << 20;

std::string TextNode(size_t size)
{
    return "<r>" + std::string(size, 'x') + "</r>";
}

struct BudgetCase {
    const char* title;
    std::string document;
    bool fromFile;   // XMLOADF of a file, else XMLOAD of a char array
    size_t budget;   // the room left in the budget when the load starts
    bool loads;
};

void PrintTo(const BudgetCase& c, std::ostream* os)
{
    *os << c.title;
}

}  // namespace

class LoadBudget : public BudgetFixture, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(LoadBudget, ALoadFitsOrFailsWithinItsBudget)
{
    const BudgetCase& c = GetParam();
    const std::string load = c.fromFile ? "out \"/User/doc.xml\" 0 doc XMLOADF" : "out big 0 doc XMLOAD";
    if (c.fromFile)
        fs.write("User/doc.xml", c.document);
    Build(":XML doc\n:CHAR out[100] \"\"\n:CHAR big[4] \"\"\n:FCT main { " + load + " }\n");
    if (!c.fromFile)
        CharArrayAdapter(static_cast<QelCharArray*>(IsArray(Symbol("big")))).Set(c.document);

    const Growth growth = RunWithRoom(c.budget);
    EXPECT_LE(growth.heap, c.budget + growth.limit / 10) << "grew by " << growth.heap / kMiB << " MiB";
    if (c.loads) {
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        EXPECT_EQ(Numbers(), std::vector<long>{0});
        EXPECT_TRUE(Doc("doc").SValue(false) == c.document) << "the document reads otherwise";
    } else {
        EXPECT_EQ(Messages(), std::vector<std::string>{"Out of Memory"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadBudget,
    ::testing::Values(BudgetCase{"forty thousand siblings in 16 MiB", SiblingsDocument(40000), true, 16 * kMiB, true},
                      BudgetCase{"two hundred thousand siblings in 16 MiB", SiblingsDocument(200000), true, 16 * kMiB, false},
                      BudgetCase{"a 6 MiB text in 16 MiB", TextNode(6 * kMiB), true, 16 * kMiB, true},
                      BudgetCase{"a 40 MiB text in 16 MiB", TextNode(40 * kMiB), true, 16 * kMiB, false},
                      BudgetCase{"a 2 MiB char array in 8 MiB", TextNode(2 * kMiB), false, 8 * kMiB, true},
                      BudgetCase{"a 6 MiB char array in 8 MiB", TextNode(6 * kMiB), false, 8 * kMiB, false}),
    CaseTitle());
