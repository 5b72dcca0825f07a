// The program-level machinery around the interpreter loop: running a
// program's main function, starting a child program in the middle of a
// function, running keyboard and soft-key hooks, and the event service made
// while the program waits for a key.
#include "program/KbdExec.h"

#include <new>
#include <optional>
#include <string>

#include "compiler/Fct.h"
#include "values/AppStop.h"
#include "program/MathModes.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"

namespace {

// The program is the active one, with its own system level, from its start
// to the end of its run, on every way out: the running chain never keeps a
// program that is gone.
class RunningScope {
public:
    explicit RunningScope(QelApp& app) : app_(app)
    {
        if (OSServices* os = app_.OS())
            os->NowRunning(&app_);
    }
    ~RunningScope()
    {
        if (OSServices* os = app_.OS())
            os->NowStopping(&app_);
    }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    QelApp& app_;
};

// Something else runs in the middle of the current function: afterwards the
// function is current again and reads on where it was. When asked, it is
// listed as a caller meanwhile.
class ResumeAfter {
public:
    ResumeAfter(QelApp& app, bool listAsCaller) : app_(app), fct_(app.CurrentFct()), listed_(listAsCaller)
    {
        if (listed_)
            app_.CallList().PushFront(fct_);
        if (fct_)
            marker_ = fct_->GetMarker();
    }
    ~ResumeAfter()
    {
        if (listed_)
            app_.CallList().PopFront();
        if (fct_) {
            app_.SetCurrentFct(fct_);
            fct_->SetMarker(marker_);
        }
    }
    ResumeAfter(const ResumeAfter&) = delete;
    ResumeAfter& operator=(const ResumeAfter&) = delete;

private:
    QelApp& app_;
    Fct* const fct_;
    const bool listed_;
    unsigned short marker_ = 0;
};

// The message a run ends with, in a box that waits for a key. The program is
// ending already: a stop key pressed while the box is up only closes it.
// A host allocation failed inside the program: it ends with the language's
// "Out of Memory" report instead of taking the language thread with it. The
// memory the failed step held is free again by now.
std::string ReportOutOfMemory()
{
    try {
        QELfatal_error(qeOutOfMemory);
    } catch (const AppStop& stop) {
        return stop.Message();
    }
}

void ShowRunMessage(OSServices* os, const std::string& text)
{
    if (!os)
        return;
    try {
        os->ShowMessage(text);
    } catch (const AppStop&) {
    }
}

}  // namespace

void QelApp::Run()
{
    {
        RunningScope running(*this);
        std::optional<std::string> message;
        try {
            if (mainFct_) {
                set_math_personality(stack_);
                Exec(mainFct_);
            } else {
                message = "No Functions!";
            }
        } catch (const AppStop& stop) {
            message = stop.Message();
        } catch (const std::bad_alloc&) {
            message = ReportOutOfMemory();
        }
        if (message)
            ShowRunMessage(os_, *message);
    }
    // The parent runs on with its own math modes and, when it shares its
    // stack, with the stack this program leaves.
    if (next_) {
        set_math_personality(next_->OperandStack());
        if (next_->ShareStack())
            next_->OperandStack().Set(stack_);
    }
}

void QelApp::JumpRun()
{
    ResumeAfter resume(*this, true);
    appMgr_.RUN();
}

int16_t QelApp::Launch(Fct* fct)
{
    const OnSet saved = onSet_;
    onSet_.PreLaunch();
    IdleHookFctKeys();
    const int16_t result = Exec(fct);
    onSet_.PostLaunch(saved);
    IdleHookFctKeys();
    return result;
}

long QelApp::IdleHookFctKeys(SoftKeyBar* keys)
{
    return os_ ? os_->HookSK(keys) : 0;
}

long QelApp::IdleHookFctKeys()
{
    return IdleHookFctKeys(onSet_.ActiveSoftKeys());
}

void ExecKbdExec(QelApp& app)
{
    ResumeAfter resume(app, false);
    if (OSServices* os = app.OS())
        os->ExecCommandLine();
}
