#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lcd/image/GraphImageVell.h"

class qel_thread;

// Runs the real thread object, device OS and programs without a window, and
// answers the driver's commands (Commands() lists them; docs/guide/80-headless.md
// describes them for users): each command gives one line "OK ..." or
// "ERR <message>", screen and attrs print their rows first.
// Lives on the main thread, whose event loop it keeps running between and
// during commands.
class HeadlessDriver {
public:
    struct Options {
        QString fileSystem;     // --fs
        bool extended = true;   // --standard clears it
        bool probeSerial = true;  // --no-probe clears it
        QString serialDevice;   // --serial: the host serial device bridged
        int portOffset = 0;     // --port-offset: service port p listens at p + offset
        // --connect-offset: connections to other hosts are allowed, port p
        // reached at p + offset
        std::optional<int> connectOffset;
    };

    // A command of the script: its name, its form with its arguments, what it
    // does, and what answers it (none for quit, which ends the script).
    struct Command {
        std::string_view name;
        std::string_view form;
        std::string_view does;
        std::function<std::string(HeadlessDriver&, const std::string&)> run;
    };
    static const std::vector<Command>& Commands();

    explicit HeadlessDriver(const Options& options);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Runs one command line; the answer goes to standard output. False once
    // "quit" was given.
    bool execute(const std::string& line);
    // True once a command has answered ERR.
    bool answeredError() const { return answeredError_; }

    // Keeps the event loop running for ms milliseconds.
    static void pump(int ms);

    // Bridges the simulated serial port to the host device of the options,
    // as the RS-232 window does. False with the port's message when it could
    // not be opened; true without a device.
    bool bridgeSerial(std::string& message);

private:
    std::string powerOn();
    // How long power off waits for the language thread to end, unless the
    // command says.
    static constexpr long kStopWaitMs = 5000;
    // ERR when the language thread has not ended within waitMs.
    std::string powerOff(long waitMs = kStopWaitMs);
    std::string key(const std::string& argument);
    std::string type(const std::string& argument);
    std::string waitIdle(const std::string& argument);
    std::string screen();
    std::string attrs();
    std::string cursor();
    std::string graphics(const std::string& argument);
    // The simulated inputs that the simulation-settings window sets.
    std::string setA2d(const std::string& argument);
    std::string setDio(const std::string& argument);
    std::string setBattery(const std::string& argument);
    std::string waitText(const std::string& argument);

    // Writes a command's answer line and notes an ERR.
    void answer(const std::string& line);

    Options options_;
    bool answeredError_ = false;
    std::unique_ptr<qel_thread> thread_;
    std::array<GraphImageVell, 10> ports_;
};
