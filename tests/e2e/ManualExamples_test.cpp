// Every complete example program of the two manuals (the Markdown of
// docs/guide, docs/manual, docs/instrument and docs/reference) runs
// through the headless driver and shows what the text says it shows: the
// screen pictures after it (see ManualExamples.h for the form).

#include "DriverSession.h"
#include "ExchangePeer.h"
#include "ManualExamples.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sstream>

namespace {

const QString kDocs = QStringLiteral(VELL_TEST_DATA "/../../docs");

// A file that can't be opened reads as empty text and so adds no examples.
std::string ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

struct Found {
    std::vector<ManualExample> examples;
    std::vector<std::string> problems;
};

const Found& AllExamples()
{
    // Built on the first call and kept until the program ends, so the docs are read once and both
    // users of the list see the same examples.
    static const Found found = [] {
        Found all;
        // The folders the two manuals are made from.
        QStringList files;
        for (const char* folder : {"guide", "manual", "instrument", "reference"}) {
            const QDir dir(kDocs + "/" + folder);
            // Sorting by name keeps the order of the examples the same from run to run.
            for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
                files << dir.filePath(name);
        }
        for (const QString& file : files) {
            // ExampleName cuts this "docs/" prefix off by its length, so the two must change
            // together.
            const std::string name = "docs/" + QDir(kDocs).relativeFilePath(file).toStdString();
            for (ManualExample& example : FindManualExamples(name, ReadText(file), all.problems))
                all.examples.push_back(example);
        }
        return all;
    }();
    return found;
}

TEST(ManualExamples, EveryProgramSaysWhatItShows)
{
    // The lower bound also catches a wrong docs path, which would otherwise leave no examples and
    // nothing to fail.
    const Found& found = AllExamples();
    // The language manual's chapters alone hold more than ten.
    EXPECT_GE(found.examples.size(), 10u);
    for (const std::string& problem : found.problems)
        ADD_FAILURE() << problem;
}

}  // namespace

// A failing case names its place in the docs, not its bytes.
void PrintTo(const ManualExample& example, std::ostream* out)
{
    *out << example.where;
}

namespace {

class ManualProgram : public testing::TestWithParam<ManualExample> {};

// Each example gets a driver of its own, with its files and program already in place at the start.
// A failure while opening the program ends the test, since later checks would mean nothing;
// failures in the steps are only recorded, so one run shows them all.
TEST_P(ManualProgram, RunsAndShowsWhatTheTextSays)
{
    const ManualExample& example = GetParam();
    if (!example.skip.empty())
        GTEST_SKIP() << example.where << ": " << example.skip;
    DriverSession::Files files = example.files;
    files.emplace_back(example.name, example.program);
    DriverSession driver(files, {QStringLiteral("--port-offset"), QString::number(ExchangePeer::FreeOffset())});
    ASSERT_EQ(driver.startError(), "");
    for (const std::string& command : {std::string("power on"), std::string("wait-idle"), std::string("type R"),
                                       std::string("wait-idle"), std::string("key 0x6000"),
                                       "type " + example.name + "\\r", std::string("wait-idle")})
        ASSERT_EQ(driver.command(command), "OK") << example.where << ": " << command << "\n" << driver.screen();
    // Steps run in the order of the text, because each picture is compared with the display as the
    // commands before it left it.
    for (const ManualExample::Step& step : example.steps) {
        if (step.isScreen) {
            const std::string screen = driver.screen();
            EXPECT_TRUE(ScreenShows(screen, step.text))
                << example.where << ": the display shows\n" << screen << "and not\n" << step.text;
            continue;
        }
        std::istringstream lines(step.text);
        std::string command;
        while (std::getline(lines, command)) {
            // Blank lines in a script are not sent as commands.
            if (command.find_first_not_of(' ') == std::string::npos)
                continue;
            EXPECT_EQ(driver.command(command), "OK") << example.where << ": " << command;
        }
    }
    // Compared exactly, final newline included, unlike the pictures. substr(1) drops the leading
    // slash, so "/User/log.txt" is read as "User/log.txt".
    for (const auto& [device, content] : example.expectFiles)
        EXPECT_EQ(driver.fileSystem().read(device.substr(1)), content) << example.where << ": " << device;
}

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores.
// "docs/manual/40-stack.md:12" becomes "manual_40_stack_md_12", and the line number keeps programs
// of one file apart.
std::string ExampleName(const testing::TestParamInfo<ManualExample>& info)
{
    std::string name = info.param.where.substr(5);  // without "docs/"
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Docs, ManualProgram, testing::ValuesIn(AllExamples().examples), ExampleName);

}  // namespace
