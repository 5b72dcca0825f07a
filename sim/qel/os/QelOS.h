#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compiler/QELDictionary.h"
#include "compiler/ExecCode.h"
#include "console/KbdManager.h"
#include "osapi/OSServices.h"
#include "values/RuntimeError.h"

class AlphaManager;
class IOPath;
class JStrings;
class RecallBuffer;
class RemoteManager;
class SoftKeys;
struct QelEvent;
class XferManager;
class QelApp;

// The device OS object: the active program and the chain of running
// programs, the system level, the keyword dictionary, and the halting of
// programs. One exists while the instrument runs; what it starts is handed it.
class QelOS final : public OSServices, public RuntimeErrorSink {
public:
    // The version base; the OS layer's minor version follows it.
    static constexpr const char* QEL_VER = "6.2.";

    QelOS();
    ~QelOS();
    QelOS(const QelOS&) = delete;
    QelOS& operator=(const QelOS&) = delete;

    // ---- start-up and the opening menu -----------------------------------
    // The device's main loop: initialises the OS, opens the exchange server
    // ports, probes the serial port for a PC, runs the autostart programs,
    // then serves the opening screen's one-key menu for ever. Left only by
    // the language thread's stop signal.
    void Execute();
    int qel_initialize();
    void ConditionalFileExchange();
    void DoAutoStart();
    void PrintOpeningScreen();
    // The opening screen's first line: the entries of its one-key menu.
    static constexpr char kOpeningMenu[] = "Editor Filer Kivor Net Run Shell Xchng";
    // Asks for a file name ("<verb> what file: "), the current name offered
    // for editing and updated in place; true when a file was chosen.
    bool file_routine(std::string& name, const char* verb);
    void sysedit(const std::string& file);
    void RunFiler();
    void FlashMounted(const std::string& name);
    void FlashUnmounted(const std::string& name);
    // Three short beeps, without idling.
    static void DeviceChirp();

    // What the OS start-up and menu reach in subsystems that install
    // themselves (each may be empty: nothing is done, a pick keeps the name
    // as typed).
    struct StartupServices {
        std::function<void()> initialise;        // battery warnings, recall buffer
        std::function<void()> directoryChanged;  // the directory tree is stale
        std::function<short(std::string& fileSpec, short row)> wildPick;  // file_wild_pick
        std::function<void()> runFiler;
    };
    StartupServices& Startup() { return startup_; }
    // Attaches the OS's services to the seams of the language: the clock of
    // error reports, the keyboard poll between instructions, the loader's
    // paths, Escape check and exchange poll, the display-to-path transfer.
    void InstallServices();
    // Whether power-on listens 1500 ms on the serial port for a PC.
    void SetSerialProbe(bool on) { probeSerial_ = on; }

    // ---- managers and state ----------------------------------------------
    AlphaManager& GetAlphaMgr() override { return *alphaMgr_; }
    RemoteManager& GetRemoteMgr() override { return *remoteMgr_; }
    // The command-line history of every prompt, kept in "/dev/recall".
    RecallBuffer& GetRecallBuffer() { return *recall_; }
    KbdManager& GetKbdMgr() override { return kbdMgr_; }
    void ProcessRemote() override;
    std::string FlashName() const override { return flashName_; }
    // "6.2." followed by the OS layer's minor version.
    std::string QelVer() const override;
    bool InSystemError() const { return inSystemError_; }
    bool Servicing() const { return servicing_; }

