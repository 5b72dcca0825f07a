// The OS's services at the language thread's idle points: simulator events,
// one pass of the key wait, the stop key, fatal errors and the system-error
// box.

#include <string>
#include <vector>

#include "console/KeyInput.h"
#include "console/MessageBox.h"
#include "console/QelAppKeyMgr.h"
#include "console/SoftKeys.h"
#include "console/WindowContent.h"
#include "device/clock/ClockFunctions.h"
#include "device/KeyboardFunctions.h"
#include "device/link/NetFunctions.h"
#include "device/link/QelEvent.h"
#include "device/QelThread.h"
#include "exchange/RemoteManager.h"
#include "values/AppStop.h"
#include "program/ErrorReport.h"
#include "program/QelApp.h"
#include "program/XferManager.h"
#include "os/QelOS.h"
#include "io/IOPath.h"

namespace {

// Sets a flag for the length of a scope, on every way out.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag instead of restoring its earlier value, so an inner scope on the same flag
    // would also end the outer one's mark.
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

int QelOS::ServiceEvents()
{
    int count = 0;
    QelEvent event;
    // The flag is tested before the queue is read, so a nested call takes no event out and returns
    // 0; the outer loop picks up what is left.
    while (!servicing_ && HookNextEvent(event)) {
        ServiceEvent(event);
        ++count;
    }
    return count;
}

void QelOS::ServiceEvent(const QelEvent& event)
{
    // Stays set until the handler returns or throws. Meanwhile nested ServiceEvents calls do
    // nothing and StopKey ignores the key.
    FlagScope serving(servicing_);
    switch (event.code) {
    case QelEvent::Message:
        ConMess(event.text.c_str(), "Press any key", ltBottomRight, nullptr, ltNone, 1, nullptr, 0);
        break;
    case QelEvent::Chirp:
    case QelEvent::Chirp2:
        DeviceChirp();
        break;
    case QelEvent::FlashMounted:
        FlashMounted(event.text);
        break;
    case QelEvent::FlashRemoved:
        FlashUnmounted(event.text);
        break;
    case QelEvent::NewClient:
        GetRemoteMgr().NewClient(event.client, event.port);
        break;
    case QelEvent::ClientGone:
    case QelEvent::ServerClientGone:
        GetRemoteMgr().ClientGone(event.client, event.text);
        break;
    case QelEvent::NewClientForServer:
        GetRemoteMgr().NewClientForServer(event);
        break;
    case QelEvent::ClientMessage:
        GetRemoteMgr().ClientMessage(event.client, event.text);
        break;
    default:
        break;
    }
}

int QelOS::HookOS_SE(long ms)
{
    HookOS(ms);
    return ServiceEvents();
}

int QelOS::WaitKeyService()
{
    // A PC's requests left for the next pass are served after a short turn
    // of the idle, in which keys and a stop request come through.
    const int served = HookOS_SE(GetRemoteMgr().Busy() ? 1 : 100);
    // A key that became ready during the program's own hooks leaves the
    // serial transfers for the next pass.
    if (active_ && !active_->Manager<QelAppKeyMgr>().OnePassService()) {
        // Reached only with an active program whose own pass reported no key. The exchange poll
        // below runs in either case, so a PC is still served when no program is active.
        GetXferMgr().BGXfer_FromComm();
        GetXferMgr().BGXfer_ToComm();
    }
    GetRemoteMgr().Process();
    return served;
}

long QelOS::HookSK(SoftKeyBar* keys)
{
    // The cast is unchecked: a bar passed in here has to be a SoftKeys object.
    GetRemoteMgr().SignalSoftKeys(static_cast<SoftKeys*>(keys));
    return 0;
}

void QelOS::SendContext()
{
    GetRemoteMgr().SendContext();
}

bool QelOS::StopKey()
{
    if (!active_ || inSystemError_ || servicing_)
        return false;
    // Terminate leaves by throwing an AppStop that unwinds to the program's run, so control does
    // not come back here and no value is returned.
    active_->Terminate("User abort... ");
}

void QelOS::ThrowIfStopRequested()
{
    if (TheLanguageSide && TheLanguageSide->_qelStopRequested())
        throw QelStopSignal;
}

void QelOS::fatal_error(const char* message)
{
    const std::string text = message ? message : "";
    // With a program active, Terminate throws and the message below is not shown; that line serves
    // only the case without a program.
    if (active_)
        active_->Terminate(text);
    ShowMessage(text);
}

void QelOS::ShowMessage(const std::string& text)
{
    if (Hooks().showMessage)
        Hooks().showMessage(text);
    else
        ConsoleMessage(text.c_str());
}

void QelOS::ReportRuntimeError(const std::string& text, RuntimeErrorType type, const char* details)
{
    ::ReportRuntimeError(*this, text, type, details);
}

short QelOS::ProgramKeyService(QelApp& program)
{
    return program.Manager<QelAppKeyMgr>().Service();
}

// Appends to the prompt but rebuilds the key list from nothing. Flags 5, for example, add " o(K)
// (C)ancel" and give the keys K, 13, C, 0. Flags 0 add "Enter" and leave only the closing 0, which
// SysErrorCall recognises by the list's size of 1.
void QelOS::_BuildSysResponseInfo(short flags, std::string& prompt, std::vector<short>& keys)
{
    keys.clear();
    if (flags == 0) {
        prompt += "Enter";
    } else {
        if (flags & 1) {
            prompt += " o(K)";
            keys.push_back('K');
            keys.push_back(13);
        }
        if (flags & 2) {
            prompt += " (R)etry";
            keys.push_back('R');
        }
        if (flags & 4) {
            prompt += " (C)ancel";
            keys.push_back('C');
        }
    }
    keys.push_back(0);
}

// Turns the key into the answer's flag value. With flags 3, R gives 2, while K and 13 both fall
// through to 1. Escape (27) counts as Cancel and gives 4 whether or not Cancel was offered. With
// flags 0 the key does not matter.
short QelOS::_DecodeSysResponse(short flags, short key)
{
    if (flags == 0)
        return 0;
    if (key == 27 || key == 'C')
        return 4;
    if (key == 'R')
        return 2;
    return 1;
}

short QelOS::SysErrorCall(const char* message, short flags)
{
    std::string prompt = "Press ";
    WindowContent under;
    FlagScope inError(inSystemError_);
    std::vector<short> keys;
    _BuildSysResponseInfo(flags, prompt, keys);
    // A list holding just the closing 0 means there is no choice to make, so the text can go to
    // the error path without waiting. A question with choices opens the box even when such a path
    // is set.
    if (keys.size() == 1 && sysErrorPath_) {
        sysErrorPath_->output_string(message ? message : "");
        return 0;
    }
    // The screen area is saved before the box is drawn, so that PutContent can bring it back after
    // the answer.
    under.GetContent(3, 2, 37, 7);
    AltKbdSources(0);
    kbd_flush();
    short key = 0;
    try {
        key = ConMess(message, prompt.c_str(), ltBottomRight, nullptr, ltNone, 1, keys.size() > 1 ? keys.data() : nullptr,
                      0);
    } catch (...) {
        // A stop signal or other exception can leave the key wait, so the keyboard sources are
        // switched back here too before it travels on.
        AltKbdSources(1);
        throw;
    }
    AltKbdSources(1);
    under.PutContent();
    return _DecodeSysResponse(flags, key);
}

void QelOS::FlashMounted(const std::string& name)
{
    // The hook is empty until InstallServices fills it. It is called before the box, so the
    // directory tree is already marked stale while the message waits.
    if (startup_.directoryChanged)
        startup_.directoryChanged();
    const std::string text = "Compact Flash Device ready at\n\n   " + name;
    ConMess(text.c_str(), "Press any key", ltBottomRight, nullptr, ltNone, 1, nullptr, 3000);
    // Set only after the box has closed: until then FlashName still returns the earlier name, and
    // an exception from the box leaves that name in place.
    flashName_ = name;
}

void QelOS::FlashUnmounted(const std::string& name)
{
    const std::string text = "Compact flash device\n\n   " + name + "\n\ncan now be removed.";
    if (startup_.directoryChanged)
        startup_.directoryChanged();
    ConMess(text.c_str(), "Press any key", ltBottomRight, nullptr, ltNone, 1, nullptr, 3000);
    flashName_.clear();
}

void QelOS::DeviceChirp()
{
    for (int i = 0; i < 3; ++i) {
        kbd_beeper(50);
        const int32_t start = GetMsCount();
        // Spins on the millisecond count without serving events or checking for a stop. The count
        // starts after the beep call returns, so the three rounds hold the thread for at least 300
        // ms.
        while (GetMsCount() - start < 100) {
        }
    }
}
