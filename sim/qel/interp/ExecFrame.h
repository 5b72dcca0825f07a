#pragma once

#include <array>
#include <cstdint>

class Fct;

// The state of one running call of a function (one Exec): what the control
// words read and write. It lives on the host stack, so a recursive call has
// its own loop counters and cannot disturb its caller's loops.
struct ExecFrame {
    // NLOOP nesting depths 0 to 20 each have a counter.
    static constexpr int kLoopSlots = 21;

    explicit ExecFrame(Fct* function) : fct(function) {}

    Fct* const fct;
    int16_t result = 0;   // 1 once HALT ended the call
    bool done = false;    // RETURN or HALT was executed
    std::array<int64_t, kLoopSlots> loops{};
};