    // ---- events, key waits and stop paths (language thread) --------------
    // Serves the waiting simulator events; 0 when none waited or one is
    // being served already.
    int ServiceEvents() override;
    void ServiceEvent(const QelEvent& event);
    // Idles up to ms (returns at once below 1), then serves the events;
    // the number served. Throws the stop signal when the simulator stops.
    int HookOS_SE(long ms) override;
    // One pass of the key-wait loop: idle up to 100 ms and serve events, the
    // active program's background pass, the exchange poll. The number of
    // events served.
    int WaitKeyService() override;
    // Tells the exchange which soft-key bar is shown.
    long HookSK(SoftKeyBar* keys) override;
    short ProgramKeyService(QelApp& program) override;
    void ShowMessage(const std::string& text) override;
    // Run-time errors of its programs are reported here (the OS installs
    // itself as the error sink when it is made).
    void ReportRuntimeError(const std::string& text, RuntimeErrorType type, const char* details) override;
    void SendContext() override;
    // The stop key: ends the active program with "User abort... " unless
    // none runs, the system-error box is up or an event is being served.
    // False when the key was ignored.
    bool StopKey() override;
    void ThrowIfStopRequested() override;
    // The system-error box; 0, 1 (OK), 2 (Retry) or 4 (Cancel).
    short SysErrorCall(const char* message, short flags) override;
    // The prompt (which holds "Press ") and the 0-ended key list.
    static void _BuildSysResponseInfo(short flags, std::string& prompt, std::vector<short>& keys);
    static short _DecodeSysResponse(short flags, short key);

    // The program that runs now; null when none.
    QelApp* ActiveSys() const override { return active_; }
    void SetActiveSys(QelApp* program) { active_ = program; }
    // The running program whose system level is n, searched from the active
    // program down the chain; the active program when none has that level.
    QelApp* GetThisSys(int16_t n) const override;

    int16_t GetSysLevel() const override { return sysLevel_; }
    void SetSysLevel(int16_t level) override { sysLevel_ = level; }

    // The running chain, kept around a program's build and its run.
    // NowRunning: the active program becomes the program's parent, the
    // program becomes active and gets the next system level. NowStopping:
    // the parent is active again and the level is the parent's (0 without).
    void NowRunning(QelApp* program) override;
    void NowStopping(QelApp* program) override;

    // Keyword lookup in the OS's dictionary, case ignored; false leaves the
    // code unchanged.
    bool FindToken(const char* name, ExecCode* code) const;
    // The dictionary name of the instruction the active program executes;
    // null when no program is active.
    const char* FindCurrentToken() const override;
    const QELDictionary& Dictionary() const { return KeywordDictionary(); }

    // The ON-READY groups and the background-transfer services.
    XferManager& GetXferMgr() override { return *xferMgr_; }

    // The OS's own paths, open for the OS's whole life: the display (the
    // default output of PRINT), the keyboard (the default input of ENTER),
    // the argument buffer, and the serial path (port 1, 10000 ms for both
    // time-outs; SetCommPath replaces it).
    IOPath* GetDisplayPath() const override { return displayPath_.get(); }
    IOPath* GetKbdPath() const override { return kbdPath_.get(); }
    IOPath* GetArgsPath() const override { return argsPath_.get(); }
    IOPath* GetCommPath() const override { return commPath_.get(); }
    void SetCommPath(std::unique_ptr<IOPath> path);

    // Terminates the active program with the message: an AppStop carrying
    // it unwinds to the program's run. With no program active the message
    // is shown on the console and the call returns.
    void fatal_error(const char* message) override;
    void ExecCommandLine() override;

    // The device clock in seconds since 1970 (through the clock hook).
    unsigned long DeviceClock() const override;

    // The path system errors are printed on instead of shown in a window;
    // null for the window (SYSERR).
    IOPath* SysErrorPath() const override { return sysErrorPath_; }
    void SetSysErrorPath(IOPath* path) override { sysErrorPath_ = path; }

private:
    std::unique_ptr<AlphaManager> alphaMgr_;
    std::unique_ptr<RemoteManager> remoteMgr_;
    KbdManager kbdMgr_;
    StartupServices startup_;
    bool probeSerial_ = true;
    bool servicesInstalled_ = false;
    bool inSystemError_ = false;
    bool servicing_ = false;
    std::string flashName_;
    QelApp* active_ = nullptr;
    int16_t sysLevel_ = 0;
    std::unique_ptr<RecallBuffer> recall_;
    std::unique_ptr<XferManager> xferMgr_;
    // Destroyed before the transfer manager, which forgets them.
    std::unique_ptr<IOPath> commPath_;
    std::unique_ptr<IOPath> displayPath_;
    std::unique_ptr<IOPath> kbdPath_;
    std::unique_ptr<IOPath> argsPath_;
    IOPath* sysErrorPath_ = nullptr;
};
