// vellsim-headless: runs the instrument with no window, driven by a command
// script (a file, or standard input), for end-to-end tests and scripted runs.
//
// Usage: vellsim-headless [--fs DIR] [--standard] [--no-probe | --probe] [--serial DEVICE]
//                         [--port-offset N] [--connect-offset N] [--memory-mb N] [SCRIPT]
//        vellsim-headless --help
// --help prints the usage and every command, each with its form and what it
// does, from the driver's table of commands (HeadlessDriver::Commands);
// docs/guide/80-headless.md describes them for users.
// --connect-offset: programs may connect to other hosts (the network refuses
// otherwise); a connection to port p goes to host port p + N.
// --memory-mb: the memory budget of running programs, in MiB.
// --fs must name an existing folder: a mistyped name would otherwise run
// the script on an empty file system.
// Exit status: 0 when every command answered OK, 1 when one answered ERR,
// 2 when the run could not start (a wrong argument, an unreadable script, a
// missing file-system folder, a serial device that does not open).

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "HeadlessDriver.h"
#include "os/FrontEnd.h"

namespace {

// Lines read on their own thread, so that the main thread's event loop keeps
// running while standard input waits. The source is made once and never
// destroyed: its reader may still wait on standard input when main returns,
// and a process ends with its threads.
class LineSource {
public:
    // Reads the script file, or standard input when it is empty; null when
    // the file cannot be read.
    static LineSource* open(const std::string& script)
    {
        auto* file = new std::ifstream;
        if (!script.empty()) {
            file->open(script);
            if (!*file) {
                delete file;
                return nullptr;
            }
        }
        return new LineSource(script.empty() ? std::cin : *file, file);
    }

    // A line when one is there; false with ended set once input is over.
    bool next(std::string& line, bool& ended)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended = false;
        if (!lines_.empty()) {
            line = std::move(lines_.front());
            lines_.pop_front();
            return true;
        }
        ended = done_;
        return false;
    }

private:
    LineSource(std::istream& in, std::ifstream* file) : in_(in), file_(file)
    {
        std::thread([this] { read(); }).detach();
    }

    void read()
    {
        std::string line;
        while (std::getline(in_, line)) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }

    std::istream& in_;
    std::unique_ptr<std::ifstream> file_;
    std::mutex mutex_;
    std::deque<std::string> lines_;
    bool done_ = false;
};

// The usage and the commands; to standard output when asked for with
// --help, to standard error after a wrong argument.
int usage(std::FILE* out, int status)
{
    std::fprintf(out,
                 "usage: vellsim-headless [--fs DIR] [--standard] [--no-probe | --probe] [--serial DEVICE]"
                 " [--port-offset N] [--connect-offset N] [--memory-mb N] [SCRIPT]\n"
                 "Runs the instrument without a window, following the commands of SCRIPT (or standard\n"
                 "input), one a line; each answers a line OK or ERR with a reason. Lines starting with #\n"
                 "are comments. --fs names an existing folder. Exit status: 0 when every command\n"
                 "answered OK, 1 when one answered ERR, 2 when the run could not start. The commands:\n");
    for (const HeadlessDriver::Command& command : HeadlessDriver::Commands())
        std::fprintf(out, "  %-20s %s\n", std::string(command.form).c_str(), std::string(command.does).c_str());
    return status;
}

int usage()
{
    return usage(stderr, 2);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    HeadlessDriver::Options options;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fs" && i + 1 < argc)
            options.fileSystem = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--standard")
            options.extended = false;
        else if (arg == "--no-probe")
            options.probeSerial = false;
        else if (arg == "--probe")
            options.probeSerial = true;
        else if (arg == "--serial" && i + 1 < argc)
            options.serialDevice = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--port-offset" && i + 1 < argc) {
            char* end = nullptr;
            const long offset = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || offset < 0 || offset > 60000)
                return usage();
            options.portOffset = static_cast<int>(offset);
        }
        else if (arg == "--connect-offset" && i + 1 < argc) {
            char* end = nullptr;
            const long offset = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || offset < -65535 || offset > 65535)
                return usage();
            options.connectOffset = static_cast<int>(offset);
        }
        else if (arg == "--memory-mb" && i + 1 < argc) {
            char* end = nullptr;
            const long mib = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || mib < 1 || mib > (1L << 20))
                return usage();
            MemoryBudget::SetLimit(static_cast<uint64_t>(mib) << 20);
        }
        else if (arg == "--help" || arg == "-h")
            return usage(stdout, 0);
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else if (script.empty())
            script = arg;
        else
            return usage();
    }

    if (!options.fileSystem.isEmpty() && !QFileInfo(options.fileSystem).isDir()) {
        std::fprintf(stderr, "vellsim-headless: --fs %s is not a folder\n", options.fileSystem.toLocal8Bit().constData());
        return 2;
    }

    static LineSource* const source = LineSource::open(script);
    if (!source) {
        std::fprintf(stderr, "vellsim-headless: cannot read %s\n", script.c_str());
        return 2;
    }

    // Every way out goes through normal destruction (the driver powers the
    // instrument off, then the application ends), so that the sanitizer
    // build's leak check sees a clean exit.
    HeadlessDriver driver(options);
    std::string message;
    if (!driver.bridgeSerial(message)) {
        std::fprintf(stderr, "vellsim-headless: %s\n", message.c_str());
        return 2;
    }
    for (;;) {
        std::string line;
        bool ended = false;
        if (source->next(line, ended)) {
            if (!driver.execute(line))
                break;
            continue;
        }
        if (ended) {
            driver.execute("quit");
            break;
        }
        HeadlessDriver::pump(2);
    }
    std::fflush(stdout);
    return driver.answeredError() ? 1 : 0;
}
