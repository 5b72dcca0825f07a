// The device OS's start-up and its opening-screen menu.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "console/AlphaManager.h"
#include "console/KeyInput.h"
#include "console/MessageBox.h"
#include "device/clock/ClockFunctions.h"
#include "device/link/CommFunctions.h"
#include "device/fs/HostFileSystem.h"
#include "device/KeyboardFunctions.h"
#include "device/MemoryFunctions.h"
#include "editor/RecallBuffer.h"
#include "exchange/CommTimed.h"
#include "exchange/RemoteManager.h"
#include "os/QelOS.h"
#include "program/RunQEL.h"
#include "os/CommandShell.h"
#include "compiler/QELDictionary.h"
#include "io/BufferPath.h"
#include "io/IOServices.h"
#include "values/TextUtils.h"

namespace {

constexpr int kSerialDataPort = 7309;
constexpr int kRemoteControlPort = 7300;
// How long, in milliseconds, start-up waits for a byte on the serial line when the probe is
// switched on.
constexpr long kProbeMs = 1500;
// The ASCII ENQ control code; its arrival during the probe is what starts file exchange.
constexpr short kEnq = 5;

// Callback for file_list: context is the vector that DoAutoStart passes in. The name is copied
// into a std::string, so the list does not depend on the entry afterwards.
short CollectName(void* context, const char*, dirinfo* entry)
{
    if (entry && entry->name && entry->type == 1)
        static_cast<std::vector<std::string>*>(context)->push_back(entry->name);
    return 1;
}

}  // namespace

// Runs once from Execute, before the servers are added. A keyword overlap is only reported;
// start-up goes on. The initialise hook may be empty.
int QelOS::qel_initialize()
{
    sysLevel_ = 0;
    AltKbdSources(1);
    if (!KeywordDictionary().Valid())
        ConsoleMessage("QEL Keyword overlap", 0, 0);
    recall_->Initialize("/dev/recall");
    if (startup_.initialise)
        startup_.initialise();
    return 0;
}

// Brings the device up, then serves the menu in a loop that has no exit of its own: control leaves
// only by an exception, such as the stop signal. DeviceOSSession catches std::bad_alloc around
// this call.
void QelOS::Execute()
{
    // The file that E and R offer. It becomes "/Sys/Autostart/Welcome" below, or "/Sys/autost"
    // when that file was run, and then whatever the user last typed.
    std::string current = kAutostartFolder;
    alphaMgr_->ResetWindow();
    alphaMgr_->Clear();
    qel_initialize();
    remoteMgr_->AddLocalServer(kSerialDataPort);
    remoteMgr_->AddLocalServer(kRemoteControlPort);
    ConditionalFileExchange();
    // file_exists answers 2 for a folder and 1 for a file. The single file /Sys/autost is a
    // fallback, run only when the folder is absent.
    const bool autostartFolder = file_exists(kAutostartFolder) == 2;
    if (autostartFolder)
        DoAutoStart();
    current += "Welcome";
    if (!autostartFolder && file_exists("/Sys/autost") == 1) {
        RunQELFile(this, "/Sys/autost");
        current = "/Sys/autost";
    }
    for (;;) {
        file_workflush();
        alphaMgr_->ResetWindow();
        alphaMgr_->Cursor(ctUnderline);
        alphaMgr_->SetAttr(deNormal);
        alphaMgr_->Clear();
        PrintOpeningScreen();
        const short key = GetKey(0, false);
        // std::toupper is defined only for unsigned char values and EOF, so a key code outside 0
        // ... 255 becomes 0, which matches no case and merely redraws the screen.
        const int choice = key >= 0 && key < 256 ? std::toupper(key) : 0;
        switch (choice) {
        case 'E':
            if (file_routine(current, "Edit"))
                sysedit(current);
            break;
        case 'F':
            RunFiler();
            break;
        case 'K':
        case 'S':
            ExecCommandLine();
            break;
        case 'L':
            if (remoteMgr_->IsEchoActive())
                remoteMgr_->DisableEcho();
            else
                remoteMgr_->EnableEcho();
            break;
        case 'N':
            RunQELFile(this, "/Sys/Utility/NetworkConfig");
            break;
        case 'R':
            if (file_routine(current, "Run"))
                RunQELFile(this, current.c_str());
            break;
        case 'X':
            remoteMgr_->FileExchangeMode(1);
            break;
        default:
            break;
        }
    }
}

