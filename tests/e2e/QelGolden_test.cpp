// End-to-end cases: every *.qeltest file below tests/ runs through the
// headless driver against a fresh device file system.

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ExchangePeer.h"
#include "ProcessMemory.h"
#include "QelGoldenCase.h"
#include "TestEnvironment.h"

namespace {

const QString kTestRoot = QStringLiteral(VELL_TEST_DATA "/..");

std::vector<std::string> FindCases()
{
    std::vector<std::string> cases;
    QDirIterator it(kTestRoot, {QStringLiteral("*.qeltest")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        cases.push_back(QDir(kTestRoot).relativeFilePath(it.next()).toStdString());
    std::sort(cases.begin(), cases.end());
    return cases;
}

std::string ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// The lines of a text without their trailing blanks.
std::string WithoutTrailingBlanks(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        const auto end = line.find_last_not_of(' ');
        out += (end == std::string::npos ? std::string() : line.substr(0, end + 1)) + "\n";
    }
    return out;
}

bool UpdateMode()
{
    const char* update = std::getenv("VELL_GOLDEN_UPDATE");
    return update && std::string(update) == "1";
}

// A sanitizer build runs every instruction and every teardown several times
// slower: the time a case gives power off to be answered (5000 ms unless its
// script says) grows tenfold there. What a case shows by a short bound, that
// a read ends at the power off instead of running to its end, the release
// build shows.
std::string ForThisBuild(const std::string& script)
{
#ifdef VELL_TEST_SANITIZED
    std::istringstream lines(script);
    std::string line, scaled;
    while (std::getline(lines, line)) {
        if (line == "power off")
            line = "power off 50000";
        else if (line.rfind("power off ", 0) == 0)
            line = "power off " + std::to_string(10 * std::atol(line.c_str() + 10));
        scaled += line + "\n";
    }
    return scaled;
#else
    return script;
#endif
}

// Cases that show an error box set the device clock to noon just after its
// second turned, a moment before the error; a machine too busy to run them
// within that second shows noon and one second. The box's time row reads
// as noon then, so that only the time differs by load.
std::string AtNoon(std::string shown)
{
    static const std::string late = "\u2551 Time: 12:00:01 ";
    static const std::string noon = "\u2551 Time: 12:00:00 ";
    for (auto at = shown.find(late); at != std::string::npos; at = shown.find(late, at))
        shown.replace(at, late.size(), noon);
    return shown;
}

class QelGolden : public testing::TestWithParam<std::string> {};

// Runs the case's script in the driver against a fresh device file system
// and compares what the screen and the files show. With VELL_GOLDEN_UPDATE=1
// in the environment the case file's expect sections are rewritten from
// this run instead (review the diff before committing it).
TEST_P(QelGolden, ScreenAndFilesShowWhatIsExpected)
{
    const QString casePath = kTestRoot + "/" + QString::fromStdString(GetParam());
    const std::string text = ReadFile(casePath);
    QelGoldenCase golden;
    std::string error;
    ASSERT_TRUE(QelGoldenCase::Parse(text, golden, error)) << error;

    vell::test::TempFolder fs;
    for (const char* volume : {"User", "Sys", "Flash"})
        QDir().mkpath(QString::fromStdString(fs.path()) + "/" + volume);
    for (const std::string& folder : golden.folders)
        QDir().mkpath(QString::fromStdString(fs.path() + folder));
    for (const auto& [device, content] : golden.files)
        fs.write(device.substr(1), content);
    for (const std::string& fifo : golden.fifos)
        ASSERT_EQ(mkfifo((fs.path() + fifo).c_str(), 0600), 0) << "fifo " << fifo;
    for (const auto& [device, when] : golden.fileTimes) {
        const QDateTime time = QDateTime::fromString(QString::fromStdString(when), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QFile file(QString::fromStdString(fs.path() + device));
        ASSERT_TRUE(time.isValid() && file.open(QIODevice::ReadWrite)
                    && file.setFileTime(time, QFileDevice::FileModificationTime))
            << "file-time " << device << " " << when;
    }
    // The driver's working folder, where relative host files land.
    vell::test::TempFolder host;
    const std::string commands = ForThisBuild(golden.script);
    const std::string script = host.write(".driver-script", commands);

    QStringList arguments{QStringLiteral("--fs"), QString::fromStdString(fs.path())};
    // Cases run side by side: each has exchange ports of its own, so that
    // none finds them taken (which is logged in the file system).
    if (golden.options.find("--port-offset") == std::string::npos)
        arguments << QStringLiteral("--port-offset") << QString::number(ExchangePeer::FreeOffset());
    for (const QString& option : QString::fromStdString(golden.options).split(' ', Qt::SkipEmptyParts))
        arguments << option;
    arguments << QString::fromStdString(script);

    QProcess driver;
    driver.setWorkingDirectory(QString::fromStdString(host.path()));
    driver.start(QStringLiteral(VELL_BIN_DIR "/vellsim-headless"), arguments);
    ASSERT_TRUE(driver.waitForStarted(10000)) << driver.errorString().toStdString();
    ASSERT_TRUE(driver.waitForFinished(90000)) << "the driver did not finish";
    const std::string answer = driver.readAllStandardOutput().toStdString();
    const std::string stderrText = driver.readAllStandardError().toStdString();
    const DriverView view = ReadDriverAnswer(commands, answer);

    if (UpdateMode()) {
        std::vector<std::pair<std::string, std::string>> files, hostFiles;
        for (const auto& [device, content] : golden.expectFiles)
            files.emplace_back(device, fs.read(device.substr(1)));
        for (const auto& [name, content] : golden.expectHostFiles)
            hostFiles.emplace_back(name, host.read(name));
        QFile out(casePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray::fromStdString(
            QelGoldenCase::Rebaseline(text, WithoutTrailingBlanks(view.shown), files, hostFiles)));
    }

    EXPECT_EQ("", view.errors) << "stderr: " << stderrText;
    EXPECT_EQ(WithoutTrailingBlanks(golden.expect), WithoutTrailingBlanks(AtNoon(view.shown)))
        << "stderr: " << stderrText;
    for (const auto& [device, content] : golden.expectFiles)
        EXPECT_EQ(content, fs.read(device.substr(1))) << device;
    for (const auto& [name, content] : golden.expectHostFiles)
        EXPECT_EQ(content, host.read(name)) << name;
}

std::string CaseName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    if (name.size() > 8 && name.compare(name.size() - 8, 8, ".qeltest") == 0)
        name.resize(name.size() - 8);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, QelGolden, testing::ValuesIn(FindCases()), CaseName);

}  // namespace
