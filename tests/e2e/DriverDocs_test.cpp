// What the user guide and the README say of the headless driver and the
// opening screen stays what the driver does: --help answers on standard
// output with every command, both texts name every command it lists, and
// the guide's picture of the opening menu is the display after power on.
// The driver refuses a file-system folder that does not exist and tells
// an ERR answer by its exit status.

#include "DriverSession.h"
#include "ExchangePeer.h"
#include "ManualExamples.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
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

// Runs a program of the build to its end: its status (-1 when it did not
// end in time or crashed) and what it wrote.
Help RunProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VELL_BIN_DIR "/") + program, arguments);
    Help help;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return help;
    }
    help.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    help.out = process.readAllStandardOutput().toStdString();
    help.err = process.readAllStandardError().toStdString();
    return help;
}

Help RunHelp()
{
    return RunProgram(QStringLiteral("vellsim-headless"), {QStringLiteral("--help")});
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

TEST(DriverDocs, TheDriverRefusesAMissingFolderAndSaysByItsStatusThatACommandFailed)
{
    const vell::test::TempFolder host;
    const std::string fs = host.path() + "/fs";
    const std::string missing = host.path() + "/typo";
    QDir().mkpath(QString::fromStdString(fs + "/User"));
    const QString offset = QString::number(ExchangePeer::FreeOffset());
    const auto drive = [&](const std::string& folder, const std::string& script) {
        return RunProgram(QStringLiteral("vellsim-headless"),
                   {QStringLiteral("--fs"), QString::fromStdString(folder), QStringLiteral("--no-probe"),
                    QStringLiteral("--port-offset"), offset, QString::fromStdString(host.write("script", script))});
    };

    Help run = drive(missing, "power on\nquit\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--fs " + missing + " is not a folder"), std::string::npos) << run.err;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));
    run = drive(host.write("a-file", "x"), "quit\n");
    EXPECT_EQ(run.status, 2) << run.out;

    run = drive(fs, "power on\nquit\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Every command runs; one ERR answer makes the status 1.
    run = drive(fs, "power on\nkey nonsense\nscreen\nquit\n");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("ERR key takes a 16-bit code\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 3), "OK\n");
}
