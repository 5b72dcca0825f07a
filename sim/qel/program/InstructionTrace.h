#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Fct;

// The opt-in instruction trace: while it is on, the interpreter hands every
// instruction, as a code listing shows it, to the trace's sink before it
// executes it, one line "function@position: item". It is off unless the
// environment variable VELL_TRACE_INSTRUCTIONS is set (non-empty) when the
// process starts, in which case lines go to standard error; tests turn it on
// with a sink of their own. The interpreter's only cost while it is off is
// one test of a flag per instruction. Language thread only.
class InstructionTrace {
public:
    using Sink = std::function<void(const std::string& line)>;

    static bool On() { return on_; }
    // Turns the trace on with the sink (off with an empty one).
    static void SetSink(Sink sink);
    // Traces the instruction at the position of the function.
    static void Trace(const Fct& fct, uint16_t position);

private:
    static bool on_;
};
