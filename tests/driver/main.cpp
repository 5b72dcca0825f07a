// vellsim-headless: runs the instrument with no window, driven by a command
// script (a file, or standard input), for end-to-end tests.
//
// Usage: vellsim-headless [--fs DIR] [--standard] [--no-probe] [--serial DEVICE]
//                         [--port-offset N] [SCRIPT]
//
// Besides the commands DESIGN.md lists, the script sets the simulated inputs
// that the simulation-settings window sets (the digital inputs start as the
// main window leaves them: pins 0-4 of port 1 and 0-3 of port 2 high):
//   a2d CH VALUE         A/D input channel CH (0-23) reads VALUE (plus noise)
//   dio PORT PIN LEVEL   a digital pin to 0 or 1, as the window's toggles do
//   battery STATE        0 OK, 1 low, 2 critical
//   wait-text MS TEXT    OK once TEXT shows on a row of the text screen (the
//                        rest of the line after one blank, leading blanks
//                        kept); ERR after MS

#include <QCoreApplication>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "HeadlessDriver.h"

namespace {

// Lines read on their own thread, so that the main thread's event loop keeps
// running while standard input waits.
class LineSource {
public:
    explicit LineSource(std::istream& in) : in_(in), reader_([this] { read(); }) {}
    ~LineSource() { reader_.detach(); }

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
    std::mutex mutex_;
    std::deque<std::string> lines_;
    bool done_ = false;
    std::thread reader_;
};

int usage()
{
    std::fprintf(stderr,
                 "usage: vellsim-headless [--fs DIR] [--standard] [--no-probe] [--serial DEVICE]"
                 " [--port-offset N] [SCRIPT]\n");
    std::fprintf(stderr, "simulated inputs: a2d CH VALUE | dio PORT PIN LEVEL | battery 0|1|2 | wait-text MS TEXT\n");
    return 2;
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
        else if (arg == "--serial" && i + 1 < argc)
            options.serialDevice = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--port-offset" && i + 1 < argc) {
            char* end = nullptr;
            const long offset = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || offset < 0 || offset > 60000)
                return usage();
            options.portOffset = static_cast<int>(offset);
        }
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else if (script.empty())
            script = arg;
        else
            return usage();
    }

    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::fprintf(stderr, "vellsim-headless: cannot read %s\n", script.c_str());
            return 2;
        }
    }
    // The reader thread is detached and may outlive main's locals only when
    // standard input never ends; the process ends with main anyway.
    static LineSource* source = new LineSource(script.empty() ? std::cin : static_cast<std::istream&>(file));

    HeadlessDriver driver(options);
    std::string message;
    if (!driver.bridgeSerial(message)) {
        std::fprintf(stderr, "vellsim-headless: %s\n", message.c_str());
        std::fflush(stderr);
        std::_Exit(2);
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
    std::_Exit(0);
}
