#include "device/HostServices.h"

#include "device/HostCommand.h"

#include <atomic>
#include <cstdlib>

short HasCoPro()
{
    return 1;
}

namespace {
std::atomic<bool> hostCommandsAllowed{true};
}  // namespace

void SetHostCommandsAllowed(bool allowed)
{
    hostCommandsAllowed.store(allowed);
}

int SystemCall(const char* command, const std::function<void()>& poll)
{
    if (!hostCommandsAllowed.load())
        return -1;
    if (!command)
        return std::system(nullptr);
    // Running a program's command in the host shell is this keyword's whole
    // job; nothing else in the device layer hands text to a shell.
    HostCommand run(command);
    constexpr int kPollMs = 20;
    while (!run.wait(kPollMs)) {
        if (poll)
            poll();
    }
    return run.status();
}
