#include "os/CommandShell.h"

#include <string>

#include "console/AlphaManager.h"
#include "device/fs/HostFileSystem.h"
#include "os/QelOS.h"
#include "program/RunQEL.h"

namespace {

// Two 500-byte buffers hold the line being typed and the one before it; the
// command window fills the display above the prompt row. An empty line
// brings the previous one back; every other line is compiled for the
// program below the shell, with its errors on the display, called once and
// freed.
constexpr const char kBuiltInShell[] =
    " :INT clearFlag 0 :INT h[8] { } \t w1[4] {1 1 40 6} \t w2[4] {1 "
    "7 40 7} :FCT main { \tSYSID 1 - :INT sysid \t500 OPEN_BUFF IF "
    "\t\tRETURN \tTHEN \t:PTR entry \t500 OPEN_BUFF IF entry CLOSE RETURN "
    "THEN \t:PTR prev \tDISPHEIGHT 2 - w1 4 PICK = \tDISPHEIGHT 1 - "
    "w2 4 PICK = \tw1 0 WINDOW \tCLEAR \tLOOP \t\th GETWINDOW     \tentry "
    "RESET     \tw2 0 WINDOW \t\tLOOP \t\t\t\"ok:\" PRINT \t    \tentry STDLINE "
    "0 == IF \t\t\t\tentry CLOSE \t\t\t\tprev CLOSE \t\t\t\tRETURN \t    \tTHEN "
    "\t\t    0 0 entry SETEMPTY \t\t    3 entry PATHSTAT BREAKIF \t   "
    " \tprev entry XFER  \t    \t0 0 prev SETEMPTY \t    ENDLOOP \t   "
    " h PUTWINDOW \t    prev RESET \t\tentry prev XFER \t\t0 0 entry SETEMPTY "
    "\t\tentry sysid LCD 1 COMPILE NOT IF \t\t\t:PTR x \t\t\t&x CALL \t\t\t&x "
    "FREE \t\tTHEN \tENDLOOP } ";

}  // namespace

const char* BuiltInShellText()
{
    return kBuiltInShell;
}

namespace {

// The console's window, cursor and attribute as they were when the shell
// started, given back however it ends: the shell's own windows are its own.
class WindowKept {
public:
    explicit WindowKept(AlphaManager* console) : console_(console)
    {
        if (console_)
            console_->GetWindow(&kept_);
    }
    ~WindowKept()
    {
        if (console_)
            console_->PutWindow(&kept_);
    }
    WindowKept(const WindowKept&) = delete;
    WindowKept& operator=(const WindowKept&) = delete;

private:
    AlphaManager* console_;
    WindowState kept_;
};

}  // namespace

void QelOS::ExecCommandLine()
{
    const WindowKept window(AlphaManager::Current());
    if (file_exists(kStdShellFile) == 1)
        RunQELFile(this, kStdShellFile);
    else
        RunQEL(this, std::string(kBuiltInShell));
}
