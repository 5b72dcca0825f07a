#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "values/ExtensionSet.h"
#include "values/RuntimeError.h"

class AlphaManager;
class IOPath;
class JStrings;
class KbdManager;
class QelApp;
class RemoteManager;
class SoftKeyBar;
class XferManager;

// What programs and their keywords need of the device OS they run under.
// The OS fills it once, when it starts; every program carries it
// (QelApp::OS()), so a keyword reaches the OS through the program it is
// handed. A program made without an OS (a test, a listing) carries null.
class OSServices {
public:
    // The folder whose files run at start-up.
    static constexpr const char* kAutostartFolder = "/Sys/Autostart/";

    virtual ~OSServices() = default;

    // ---- the running chain -----------------------------------------------
    // The program that runs now; null when none.
    virtual QelApp* ActiveSys() const = 0;
    // The running program whose system level is n, searched from the active
    // program down the chain; the active program when none has that level.
    virtual QelApp* GetThisSys(int16_t n) const = 0;
    virtual int16_t GetSysLevel() const = 0;
    virtual void SetSysLevel(int16_t level) = 0;
    // Around a program's build and its run: it becomes active with the next
    // system level, and then its parent is active again.
    virtual void NowRunning(QelApp* program) = 0;
    virtual void NowStopping(QelApp* program) = 0;
    // The dictionary name of the instruction the active program executes;
    // null when no program is active.
    virtual const char* FindCurrentToken() const = 0;
    // Terminates the active program with the message (see QelOS).
    virtual void fatal_error(const char* message) = 0;
    // The command shell (KBDEXEC): reads and runs command lines in the
    // active program until the user leaves it.
    virtual void ExecCommandLine() = 0;

    // ---- the OS's paths and managers -------------------------------------
    // The display (PRINT's default), the keyboard (ENTER's default), the
    // argument buffer and the serial path.
    virtual IOPath* GetDisplayPath() const = 0;
    virtual IOPath* GetKbdPath() const = 0;
    virtual IOPath* GetArgsPath() const = 0;
    virtual IOPath* GetCommPath() const = 0;
    // The path system errors are printed on; null for the window (SYSERR).
    virtual IOPath* SysErrorPath() const = 0;
    virtual void SetSysErrorPath(IOPath* path) = 0;
    virtual XferManager& GetXferMgr() = 0;
    virtual RemoteManager& GetRemoteMgr() = 0;
    virtual AlphaManager& GetAlphaMgr() = 0;
    virtual KbdManager& GetKbdMgr() = 0;
    // One pass of the PC link's remote control (what the PC asked for).
    virtual void ProcessRemote() = 0;

    // ---- idling, events and keys (language thread) -----------------------
    virtual int ServiceEvents() = 0;
    virtual int HookOS_SE(long ms) = 0;
    virtual int WaitKeyService() = 0;
    virtual long HookSK(SoftKeyBar* keys) = 0;
    // The program's own key service while it idles: its soft keys, its
    // keyboard hook, the stop key.
    virtual short ProgramKeyService(QelApp& program) = 0;
    // Shows a message on the console (or through the message hook).
    virtual void ShowMessage(const std::string& text) = 0;
    // Sends the running program's context to the PC link's remote-control
    // clients (a key wait that finds no key waiting starts so).
    virtual void SendContext() = 0;
    virtual bool StopKey() = 0;
    // Throws the stop signal of the idle, which unwinds the whole device OS,
    // when a stop (power off, closing) was asked; returns otherwise. The
    // interpreter asks between instructions; work that can run long inside
    // one instruction asks through a StopPoll (osapi/StopPoll.h).
    virtual void ThrowIfStopRequested() = 0;
    virtual short SysErrorCall(const char* message, short flags) = 0;
    // The device clock in seconds since 1970.
    virtual unsigned long DeviceClock() const = 0;
    // "6.2." followed by the OS layer's minor version.
    virtual std::string QelVer() const = 0;
    // The flash card's volume name, as it was last mounted.
    virtual std::string FlashName() const = 0;

    // What the subsystems above the OS attach: the console shows the
    // run-time error report and console messages; the device layer reads
    // the device clock (seconds since 1970, local time). Each may be left
    // empty: an empty report viewer shows nothing, an empty message hook
    // shows nothing, and an empty clock reads the host's clock.
    struct OSHooks {
        std::function<void(const JStrings& lines, RuntimeErrorType type)> showErrorReport;
        std::function<void(const std::string& message)> showMessage;
        std::function<unsigned long()> readClock;
        // The viewer of a failed build's error text (program null when the
        // load failed, else the program whose compilation failed).
        std::function<void(IOPath* errors, QelApp* program)> viewErrors;
    };
    OSHooks& Hooks() { return hooks_; }
    const OSHooks& Hooks() const { return hooks_; }

    // The keyboard poll the interpreter makes before every instruction, given
    // the program's OS (KbdPoll of the key input layer: battery check, stop
    // key, hot keys; its result is not used). Null until the OS installs it.
    // It is a plain function read without a virtual call, so the check costs
    // no more than a call.
    //
    // A poll set as signalled changes something only when the language
    // thread's attention word or a path feeding the keyboard says so, and
    // the interpreter may then leave it out until one does (the key input
    // layer's poll is one).
    using KeyboardPoll = short (*)(OSServices& os);
    KeyboardPoll GetKeyboardPoll() const { return keyboardPoll_; }
    bool KeyboardPollSignalled() const { return keyboardPollSignalled_; }
    void SetKeyboardPoll(KeyboardPoll poll, bool signalled = false)
    {
        keyboardPoll_ = poll;
        keyboardPollSignalled_ = signalled;
    }

    // ---- the OS-wide managers --------------------------------------------
    // An OS-wide manager a subsystem keeps (serial port, D/A, digital I/O,
    // graphics display ...): made at its first use, as T(OSServices&) when
    // it takes the OS, and destroyed first when the OS goes, newest first.
    // Find gives null when none was made yet.
    template <class T>
    T& Service() { return services_.template Get<T>(); }
    template <class T>
    T* FindService() const { return services_.template Find<T>(); }

protected:
    // Destroys the managers, newest first: the OS calls it first when it
    // goes, while what they reach is still alive.
    void ClearServices() { services_.Clear(); }

private:
    OSHooks hooks_;
    KeyboardPoll keyboardPoll_ = nullptr;
    bool keyboardPollSignalled_ = false;
    ExtensionSet<OSServices> services_{*this};
};
