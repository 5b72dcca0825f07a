#pragma once

#include <cstdint>

#include "osapi/OSServices.h"

// Lets work that can run long inside one instruction - reading a large file
// or document - end at a power off. The interpreter asks for a stop between
// instructions; such work counts its steps (an element, or a byte of text)
// and asks the OS it runs under once every kStepsPerAsk of them, which costs
// a call and an atomic read. When a stop was asked, Step throws the stop
// signal of the idle, which unwinds the device OS; the work is left undone.
// A poll made without an OS (a test, a tool) never asks.
class StopPoll {
public:
    static constexpr uint32_t kStepsPerAsk = 4096;

    StopPoll() = default;
    explicit StopPoll(OSServices* os) : os_(os) {}

    void Step(uint32_t steps = 1)
    {
        count_ += steps;
        if (count_ >= kStepsPerAsk && os_) {
            count_ = 0;
            os_->ThrowIfStopRequested();
        }
    }

private:
    OSServices* os_ = nullptr;
    uint32_t count_ = 0;
};
