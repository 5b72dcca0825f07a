/*
 * Each run of the returned session builds its own QelOS, destroyed when Execute returns or throws.
 */
#include "interp/FrontEnd.h"

#include "interp/QelOS.h"

qel_thread::Session DeviceOSSession(bool probeSerial)
{
    return [probeSerial] {
        QelOS os;
        os.SetSerialProbe(probeSerial);
        os.InstallServices();
        os.Execute();
    };
}
