#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

#include "TestEnvironment.h"

// The headless driver as a process the test talks to command by command, for
// cases that play a peer (a serial line, a network client) while the
// instrument runs. The device file system is a fresh folder holding the
// given files (device path, content); the driver runs without the serial
// probe, with the extra options given.
class DriverSession {
public:
    using Files = std::vector<std::pair<std::string, std::string>>;

    DriverSession(const Files& files, const QStringList& options);
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // Empty when the driver runs; else what went wrong.
    const std::string& startError() const { return startError_; }

    // Runs one command; its answer line ("OK ..." or "ERR ..."), or
    // "TIMEOUT" when none came within ms.
    std::string command(const std::string& line, int ms = 30000);
    // The 8 rows of the text screen, trailing blanks removed, each with a
    // line end; empty when the driver did not answer.
    std::string screen();

    // What the driver has written to its standard error so far.
    std::string errors()
    {
        errors_ += process_.readAllStandardError();
        return errors_.toStdString();
    }
    // The standard error once it holds the text, or as it is after ms.
    std::string errorsWith(const std::string& text, int ms = 20000);

    const vell::test::TempFolder& fileSystem() const { return fs_; }
    // The driver's process id, for its figures in /proc.
    qint64 processId() const { return process_.processId(); }

private:
    // The next line of the driver's output within ms; false on time-out.
    bool readLine(std::string& line, int ms);

    vell::test::TempFolder fs_;
    QProcess process_;
    QByteArray pending_;
    QByteArray errors_;
    std::string startError_;
};
