// The instruction loop of a program: runs compiled functions and hands
// every instruction to its handler in the dispatch table. This is the
// hottest code of the system. Exec runs a call on its function's decoded
// code (DecodedLoop.cpp) unless VELL_BYTE_LOOP=1 selects the byte loop here,
// which reads the code instruction by instruction, makes the
// between-instructions check (BetweenInstructions.h) and takes one indexed
// step into the table. The byte loop is the reference the decoded code
// falls back on. Neither allocates or takes a lock.
#include <cstdio>
#include <string>

#include "compiler/Fct.h"
#include "values/AppStop.h"
#include "program/BetweenInstructions.h"
#include "program/DecodedCode.h"
#include "program/ExecFrame.h"
#include "program/InstructionTrace.h"
#include "program/KeywordDispatch.h"
#include "program/QelApp.h"
#include "values/Owners.h"
#include "values/RuntimeError.h"

void between_instructions::Attend(OSServices* os)
{
    LanguageThreadSide* const thread = TheLanguageSide;
    if (thread) {
        if (thread->_qelStopRequested())
            throw QelStopSignal;
        // Cleared before the poll: a key queued while it runs asks again.
        thread->_qelClearAttention(LanguageThreadSide::attnOnce);
    }
    if (os)
        if (const OSServices::KeyboardPoll poll = os->GetKeyboardPoll())
            poll(*os);
}

