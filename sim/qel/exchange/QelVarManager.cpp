/*
 * Carries out the remote-variable keywords by taking their arguments from the program's operand
 * stack, topmost first. A registry made by RMTNEW travels as a handle on that stack, and the other
 * keywords get it back through _PopRVFatal before doing their work.
 */
#include "exchange/QelVarManager.h"

#include <string>

#include "exchange/RemoteManager.h"
#include "exchange/RmtVarRegistry.h"
#include "program/ExecFrame.h"
#include "osapi/OSServices.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

RmtVarRegistry* QelVarManager::_PopRVFatal()
{
    Stack& stack = app_.OperandStack();
    // The type is checked before popping, so a wrong item is still on the stack when the error is
    // raised. Callers use the result without a null check and rely on the fatal errors not
    // returning.
    if (stack.NextNonPtrItem(false).type != qtRmtVarList)
        QELfatal_error(qeRmtVarRegRequired);
    RmtVarRegistry* registry = RmtVarRegistry::FromHandle(QelPtr(qtRmtVarList, stack.PopIF(qtRmtVarList)));
    if (!registry)
        QELfatal_error("Corrupt RmtVarReg");
    return registry;
}

void QelVarManager::RMTNEW()
{
    Stack& stack = app_.OperandStack();
    const std::string name = stack.PopStringFatal();
    const int16_t sys = stack.PopShortInt();
    // Without an OS or a program at that level, the calling program becomes the owner.
    QelApp* owner = app_.OS() ? app_.OS()->GetThisSys(sys) : nullptr;
    auto* registry = new RmtVarRegistry(owner ? owner : &app_, name);
    stack.Push(QelPtr(qtRmtVarList, static_cast<OwnedObject*>(registry)));
}

void QelVarManager::RMTCLEAR()
{
    _PopRVFatal()->Clear();
}

void QelVarManager::RMTADD()
{
    RmtVarRegistry* registry = _PopRVFatal();
    Stack& stack = app_.OperandStack();
    QelPtr variable;
    if (!stack.PopAddress(variable))
        return;
    const long id = stack.PopLongInt();
    const std::string name = stack.PopStringFatal();
    const std::string format = stack.PopStringFatal();
    registry->Add(variable, static_cast<int32_t>(id), name, format);
}

void QelVarManager::RMTSIGNAL()
{
    RmtVarRegistry* registry = _PopRVFatal();
    // The level is popped even without an OS, so the stack effect stays the same.
    const long level = app_.OperandStack().PopLongInt();
    if (app_.OS())
        app_.OS()->GetRemoteMgr().Signal(registry, static_cast<int>(level));
}

void QelVarManager::RMTFREE()
{
    delete _PopRVFatal();
}
