// STREAD under a small memory budget: the trackers it reads are charged as
// they are made, beside the definition's text, so a definition that fits is
// read, and one that does not fails with "Out of Memory", the set as it
// was, before the heap grows past the budget by more than a tenth.
#include <string>

#include "BudgetFixture.h"

namespace {

constexpr size_t kTrackerMiB = size_t(1) << 20;

std::string Definition(int items)
{
    std::string text = "<STAT TRACKER>\n\t<TITLE>\"Big\"</TITLE>\n";
    for (int i = 0; i < items; ++i)
        text += "\t<ITEM>\n\t\t<ID>3</ID>\n\t\t<SIZE>60</SIZE>\n\t</ITEM>\n";
    return text + "</STAT TRACKER>\n";
}

struct TrackerCase {
    const char* title;
    int items;
    size_t budget;  // the room left in the budget when the read starts
    bool reads;
};

void PrintTo(const TrackerCase& c, std::ostream* os)
{
    *os << c.title;
}

}  // namespace

class TrackerBudget : public BudgetFixture, public ::testing::WithParamInterface<TrackerCase> {};

TEST_P(TrackerBudget, AReadFitsOrFailsWithinItsBudget)
{
    const TrackerCase& c = GetParam();
    fs.write("User/big.stb", Definition(c.items));
    Build(":DOUBLE co2 400\n:NAMELIST n { { \"CO2\" co2 3 } }\n:PTR s co2\n"
          ":FCT main { n 0 STNEW &s = \"r\" \"/User/big.stb\" OPEN_FILE DROP &fp PTRSET fp s STREAD DROP fp CLOSE "
          "s STSIZE }\n:PTR fp 0\n");

    const Growth growth = RunWithRoom(c.budget);
    EXPECT_LE(growth.heap, c.budget + growth.limit / 10) << "grew by " << growth.heap / kTrackerMiB << " MiB";
    if (c.reads) {
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        EXPECT_EQ(Numbers(), std::vector<long>{c.items});
    } else {
        EXPECT_EQ(Messages(), std::vector<std::string>{"Out of Memory"});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackerBudget,
                         ::testing::Values(TrackerCase{"ten thousand trackers in 16 MiB", 10000, 16 * kTrackerMiB, true},
                                           TrackerCase{"a hundred thousand trackers in 16 MiB", 100000, 16 * kTrackerMiB, false}),
                         CaseTitle());
