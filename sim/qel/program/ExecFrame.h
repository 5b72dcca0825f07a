#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class Fct;

// The state of one running call of a function: what the control words read
// and write. Every call has its own (on the host stack for a call through
// Exec, in the decoded loop's call list for one made from decoded code), so
// a recursive call has its own loop counters and cannot disturb its
// caller's loops.
struct ExecFrame {
    // NLOOP nesting depths 0 to 20 each have a counter.
    static constexpr int kLoopSlots = 21;

    explicit ExecFrame(Fct* function)
    {
        ClearLoops();
        Start(function);
    }

    // Makes the frame a new call's. A frame kept for reuse clears its
    // counters only when the last call wrote one.
    void Start(Fct* function)
    {
        fct = function;
        result = 0;
        done = false;
        if (loopsWritten_) {
            ClearLoops();
            loopsWritten_ = false;
        }
    }

    // The counter of a nesting depth (0 to kLoopSlots - 1), to be written.
    int64_t& Counter(std::size_t slot)
    {
        loopsWritten_ = true;
        return loops_[slot];
    }

    Fct* fct = nullptr;
    int16_t result = 0;   // 1 once HALT ended the call
    bool done = false;    // RETURN or HALT was executed

private:
    std::array<int64_t, kLoopSlots> loops_;   // all 0 when a call starts
    bool loopsWritten_ = false;               // since they were last cleared

    // The counters are cleared with plain 16-byte stores, as a library fill
    // of this size becomes a string instruction whose start-up costs more
    // than the rest of a short call.
    void ClearLoops()
    {
#if defined(__GNUC__)
        using Pair = int64_t __attribute__((vector_size(16), may_alias, aligned(8)));
        static_assert(kLoopSlots == 21);
        auto* pairs = reinterpret_cast<Pair*>(loops_.data());
        pairs[0] = Pair{};
        pairs[1] = Pair{};
        pairs[2] = Pair{};
        pairs[3] = Pair{};
        pairs[4] = Pair{};
        pairs[5] = Pair{};
        pairs[6] = Pair{};
        pairs[7] = Pair{};
        pairs[8] = Pair{};
        pairs[9] = Pair{};
        loops_[20] = 0;
#else
        loops_.fill(0);
#endif
    }
};
