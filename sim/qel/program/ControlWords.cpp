// The internal instructions and the control words. Jump offsets are 2-byte
// signed operands counted from the byte after the offset itself.
#include "compiler/Fct.h"
#include "program/ExecFrame.h"
#include "program/InstructionHandlers.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"

namespace instructions {

namespace {

// Reads an offset and jumps by it.
inline void Jump(Fct* fct)
{
    const short offset = fct->PopInt();
    fct->Skip(offset);
}

// Steps over an offset that is not taken.
inline void StepOver(Fct* fct)
{
    fct->Skip(static_cast<short>(sizeof(short)));
}

// A loop slot read from the code; outside 0 to 20 the code is corrupt and
// the program ends.
inline int LoopSlot(QelApp& app, Fct* fct)
{
    const short slot = fct->PopInt();
    if (slot < 0 || slot >= ExecFrame::kLoopSlots)
        app.Terminate("Corrupted fct - loop index");
    return slot;
}

// The idle words let hook functions run, which may call this very function:
// its read position is kept across the wait and it is made current again.
template <void (QelTimeManager::*Wait)()>
void Idle(QelApp& app, ExecFrame& frame)
{
    const unsigned short marker = frame.fct->GetMarker();
    (app.TimeManager().*Wait)();
    app.SetCurrentFct(frame.fct);
    frame.fct->SetMarker(marker);
}

}  // namespace

void NOOP(QelApp&, ExecFrame&, ExecCode)
{
}

void INLINEFETCH(QelApp& app, ExecFrame& frame, ExecCode)
{
    app.FetchInline(frame.fct);
}

void STK_FETCH(QelApp& app, ExecFrame& frame, ExecCode)
{
    app.FetchStack(frame.fct->PopQelPtr());
}

void RELFETCH(QelApp& app, ExecFrame& frame, ExecCode)
{
    app.FetchStack(frame.fct->GetNextLocal());
}

void JUMP_EXEC(QelApp& app, ExecFrame& frame, ExecCode)
{
    const QelPtr target = frame.fct->PopQelPtr();
    if (target.type != qtFct)
        QELfatal_error(qeFctRequired);
    // A function the code names whose module or program has gone.
    if (!IsLiveHandle(target))
        QELfatal_error("Corrupt function", "See call stack");
    if (app.JumpFct(static_cast<Fct*>(target.ptr)) == 1) {
        // HALT passes up through every call.
        frame.result = 1;
        frame.done = true;
    }
}

void SKIP_CODE(QelApp&, ExecFrame& frame, ExecCode)
{
    Jump(frame.fct);
}

void ADR(QelApp& app, ExecFrame& frame, ExecCode)
{
    app.OperandStack().Push(frame.fct->PopQelPtr());
}

void RELADDR(QelApp& app, ExecFrame& frame, ExecCode)
{
    app.OperandStack().Push(app.Locals().Escaping(frame.fct->GetNextLocal()));
}

void RELREF(QelApp& app, ExecFrame& frame, ExecCode)
{
    QelPtr address;
    if (!app.OperandStack().PopAddress(address) || !frame.fct->RefAssign(address))
        QELfatal_error("Illegal reference assignment");
}

void RELSTRUCTADDR(QelApp& app, ExecFrame& frame, ExecCode)
{
    app.OperandStack().Push(frame.fct->GetNextStructAddress());
}

void IF(QelApp& app, ExecFrame& frame, ExecCode)
{
    if (app.OperandStack().IF())
        StepOver(frame.fct);
    else
        Jump(frame.fct);
}

void ELSE(QelApp&, ExecFrame& frame, ExecCode)
{
    Jump(frame.fct);
}

void NLOOP(QelApp& app, ExecFrame& frame, ExecCode)
{
    const int slot = LoopSlot(app, frame.fct);
    const long count = app.OperandStack().PopLongInt();
    frame.Counter(static_cast<std::size_t>(slot)) = count;
    if (count > 0)
        StepOver(frame.fct);   // into the body
    else
        Jump(frame.fct);       // past the loop
}

void ENDLOOP(QelApp& app, ExecFrame& frame, ExecCode)
{
    const int slot = LoopSlot(app, frame.fct);
    // Only damaged code reaches here with a counter at the bottom of its
    // range (a loop never entered): it wraps instead of overflowing.
    long& counter = frame.Counter(static_cast<std::size_t>(slot));
    counter = static_cast<long>(static_cast<unsigned long>(counter) - 1);
    if (counter != 0)
        Jump(frame.fct);       // back to the body
    else
        StepOver(frame.fct);
}

void BREAK(QelApp&, ExecFrame& frame, ExecCode)
{
    // To the loop's exit slot, then on by the exit offset found there.
    Jump(frame.fct);
    Jump(frame.fct);
}

void BREAKIF(QelApp& app, ExecFrame& frame, ExecCode code)
{
    if (app.OperandStack().PopLongInt() == 0)
        StepOver(frame.fct);
    else
        BREAK(app, frame, code);
}

void RETURN(QelApp&, ExecFrame& frame, ExecCode)
{
    frame.done = true;
}

void IDLE(QelApp& app, ExecFrame& frame, ExecCode)
{
    Idle<&QelTimeManager::IDLE>(app, frame);
}

void TIDLE(QelApp& app, ExecFrame& frame, ExecCode)
{
    Idle<&QelTimeManager::TIDLE>(app, frame);
}

void HALT(QelApp&, ExecFrame& frame, ExecCode)
{
    frame.result = 1;
    frame.done = true;
}

void BadCode(QelApp&, ExecFrame&, ExecCode code)
{
    QelApp::ReportBadCode(code);
}

}  // namespace instructions
