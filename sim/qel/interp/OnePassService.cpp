#include "console/KeyInput.h"
#include "console/QelAppKeyMgr.h"
#include "interp/QelApp.h"
#include "interp/QelOS.h"
#include "io/XferManager.h"

// One pass of the program's services while it waits for a key. When the
// program asked for its event hooks during key waits (GETKEYDEF), they run
// here, each pass ending as soon as a key is ready; then the serial
// background transfers move their data.
void QelApp::OnePassService()
{
    if (keyMgr_.KeyDefFlag()) {
        if (const auto& a2d = timeManager_.Services().a2dService)
            a2d();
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
    if (!TheOS)
        return;
    TheOS->GetXferMgr().BGXfer_FromComm();
    TheOS->GetXferMgr().BGXfer_ToComm();
}
