#include "device/HostServices.h"

#include <cstdlib>

short HasCoPro()
{
    return 1;
}

int SystemCall(const char* command)
{
    // Running a program's command in the host shell is this keyword's whole
    // job; nothing else in the device layer hands text to a shell.
    return std::system(command);
}
