// What the user guide and the README say of the headless driver and the
// opening screen stays what the driver does: --help answers on standard
// output with every command, both texts name every command it lists, and
// the guide's picture of the opening menu is the display after power on.

#include "DriverSession.h"
#include "ExchangePeer.h"
#include "ManualExamples.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRepository = VELL_TEST_DATA "/../..";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Help {
    int status = -1;
    std::string out;
    std::string err;
};

Help RunHelp()
{
    QProcess process;
    process.start(QStringLiteral(VELL_BIN_DIR "/vellsim-headless"), {QStringLiteral("--help")});
    Help help;
    if (!process.waitForFinished(60000))
        return help;
    help.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    help.out = process.readAllStandardOutput().toStdString();
    help.err = process.readAllStandardError().toStdString();
    return help;
}

// The command names of the help's list: the first word of each line that
// is indented by two blanks.
std::vector<std::string> CommandNames(const std::string& help)
{
    std::vector<std::string> names;
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ')
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

// The body of the first fenced block of the given kind in a Markdown text.
std::string FirstBlock(const std::string& markdown, const std::string& kind)
{
    const std::string fence = "```" + kind + "\n";
    const auto start = markdown.find(fence);
    if (start == std::string::npos)
        return {};
    const auto body = start + fence.size();
    const auto end = markdown.find("```", body);
    return end == std::string::npos ? std::string() : markdown.substr(body, end - body);
}

}  // namespace

TEST(DriverDocs, HelpGoesToStandardOutputAndTheTextsNameEveryCommand)
{
    const Help help = RunHelp();
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: vellsim-headless", 0), 0u) << help.out;
    const std::vector<std::string> names = CommandNames(help.out);
    EXPECT_GE(names.size(), 14u) << help.out;

    const std::string readme = ReadText(kRepository + "/README.md");
    const std::string guide = ReadText(kRepository + "/docs/guide/80-headless.md");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(guide.empty());
    EXPECT_NE(readme.find("docs/guide/80-headless.md"), std::string::npos)
        << "the README says where the commands are described";
    for (const std::string& name : names) {
        EXPECT_NE(readme.find("`" + name), std::string::npos) << "the README does not name " << name;
        EXPECT_NE(guide.find("| `" + name), std::string::npos) << "the guide's table does not describe " << name;
    }
}

TEST(DriverDocs, TheGuidePicturesTheOpeningMenuAsTheDisplayShowsIt)
{
    const std::string picture = FirstBlock(ReadText(kRepository + "/docs/guide/30-opening-menu.md"), "screen");
    ASSERT_FALSE(picture.empty()) << "the opening menu's chapter has no screen picture";
    DriverSession driver({}, {QStringLiteral("--port-offset"), QString::number(ExchangePeer::FreeOffset())});
    ASSERT_EQ(driver.startError(), "");
    ASSERT_EQ(driver.command("power on"), "OK");
    ASSERT_EQ(driver.command("wait-idle"), "OK");
    const std::string screen = driver.screen();
    EXPECT_TRUE(ScreenShows(screen, picture)) << "the display shows\n" << screen << "and the guide\n" << picture;
}
