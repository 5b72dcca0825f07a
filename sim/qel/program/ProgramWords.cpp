// The keywords whose handlers are members of the program object.
#include <string>

#include "device/HostServices.h"
#include "program/QelApp.h"
#include "io/IOPath.h"

void QelApp::SYSTEM()
{
    // Running the program's command on the host is this keyword's purpose.
    if (stack_.IsText()) {
        const std::string command = stack_.PopStringFatal();
        stack_.Push(static_cast<long>(SystemCall(command.c_str())));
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
