#include "os/FrontEnd.h"

#include <new>

#include "console/MessageBox.h"
#include "os/QelOS.h"
#include "values/RuntimeError.h"

qel_thread::Session DeviceOSSession(bool probeSerial)
{
    return [probeSerial] {
        QelOS os;
        os.SetSerialProbe(probeSerial);
        os.InstallServices();
        try {
            os.Execute();
        } catch (const std::bad_alloc&) {
            // The host refused memory outside every program (a program's own
            // run reports it as its run-time error): the device says so
            // before it stops, instead of going blank.
            ConsoleMessage(find_error(qeOutOfMemory).c_str());
        }
    };
}
