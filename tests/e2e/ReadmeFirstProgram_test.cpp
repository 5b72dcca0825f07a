// The README's first program and the golden case that runs it are one text:
// the case proves the program runs as the README says, and this test keeps
// the README from showing anything else.

#include "QelGoldenCase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadmeTextOf(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The README's indented block that starts with the program's first line,
// without its four-blank indent.
std::string ReadmeProgramBlock(const std::string& readme)
{
    std::istringstream lines(readme);
    std::string line;
    std::string block;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (!inside && line == "    :FCT main {")
            inside = true;
        if (!inside)
            continue;
        if (line.rfind("    ", 0) != 0)
            break;
        block += line.substr(4) + "\n";
    }
    return block;
}

}  // namespace

TEST(ReadmeFirstProgram, TheGoldenCaseRunsTheProgramTheReadmeShows)
{
    const std::string data = VELL_TEST_DATA;
    const std::string readme = ReadmeTextOf(data + "/../../README.md");
    ASSERT_FALSE(readme.empty());
    const std::string shown = ReadmeProgramBlock(readme);
    ASSERT_FALSE(shown.empty()) << "the README shows no first program";

    QelGoldenCase golden;
    std::string error;
    ASSERT_TRUE(QelGoldenCase::Parse(ReadmeTextOf(data + "/readme_first_program.qeltest"), golden, error)) << error;
    std::string run;
    for (const auto& [path, content] : golden.files)
        if (path == "/User/hello")
            run = content;
    EXPECT_EQ(shown, run);
}
