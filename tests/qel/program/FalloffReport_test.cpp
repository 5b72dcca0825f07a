// The fall-off report: what the interpreter counts while a program runs, the
// report's text, and what falls off the decoded records in the whole
// programs of the benchmark table (bench/programs).
#include "RunFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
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

// The keywords whose handler does their work (the clock, keys, the display,
// whole arrays): they stay handler calls.
const std::set<std::string> kWorkKeywords = {"GETMS", "GETKEY", "PRINT", "SETREADY", "READY"};

// Every fall-off in a run of one pass of each whole program of the benchmark
// table but the work keywords', pinned in falloffs_of_programs.txt as
// "program function@position kind instruction". Records that take over an
// instruction shrink the list; the aim is an empty list. With
// VELL_GOLDEN_UPDATE=1 in the environment the test rewrites the file.
TEST_F(Falloffs, TheWholeProgramsFallOffOnlyWhereThePinnedListSays)
{
    namespace fsys = std::filesystem;
    const fsys::path programs = fsys::path(VELL_TEST_DATA) / "../../../bench/programs";
    std::set<fsys::path> sources;
    for (const auto& entry : fsys::directory_iterator(programs))
        if (entry.path().extension() == ".q")
            sources.insert(entry.path());
    ASSERT_GE(sources.size(), 10u);
    std::string actual;
    for (const fsys::path& source : sources) {
        std::ifstream in(source);
        std::stringstream text;
        text << in.rdbuf();
        std::string program = text.str();
        for (std::size_t at; (at = program.find("@M@")) != std::string::npos;)
            program.replace(at, 3, "1");
        const FalloffReport& report = Counted(program);
        EXPECT_GT(report.Records(), 0u) << source;
        for (const FalloffReport::Entry& e : report.Entries()) {
            const std::string instruction = e.item.substr(0, e.item.find(' '));
            if (kWorkKeywords.count(instruction) == 0)
                actual += source.stem().string() + " " + e.function + "@" + std::to_string(e.position) + " "
                          + FalloffReport::KindName(e.kind) + " " + e.item + "\n";
        }
    }
    const std::string path = VELL_TEST_DATA "/falloffs_of_programs.txt";
    const char* const header =
        "# What falls off the decoded records in one pass of each whole program of\n"
        "# bench/programs, the work keywords apart: program function@position kind\n"
        "# instruction. Checked by Falloffs.TheWholeProgramsFallOffOnlyWhereThePinnedListSays.\n";
    if (const char* update = std::getenv("VELL_GOLDEN_UPDATE"); update && std::string(update) == "1")
        std::ofstream(path) << header << actual;
    std::ifstream file(path);
    ASSERT_TRUE(file) << "falloffs_of_programs.txt is missing";
    std::string pinned;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            pinned += line + "\n";
    EXPECT_EQ(pinned, actual);
}

}  // namespace
