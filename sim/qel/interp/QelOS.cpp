/*
 * Holds the objects that programs share (dictionary, transfer manager, display, keyboard, argument
 * and comm paths) and answers questions about the chain of running programs, which starts at
 * active_.
 */
#include "interp/QelOS.h"

#include <QDateTime>

#include "compiler/QELDictionary.h"
#include "interp/AppStop.h"
#include "interp/QelApp.h"
#include "io/BufferPath.h"
#include "io/DisplayPath.h"
#include "io/KBDPath.h"
#include "io/XferManager.h"

QelOS* TheOS = nullptr;

QelOS::QelOS()
    : dictionary_(std::make_unique<QELDictionary>()),
      xferMgr_(std::make_unique<XferManager>()),
      displayPath_(std::make_unique<DisplayPath>()),
      argsPath_(std::make_unique<BufferPath>(0))
{
    auto keyboard = std::make_unique<KBDPath>();
    keyboard->Open();
    kbdPath_ = std::move(keyboard);
}

QelOS::~QelOS() = default;

void QelOS::SetCommPath(std::unique_ptr<IOPath> path)
{
    // The transfer manager must hear of this while the old path still exists, as the assignment
    // below destroys it.
    if (commPath_)
        xferMgr_->PathGoingAway(commPath_.get());
    commPath_ = std::move(path);
}

QelApp* QelOS::GetThisSys(int16_t n) const
{
    for (QelApp* program = active_; program; program = program->Next())
        if (program->SysLevel() == n)
            return program;
    // No program has that number, so the active one stands in: with levels 3, 2, 1 on the chain,
    // asking for 9 gives the program at level 3. The result is null when none is active.
    return active_;
}

bool QelOS::FindToken(const char* name, ExecCode* code) const
{
    return name && dictionary_->Find(name, code);
}

const char* QelOS::FindCurrentToken() const
{
    if (!active_)
        return nullptr;
    return dictionary_->Find(active_->CurrentCode());
}

void QelOS::fatal_error(const char* message)
{
    const std::string text = message ? message : "";
    // With a program active this call does not return: the exception unwinds its caller. Otherwise
    // the text goes to the message hook, if there is one, and the caller carries on.
    if (active_)
        throw AppStop(text);
    if (hooks_.showMessage)
        hooks_.showMessage(text);
}

unsigned long QelOS::DeviceClock() const
{
    if (hooks_.readClock)
        return hooks_.readClock();
    return static_cast<unsigned long>(QDateTime::currentSecsSinceEpoch());
}
