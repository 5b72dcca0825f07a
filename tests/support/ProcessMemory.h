#pragma once

// A process's memory figures, for the tests and benchmarks that bound them.

#include <fstream>
#include <string>

namespace vell::test {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELL_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELL_TEST_SANITIZED 1
#endif

// Whether a process's memory figures tell of its own use: not in a
// sanitizer build, whose shadow memory and quarantine dwarf it.
#ifdef VELL_TEST_SANITIZED
inline constexpr bool kMemoryFiguresHold = false;
#else
inline constexpr bool kMemoryFiguresHold = true;
#endif

// A figure of the process's status file (/proc/PID/status: VmRSS, VmHWM,
// ...), in kB; -1 when it cannot be read.
inline long ProcessStatusKb(long pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

}  // namespace vell::test