namespace {

// Keeps the count of nested Exec calls.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

// One call's local set, closed on every way out of the call (an exception
// ending the program included), and the program's current function put
// back to the caller's.
class CallScope {
public:
    CallScope(QelApp& app, Fct* fct, Fct* caller) : app_(app), fct_(fct), caller_(caller)
    {
        fct_->CreateLocals(app_.Locals());
        app_.SetCurrentFct(fct_);
    }
    ~CallScope()
    {
        fct_->DestroyLocals(app_.Locals());
        app_.SetCurrentFct(caller_);
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    QelApp& app_;
    Fct* const fct_;
    Fct* const caller_;
};

}  // namespace

int16_t QelApp::Exec(Fct* fct)
{
    RecordCalls();
    Fct* const caller = currentFct_;
    if (!fct)
        return 0;
    // A function kept by a key hook, a soft key or a binding may have been
    // freed since: its address is asked about before its memory is read.
    if (!Fct::IsLive(fct) || !fct->IsValid())
        QELfatal_error("Corrupt function", "See call stack");
    fct->Reset();
    if (fct->IsEmpty())
        return 0;

    // Every call nests on the language thread's own stack, and every call's
    // locals on the local stack: both are bounded, so that a runaway
    // recursion ends the program instead of the simulator.
    if (execDepth_ >= kMaxCallDepth)
        QELfatal_error(qeStackOverflow);
    if (!localStack_.Room(fct->GetLocals()))
        QELfatal_error(qeLocalStackOverflow);
    DepthGuard depth(execDepth_);
    CallScope call(*this, fct, caller);

    ExecFrame frame(fct);
    return DecodedCode::Enabled() ? RunDecoded(fct, frame) : RunBytes(fct, frame);
}

int16_t QelApp::RunBytes(Fct* fct, ExecFrame& frame)
{
    RecordCalls();
    for (;;) {
        if (falloffs_ && fct->IsNotDone()) [[unlikely]]
            falloffs_->CountFalloff(*fct, fct->GetMarker(), FalloffReport::Kind::ByteLoop);
        if (!StepBytes(fct, frame))
            return 0;
        if (frame.done)
            return frame.result;
    }
}

bool QelApp::StepBytes(Fct* fct, ExecFrame& frame)
{
    if (!fct->IsNotDone()) {
        QELruntime_error("Unexpected fct termination", rtNotFatal);
        return false;
    }
    // What does nothing has no decoded record: the budget counts it on
    // neither path.
    if (!DecodedCode::DoesNothing(fct->Code(), fct->GetMarker()))
        between_instructions::Spend();
    const uint16_t position = fct->GetMarker();
    const ExecCode code = NextCode(fct);
    currentCode_ = code;
    if (InstructionTrace::On()) [[unlikely]]
        InstructionTrace::Trace(*fct, position);
    between_instructions::Check(os_);
    if (code >= kExecCodeCount)
        ReportBadCode(code);
    kKeywordDispatch[code](*this, frame, code);
    return true;
}

namespace {

// Puts a caller back after a nested call: the program's current function,
// its read position and the call list.
class CallerRestore {
public:
    explicit CallerRestore(QelApp& app) : app_(app), caller_(app.CurrentFct())
    {
        app_.CallList().PushFront(caller_);
        if (caller_)
            marker_ = caller_->GetMarker();
    }
    ~CallerRestore()
    {
        app_.CallList().PopFront();
        if (caller_) {
            app_.SetCurrentFct(caller_);
            caller_->SetMarker(marker_);
        }
    }
    CallerRestore(const CallerRestore&) = delete;
    CallerRestore& operator=(const CallerRestore&) = delete;

private:
    QelApp& app_;
    Fct* const caller_;
    unsigned short marker_ = 0;
};

}  // namespace

int16_t QelApp::JumpFct(Fct* fct)
{
    if (!fct)
        return 0;
    RecordCalls();
    CallerRestore restore(*this);
    return Exec(fct);
}

void QelApp::JumpFctStackProtect(Fct* fct)
{
    const Stack saved = stack_;
    JumpFct(fct);
    stack_.Set(saved);
}

void QelApp::Terminate(const std::string& message)
{
    throw AppStop(message);
}

void QelApp::ReportBadCode(uint32_t code)
{
    char details[16];
    std::snprintf(details, sizeof details, "%u", code);
    QELfatal_error("Unknown fct code", details);
}

ExecCode QelApp::PtrExecCode(QelType type)
{
    if (type >= qtChar && type <= qtDouble)
        return ecSTK_FETCH;
    if (type == qtFct)
        return ecJUMP_EXEC;
    if ((type >= qtCharArray && type <= qtPtrArray) || (type >= qtIOPath && type <= qtXLBuilder))
        return ecADR;
    return ecNOOP;
}

ExecCode QelApp::NextCode(Fct* fct)
{
    const ExecCode code = fct->PopCode();
    QelPtr handle;
    switch (code) {
    case ecPTRFLAG:
        handle = fct->PopQelPtr();
        break;
    case ecRELPTR:
        handle = fct->GetNextLocal();
        break;
    case ecRELSTRUCT:
        handle = fct->GetNextStructRef();
        break;
    default:
        return code;
    }
    // The value is looked up anew at every execution: a pointer may have
    // been set to another value since. The resolved handle goes into the
    // slot, where the instruction it executes as reads it.
    handle.Resolve();
    fct->Overwrite(&handle, sizeof handle);
    const ExecCode chosen = PtrExecCode(handle.type);
    if (chosen == ecNOOP)
        fct->Skip(static_cast<short>(sizeof handle));
    return chosen;
}

void QelApp::FetchStack(const QelPtr& handle)
{
    switch (handle.type) {
    case qtChar:
    case qtInt:
    case qtLong:
        stack_.Push(handle.LValue());
        break;
    case qtFloat:
    case qtDouble:
        stack_.Push(handle.DValue());
        break;
    default:
        stack_.Push(handle);
        break;
    }
}

void QelApp::FetchInline(Fct* fct)
{
    const QelType type = fct->PopQelType();
    switch (type) {
    case qtChar:
        stack_.Push(static_cast<long>(static_cast<signed char>(fct->PopChar())));
        break;
    case qtInt:
        stack_.Push(static_cast<long>(fct->PopInt()));
        break;
    case qtLong:
        stack_.Push(fct->PopLong());
        break;
    case qtFloat:
        stack_.Push(static_cast<double>(fct->PopFloat()));
        break;
    case qtDouble:
        stack_.Push(fct->PopDouble());
        break;
    case qtCharArray:
    case qtIntArray:
    case qtLongArray:
    case qtFloatArray:
    case qtDoubleArray:
    case qtPtrArray: {
        // The constant is laid out in the code itself: the handle designates
        // it there, so every execution pushes the same handle. No array
        // value lives there (no owner): a keyword resolving the handle gets
        // none and never reads the code as an array.
        const auto length = static_cast<uint16_t>(fct->PopInt());
        stack_.Push(type, const_cast<uint8_t*>(fct->Here()), kNoOwner);
        fct->Skip(static_cast<short>(length));
        break;
    }
    default:
        break;
    }
}
