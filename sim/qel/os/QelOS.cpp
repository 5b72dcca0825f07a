/*
 * Builds and takes down the OS's managers and its display, keyboard, argument and serial paths,
 * and keeps the chain of running programs. NowRunning puts a program at the head of that chain and
 * NowStopping takes it off again, so the calls must nest: the last program started stops first.
 * GetThisSys and FindCurrentToken read the same chain. The serial path can be replaced later,
 * through SetCommPath, which tells the transfer manager before the old path goes.
 */
#include "os/QelOS.h"

#include <QDateTime>

#include "compiler/InstructionInfo.h"
#include "console/AlphaManager.h"
#include "device/MemoryFunctions.h"
#include "editor/RecallBuffer.h"
#include "editor/StdLineEditor.h"
#include "exchange/RemoteManager.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "exchange/CommPath.h"
#include "console/DisplayPath.h"
#include "console/KBDPath.h"
#include "program/XferManager.h"

QelOS::QelOS()
    : alphaMgr_(std::make_unique<AlphaManager>(this)),
      remoteMgr_(std::make_unique<RemoteManager>(this)),
      recall_(std::make_unique<RecallBuffer>(50)),
      xferMgr_(std::make_unique<XferManager>(*this)),
      displayPath_(std::make_unique<DisplayPath>()),
      argsPath_(std::make_unique<BufferPath>(0))
{
    // The transfer services run program functions the way the interpreter
    // calls them.
    xferMgr_->Calls().jumpFct = [](QelApp& app, Fct* fct) { return static_cast<long>(app.JumpFct(fct)); };
    xferMgr_->Calls().exec = [](QelApp& app, Fct* fct) { return static_cast<long>(app.Exec(fct)); };
    auto keyboard = std::make_unique<KBDPath>();
    keyboard->Open();
    kbdPath_ = std::move(keyboard);
    SetCommPath(std::make_unique<CommPath>(remoteMgr_.get(), 1, 10000, 10000));
    SetRuntimeErrorSink(this);
}

QelOS::~QelOS()
{
    // Nothing the console prints from here on is offered to the transfers,
    // which go before it.
    if (alphaMgr_)
        alphaMgr_->SetDisplayTap(nullptr);
    // The subsystems' managers may still reach the console, the paths and
    // the exchange: they go while those are alive.
    ClearServices();
    // InstallServices handed the recall buffer to the line editor, so the editor is detached here,
    // before recall_ is destroyed with the other members.
    if (servicesInstalled_)
        RemoveLineEditor();
    if (GetRuntimeErrorSink() == this)
        SetRuntimeErrorSink(nullptr);
}

void QelOS::ProcessRemote()
{
    remoteMgr_->Process();
}

void QelOS::SetCommPath(std::unique_ptr<IOPath> path)
{
    // The move below destroys the old path, so the transfer manager has to let go of it while the
    // pointer is still valid.
    if (commPath_)
        xferMgr_->PathGoingAway(commPath_.get());
    commPath_ = std::move(path);
}

QelApp* QelOS::GetThisSys(int16_t n) const
{
    for (QelApp* program = active_; program; program = program->Next())
        if (program->SysLevel() == n)
            return program;
    return active_;
}

void QelOS::NowRunning(QelApp* program)
{
    if (!program)
        return;
    program->SetNext(active_);
    active_ = program;
    program->SetSysLevel(++sysLevel_);
}

void QelOS::NowStopping(QelApp* program)
{
    if (!program)
        return;
    active_ = program->Next();
    // Levels are reused: with programs at 1, 2 and 3, stopping the third sets the level back to 2,
    // and the next start gets 3 again.
    sysLevel_ = active_ ? active_->SysLevel() : 0;
}

bool QelOS::FindToken(const char* name, ExecCode* code) const
{
    return name && KeywordDictionary().Find(name, code);
}

const char* QelOS::FindCurrentToken() const
{
    if (!active_)
        return nullptr;
    return KeywordText(active_->CurrentCode());
}

std::string QelOS::QelVer() const
{
    return std::string(QEL_VER) + GetVer();
}

unsigned long QelOS::DeviceClock() const
{
    if (Hooks().readClock)
        return Hooks().readClock();
    return static_cast<unsigned long>(QDateTime::currentSecsSinceEpoch());
}
