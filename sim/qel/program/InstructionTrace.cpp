/*
 * Formats the instruction about to run as one line and hands it to a replaceable sink, chosen at
 * start-up from the environment or later through SetSink.
 */
#include "program/InstructionTrace.h"

#include <cstdio>
#include <cstdlib>

#include "compiler/CodeListing.h"
#include "compiler/Fct.h"

namespace {

// Built at first use, because the initializer of on_ may already store a sink during static
// initialization.
InstructionTrace::Sink& TheSink()
{
    static InstructionTrace::Sink sink;
    return sink;
}

bool TraceFromEnvironment()
{
    const char* setting = std::getenv("VELL_TRACE_INSTRUCTIONS");
    if (!setting || !*setting)
        return false;
    TheSink() = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return true;
}

}  // namespace

bool InstructionTrace::on_ = TraceFromEnvironment();

void InstructionTrace::SetSink(Sink sink)
{
    // Tested before the move, which leaves the parameter's content unspecified.
    on_ = static_cast<bool>(sink);
    TheSink() = std::move(sink);
}

void InstructionTrace::Trace(const Fct& fct, uint16_t position)
{
    if (!TheSink())
        return;
    uint16_t at = position;
    std::string item;
    ListInstructionAt(fct, at, item);
    TheSink()(fct.Name() + "@" + std::to_string(position) + ": " + item);
}