void QelOS::ConditionalFileExchange()
{
    long baud = 0;
    int16_t data = 0;
    int16_t stop = 0;
    int16_t parity = 0;
    int16_t handshake = 0;
    // The settings must be read before the next call overwrites them with 9600 baud, 8 data bits
    // and 1 stop bit.
    get_rs232_cfg(1, &baud, &data, &stop, &parity, &handshake);
    rs232_config(1, 9600, 8, 1, 0, 0);
    // The earlier settings come back on every way out, the stop signal too.
    struct Restore {
        long baud;
        int16_t data, stop, parity, handshake;
        ~Restore() { rs232_config(1, baud, data, stop, parity, handshake); }
    } restore{baud, data, stop, parity, handshake};
    if (!probeSerial_)
        return;
    // File exchange runs while restore is still in scope, so it uses the 9600 baud settings to its
    // end.
    if (CommTimedGet(*remoteMgr_, kProbeMs) == kEnq)
        remoteMgr_->FileExchangeMode(1);
}

void QelOS::DoAutoStart()
{
    // The names are gathered and sorted before the first program runs, so a program that adds or
    // deletes files here does not change the list being walked. Names that compare equal keep
    // their listing order.
    std::vector<std::string> names;
    const std::string pattern = std::string(kAutostartFolder) + "*";
    file_list(ListFiles, pattern.c_str(), &CollectName, nullptr, &names);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return jstricmp(a, b) < 0; });
    for (const std::string& name : names)
        RunQELFile(this, (std::string(kAutostartFolder) + name).c_str());
}

void QelOS::PrintOpeningScreen()
{
    IOPath* display = displayPath_.get();
    display->output("%s\n", kOpeningMenu);
    display->output_string("\n");
    display->output("              QEL %s\n", QelVer().c_str());
    display->output_string("  Instrument simulator - press a key\n");
    display->output_string("\n");
    display->output_string(remoteMgr_->IsEchoActive() ? "<Kivor is active>\n" : "\n");
    display->output_string("\n");
    // The folder is padded or cut to exactly 25 characters, so the memory figure keeps its column;
    // the shift by 10 turns bytes into kbytes (3145728 gives 3072).
    display->output("%-25.25s %lu kbytes", file_getcwd(), static_cast<unsigned long>(memavail(1)) >> 10);
}

// Lets the user edit name in place. If the line editor is missing or gives up, name is untouched;
// once a line was accepted, name holds it even when the pick then answers -1 and the result is
// false.
bool QelOS::file_routine(std::string& name, const char* verb)
{
    BufferPath line(name);
    displayPath_->output("\f%s what file: ", verb);
    const auto& editLine = IOServices::Installed().lineEditor;
    if (!editLine || !editLine(&line))
        return false;
    line.SetEmpty(0, srStart, true);
    std::string typed;
    line.ScanStringEOL(typed);
    name = typed;
    return startup_.wildPick ? startup_.wildPick(name, 1) != -1 : true;
}

// Editing is done by a one-line QEL program whose main pushes the file name and calls FEDIT. The
// name goes through QelStringLiteral because it becomes part of source text.
void QelOS::sysedit(const std::string& file)
{
    alphaMgr_->ResetWindow();
    alphaMgr_->Clear();
    BufferPath source(":FCT main { " + QelStringLiteral(file) + " FEDIT }");
    RunQEL(this, &source);
}

void QelOS::RunFiler()
{
    if (startup_.runFiler)
        startup_.runFiler();
}
