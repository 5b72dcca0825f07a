#include "console/KeyInput.h"
#include "program/QelApp.h"
#include "io/XferManager.h"

// One pass of the program's services while it waits for a key. The program's
// own event hooks run only when it asked for them (GETKEYDEF), and a key that
// becomes ready ends the pass at once, the transfers of this pass included.
void QelApp::OnePassService()
{
    if (KeyManager().KeyDefFlag()) {
        const TimeServices& services = timeManager_.Services();
        if (services.a2dService)
            services.a2dService();
        if (KbdReady())
            return;
        timeManager_.ServiceClick();
        if (KbdReady())
            return;
        timeManager_.ServiceTimers();
        if (KbdReady())
            return;
        timeManager_.ServiceAlarmClock();
    }
    if (!os_)
        return;
    os_->GetXferMgr().BGXfer_FromComm();
    os_->GetXferMgr().BGXfer_ToComm();
}
