#include "device/HostServices.h"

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

int SystemCall(const char* command)
{
    if (!hostCommandsAllowed.load())
        return -1;
    // Running a program's command in the host shell is this keyword's whole
    // job; nothing else in the device layer hands text to a shell.
    return std::system(command);
}
