#include "program/RunTimeMake.h"

#include <string>
#include <vector>

#include "compiler/CompilerInfo.h"
#include "compiler/Fct.h"
#include "device/MemoryFunctions.h"
#include "program/QelApp.h"
#include "io/PathAccess.h"
#include "values/MakeInfo.h"
#include "values/MemoryBudget.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"
#include "values/SymbolNode.h"

namespace {

// The running program with that system level; the executing one when it
// runs under no OS or no program is active.
QelApp* ProgramAtLevel(QelApp& executing, int16_t level)
{
    QelApp* program = executing.OS() ? executing.OS()->GetThisSys(level) : nullptr;
    return program ? program : &executing;
}

// The names of the symbols a compiled text uses, one a line.
void WriteUsedSymbols(const XrefInfo& used, IOPath* path)
{
    std::vector<SymbolNode*> symbols;
    used.GetAll(symbols);
    for (const SymbolNode* symbol : symbols)
        output(path, "%s\n", symbol->name.c_str());
}

}  // namespace

void exec_make(QelApp& app, ExecCode code)
{
    Stack& stack = app.OperandStack();
    QelApp* target = &app;
    if (code == ecMAKE4)
        target = ProgramAtLevel(app, stack.PopShortInt());
    const uint16_t count = static_cast<uint16_t>(stack.PopShortInt());
    const int16_t type = stack.PopShortInt();

    QelType arrayType;
    if (type >= qtChar && type <= qtPtr)
        arrayType = ArrCode(static_cast<QelType>(type));
    else if (type >= qtCharArray && type <= qtPtrArray)
        arrayType = static_cast<QelType>(type);
    else
        QELfatal_error(qeIllegalObject);

    // An array the memory budget cannot hold is not made: MAKE fails, as
    // a program that tests its result can see.
    QelPtr array;
    try {
        const MemoryBudget::Refusal refusal;
        array = QelPtr(arrayType, nullptr).Make(MakeInfo(static_cast<uint32_t>(count)));
    } catch (const MemoryBudget::Refused&) {
        array = QelPtr();
    }
    if (!array.ptr) {
        stack.Push(1L);
        return;
    }
    target->AddItem(array);
    stack.Push(array);
    stack.Push(0L);
}

void user_free(QelApp& app)
{
    Stack& stack = app.OperandStack();
    const QelPtr value = stack.PopAndResolve();
    if (value.type < qtCharArray || value.type > qtFct)
        QELfatal_error(qeIllegalObject);
    // A function with an open call, the one that executes this FREE or one
    // further up a call stack (this program's or a program's it was started
    // from), must not be destroyed under its calls. The calls the decoded
    // loop entered itself are recorded before a keyword runs (RecordCalls),
    // so that every open call has its local set open.
    if (value.type == qtFct && value.ptr) {
        const auto* fct = static_cast<const Fct*>(value.ptr);
        if (fct == app.CurrentFct() || fct->ActiveCalls() > 0) {
            QELruntime_error(qeIllegalDeallocation, rtNotFatal);
            return;
        }
    }
    if (!app.RemoveItem(value, true))
        QELruntime_error(qeIllegalDeallocation, rtNotFatal);
}

void ExecSetID(QelApp& app)
{
    Stack& stack = app.OperandStack();
    const QelPtr value = stack.PopAndResolve();
    QelApp* receiver = ProgramAtLevel(app, stack.PopShortInt());
    if (app.RemoveItem(value, false))
        receiver->AddItem(value);
}

void ExecMem(Stack& stack)
{
    stack.Push(memavail(0));
    stack.Push(memavail(1));
}

void run_time_compile(QelApp& app)
{
    Stack& stack = app.OperandStack();
    IOPath* errors = nullptr;
    IOPath* xrefPath = nullptr;
    int16_t mode = 0;
    QelApp* target = &app;
    if (stack.Numeric()) {
        mode = stack.PopShortInt();
        errors = stack.PopPathOptional(nullptr);
        if (mode == 2)
            xrefPath = stack.PopPathOptional(nullptr);
        if (stack.Numeric())
            target = ProgramAtLevel(app, stack.PopShortInt());
    }
    const std::string text = stack.PopStringFatal();

    XrefInfo used;
    auto* fct = new Fct("<RunTimeCompile>");
    const QelPtr handle = fct->Handle();
    // A text whose values the memory budget cannot hold fails to compile.
    bool compiled = false;
    try {
        const MemoryBudget::Refusal refusal;
        compiled = CompileFct(target, nullptr, fct, text.c_str(), "recompile", errors, mode == 2 ? &used : nullptr) == 0;
    } catch (const MemoryBudget::Refused&) {
        compiled = false;
    }
    if (!compiled) {
        handle.Suicide();
        stack.Push(1L);
        return;
    }
    target->AddItem(handle);
    fct->Reset();
    stack.Push(handle);
    stack.Push(0L);
    if (mode == 2 && xrefPath)
        WriteUsedSymbols(used, xrefPath);
}
