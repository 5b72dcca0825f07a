#include "interp/QelApp.h"
#include "interp/QelOS.h"
#include "io/XferManager.h"

// One pass of the program's services while it waits for a key: the serial
// background transfers. (The program's own event hooks join them when the
// program asks for them while waiting for keys.)
void QelApp::OnePassService()
{
    if (!TheOS)
        return;
    TheOS->GetXferMgr().BGXfer_FromComm();
    TheOS->GetXferMgr().BGXfer_ToComm();
}
