#pragma once

// What every fuzz target runs in: a Qt core application in the "C" numeric
// locale, one OS object (TheOS) whose error reports go nowhere, and the
// thread object (TheQELThread) with the device file system in a fresh
// temporary folder, removed when the process exits. The folder holds a few
// small files that inputs may name (see kBaselineFiles in FuzzSupport.cpp).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class QelApp;
class QelOS;

namespace vell::fuzz {

// Called from LLVMFuzzerInitialize; later calls do nothing.
void Start(int* argc, char*** argv);

QelOS& OS();
// The host folder that is the device file system.
const std::string& Folder();
// Removes a device file an input may have made ("/recv" -> <folder>/recv).
void RemoveDeviceFile(const char* deviceName);

// A program made for one input, the OS's active program while it lives;
// destroyed with everything it made when the input is done.
class ActiveProgram {
public:
    ActiveProgram();
    ~ActiveProgram();
    ActiveProgram(const ActiveProgram&) = delete;
    ActiveProgram& operator=(const ActiveProgram&) = delete;

    QelApp& operator*() const { return *app_; }
    QelApp* operator->() const { return app_.get(); }
    QelApp* get() const { return app_.get(); }

private:
    std::unique_ptr<QelApp> app_;
};

// The input up to its first line end (not included) and what follows it; a
// text without a line end is all head.
struct Split {
    std::string head;
    std::string rest;
};
Split SplitFirstLine(const uint8_t* data, std::size_t size);

}  // namespace vell::fuzz
