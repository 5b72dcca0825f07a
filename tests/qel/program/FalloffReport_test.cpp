// The fall-off report: what the interpreter counts while a program runs, and
// the report's text.
#include "RunFixture.h"

#include <fstream>
#include <sstream>

#include "program/DecodedCode.h"
#include "program/FalloffReport.h"

namespace {

class Falloffs : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        decoded = DecodedCode::Enabled();
        DecodedCode::SetEnabled(true);   // also when VELL_BYTE_LOOP=1 chose the byte loop
    }
    void TearDown() override
    {
        DecodedCode::SetEnabled(decoded);
        RunFixture::TearDown();
    }

    // Builds and runs the program, counting for a report that goes nowhere;
    // the counts.
    const FalloffReport& Counted(const std::string& source)
    {
        Build(source);
        app->CountFalloffs("");
        if (source.find("GETKEY") != std::string::npos)
            thread.keyPress(13);   // a key asks for the check between instructions once
        app->Run();
        while (get_key() != -1) {
        }
        EXPECT_TRUE(reports.empty()) << source;
        return *app->Falloffs();
    }

    // The fall-offs as "function kind item count", in order.
    static std::vector<std::string> Lines(const FalloffReport& report)
    {
        std::vector<std::string> lines;
        for (const FalloffReport::Entry& e : report.Entries())
            lines.push_back(e.function + " " + FalloffReport::KindName(e.kind) + " " + e.item + " "
                            + std::to_string(e.count));
        return lines;
    }

    bool decoded = true;
};

TEST_F(Falloffs, CountTheRecordsAndWhatLeavesThemByFunctionPositionAndKind)
{
    struct Case {
        const char* what;
        bool decoded;
        const char* source;
        std::vector<std::string> lines;
        bool records;
    } cases[] = {
        {"records alone", true, ":LONG a 0 :FCT main { 10 NLOOP a 1 + &a = ENDLOOP }", {}, true},
        {"a keyword that works in its handler, in a called function", true,
         ":FCT now { GETMS DROP } :FCT main { 3 NLOOP now ENDLOOP }", {"now handler GETMS 3"}, true},
        {"a record that hands an array to its handler", true,
         ":LONG a[2] { 1 2 } :FCT main { 2 NLOOP a 1 + ENDLOOP }", {"main declined + 2"}, true},
        {"the byte loop: every instruction", false, ":FCT main { 2 NLOOP 1 DROP ENDLOOP }",
         {"main byteloop INLINEFETCH LONG 2 1", "main byteloop NLOOP 0 +28 1", "main byteloop INLINEFETCH LONG 1 2",
          "main byteloop DROP 2", "main byteloop ENDLOOP 0 -28 2", "main byteloop RETURN 1"},
         false},
    };
    for (const Case& c : cases) {
        DecodedCode::SetEnabled(c.decoded);
        const FalloffReport& report = Counted(c.source);
        EXPECT_EQ(Lines(report), c.lines) << c.what;
        EXPECT_EQ(report.Records() != 0, c.records) << c.what;
        EXPECT_EQ(report.CheckSteps(), 0u) << c.what;
    }
}

TEST_F(Falloffs, TheReportGivesTheTotalsThenALineAPositionAndIsAppendedToItsFile)
{
    const FalloffReport& report = Counted(":FCT main { 4 NLOOP GETMS DROP ENDLOOP }");
    const std::string text = report.Text("/User/p");
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "fall-off report of /User/p");
    std::getline(in, line);
    EXPECT_EQ(line, "records " + std::to_string(report.Records()) + " fall-offs 4 check-steps 0");
    std::getline(in, line);
    EXPECT_EQ(line, "           4 handler  main@24: GETMS");
    EXPECT_FALSE(std::getline(in, line));

    // A second program's report follows the first in the file.
    const std::string path = fs.path() + "/report.txt";
    FalloffReport toFile(path);
    toFile.Write("/User/p");
    toFile.Write("/User/q");
    std::ifstream file(path);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), toFile.Text("/User/p") + toFile.Text("/User/q"));
}

}  // namespace
