// The RMT keywords in programs built from source: registries published to
// the PC (read back through the client the echo makes), and their errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExchangeClientFixture.h"
#include "device/KeyboardFunctions.h"

namespace {

class RemoteVariables : public ExchangeClientFixture {
protected:
    // Runs the program with the echo client attached; the first line of
    // every error report.
    std::vector<std::string> RunProgram(const std::string& source)
    {
        exchange().EnableEcho();
        kept->log.clear();
        reports.clear();
        return RunForErrors(source);
    }
};

const char* const kRegistry = ":PTR reg reg ";

}  // namespace

// Entries are listed in id order; the first entry of an id stays. Level 2
// gives the values: integers through their format (a refused format gives
// the plain number), reals in single precision, char arrays as their text;
// level 1 ids and names; level 0, a cleared registry and a freed one only
// the first line.
TEST_F(RemoteVariables, LevelsOrderAndValues)
{
    const auto errors = RunProgram(std::string(kRegistry) + R"(
:DOUBLE temp 0.1
:INT count 42
:LONG big -7
:CHAR label[10] "pump"
:FCT main {
  0 "Leaf" RMTNEW &reg PTRSET
  "%.10f" "Temp" 5 &temp reg RMTADD
  "%04d" "Count" 1 &count reg RMTADD
  "%n" "Big" 3 &big reg RMTADD
  "" "Label" 4 &label reg RMTADD
  "%d" "Again" 1 &big reg RMTADD
  2 reg RMTSIGNAL
  1 reg RMTSIGNAL
  0 reg RMTSIGNAL
  reg RMTCLEAR
  2 reg RMTSIGNAL
  reg RMTFREE
}
)");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(kept->log, (std::vector<std::string>{
                             "VARS Leaf 2 Leaf\t2\n1\tCount\t0042\n3\tBig\t-7\n4\tLabel\tpump\n5\tTemp\t0.1000000015\n",
                             "VARS Leaf 1 Leaf\t1\n1\tCount\n3\tBig\n4\tLabel\n5\tTemp\n",
                             "VARS Leaf 0 Leaf\t0\n",
                             "VARS Leaf 2 Leaf\t2\n",
                             "VARS Leaf 0 Leaf\t0\n",
                         }));
}

// A local variable is read while its call runs, and no more once the call
// has returned; a registry the program did not free goes with it.
TEST_F(RemoteVariables, AVariableWhoseStorageWentIsNotRead)
{
    const auto errors = RunProgram(std::string(kRegistry) + R"(
:FCT publish { ::INT local 9
  "%d" "Local" 1 &local reg RMTADD
  2 reg RMTSIGNAL
}
:FCT main {
  0 "R" RMTNEW &reg PTRSET
  publish
  2 reg RMTSIGNAL
}
)");
    EXPECT_TRUE(errors.empty()) << errors.front();
    app.reset();
    EXPECT_EQ(kept->log, (std::vector<std::string>{"VARS R 2 R\t2\n1\tLocal\t9\n", "VARS R 2 R\t2\n1\tLocal\t???\n",
                                                   "VARS R 0 R\t0\n"}));
}

// A number where the variable should be adds nothing and leaves the rest on
// the stack; a number where the registry should be is error 25; a registry
// freed already is "Corrupt RmtVarReg".
TEST_F(RemoteVariables, Errors)
{
    auto errors = RunProgram(std::string(kRegistry) + R"(
:FCT main {
  0 "R" RMTNEW &reg PTRSET
  "%d" "N" 1 2 reg RMTADD
  STKSIZE 2 reg RMTSIGNAL
}
)");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(kept->log.front(), "VARS R 2 R\t2\n");

    errors = RunProgram(":FCT main { 5 RMTFREE }");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("RmtVarReg required"), std::string::npos) << errors[0];

    errors = RunProgram(std::string(kRegistry) + ":FCT main { 0 \"R\" RMTNEW &reg PTRSET reg RMTFREE reg RMTFREE }");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Corrupt RmtVarReg"), std::string::npos) << errors[0];
}
