// The keywords whose handlers are members of the program object.
#include <string>

#include "device/HostServices.h"
#include "osapi/OSServices.h"
#include "program/QelApp.h"
#include "io/IOPath.h"

void QelApp::SYSTEM()
{
    // Running the program's command on the host is this keyword's purpose.
    // A power off or quitting ends the wait, and the command with it.
    if (stack_.IsText()) {
        const std::string command = stack_.PopStringFatal();
        OSServices* const os = os_;
        const auto stopAsked = [os] {
            if (os)
                os->ThrowIfStopRequested();
        };
        stack_.Push(static_cast<long>(SystemCall(command.c_str(), stopAsked)));
    } else {
        stack_.Push(static_cast<long>(SystemCall(nullptr)));
    }
}

void QelApp::SYSERR()
{
    IOPath* path = nullptr;
    if (stack_.NextNonPtrItem(false).type == qtIOPath)
        path = stack_.PopPathFatal();
    else if (stack_.Numeric())
        stack_.Drop(1);
    if (os_)
        os_->SetSysErrorPath(path);
}
