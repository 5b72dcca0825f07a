/*
 * Starts the headless driver on a temporary folder and talks to it over its standard streams, one
 * line per command. The constructor fills the folder before the process starts, and a failed start
 * is kept as text. Answers pass through pending_, which readLine cuts at line ends for both
 * command and screen. Answers are matched to commands by order alone, so the lines of one must be
 * read before the next is sent.
 */
#include "DriverSession.h"

#include <QDeadlineTimer>
#include <QDir>

#include <algorithm>

DriverSession::DriverSession(const Files& files, const QStringList& options)
{
    for (const char* volume : {"User", "Sys", "Flash"})
        QDir().mkpath(QString::fromStdString(fs_.path()) + "/" + volume);
    // Dropping the leading slash makes the device path relative to the folder: "/Sys/autost" is
    // written as "Sys/autost".
    for (const auto& [device, content] : files)
        fs_.write(device.substr(1), content);
    QStringList arguments{QStringLiteral("--fs"), QString::fromStdString(fs_.path()), QStringLiteral("--no-probe")};
    arguments << options;
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral(VELL_BIN_DIR "/vellsim-headless"), arguments);
    if (!process_.waitForStarted(10000))
        startError_ = "the driver did not start: " + process_.errorString().toStdString();
}

DriverSession::~DriverSession()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    command("quit", 10000);
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool DriverSession::readLine(std::string& line, int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        // Buffered lines are served before the process state or the deadline is looked at; one
        // read may bring several.
        const qsizetype end = pending_.indexOf('\n');
        if (end >= 0) {
            line = pending_.left(end).toStdString();
            pending_.remove(0, end + 1);
            return true;
        }
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        process_.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
        pending_ += process_.readAllStandardOutput();
    }
}

std::string DriverSession::command(const std::string& line, int ms)
{
    process_.write(QByteArray::fromStdString(line + "\n"));
    process_.waitForBytesWritten(1000);
    std::string answer;
    return readLine(answer, ms) ? answer : std::string("TIMEOUT");
}

std::string DriverSession::screen()
{
    process_.write("screen\n");
    process_.waitForBytesWritten(1000);
    std::string rows;
    for (int row = 0; row < 8; ++row) {
        std::string text;
        if (!readLine(text, 10000))
            return {};
        const auto last = text.find_last_not_of(' ');
        rows += (last == std::string::npos ? std::string() : text.substr(0, last + 1)) + "\n";
    }
    std::string answer;
    return readLine(answer, 10000) && answer == "OK" ? rows : std::string();
}

std::string DriverSession::errorsWith(const std::string& text, int ms)
{
    QDeadlineTimer deadline(ms);
    // The short sleep command paces the loop, and waiting for its answer lets QProcess collect
    // standard error meanwhile.
    while (errors().find(text) == std::string::npos && !deadline.hasExpired()
           && process_.state() != QProcess::NotRunning)
        command("sleep 50");
    return errors();
}
