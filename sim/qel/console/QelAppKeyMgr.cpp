/*
 * Implements the key keywords, which move arguments and results between the program's operand
 * stack and the keyboard functions, and the key service that runs while the program idles. Service
 * offers a waiting key first to the active soft-key bar, then to the keyboard hook, and drops it
 * if a bar is active but neither wanted it. Keys are peeked until someone takes them, so a step
 * that declines leaves the key for the next one. OnePassService is separate and works only while
 * the flag set by GETKEYDEF is on.
 */
#include "console/QelAppKeyMgr.h"

#include "console/KeyCodes.h"
#include "console/KeyInput.h"
#include "console/SoftKeys.h"
#include "device/KeyboardFunctions.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"

void QelAppKeyMgr::ONKBD()
{
    const KeptFct hook(program_->OperandStack().PopHandleIF(qtFct));
    if (!hook.IsSet())
        QELfatal_error(qeFctRequired);
    program_->HookSettings().OnKbdFct(hook);
}

void QelAppKeyMgr::OFFKBD()
{
    program_->HookSettings().OnKbdFct(KeptFct());
}

void QelAppKeyMgr::GLOBALKEYS()
{
    program_->HookSettings().GlobalKeys(program_->OperandStack().PopShortInt() != 0);
}

void QelAppKeyMgr::GETKEY()
{
    program_->OperandStack().Push(static_cast<long>(GetKey(0, false)));
}

void QelAppKeyMgr::GETKEY2()
{
    Stack& stack = program_->OperandStack();
    // The flag lies on top of the time, so it must be popped first.
    const bool stopOnEvent = stack.PopShortInt() != 0;
    const long ms = stack.PopLongInt();
    stack.Push(static_cast<long>(GetKey(ms, stopOnEvent)));
}

void QelAppKeyMgr::GETKEYDEF()
{
    keyDefFlag_ = program_->OperandStack().PopShortInt() != 0;
}

void QelAppKeyMgr::UNGETKEY()
{
    Stack& stack = program_->OperandStack();
    const int16_t key = stack.PopShortInt();
    stack.Push(static_cast<long>(kbd_putback(key)));
}

void QelAppKeyMgr::NEXTKEY()
{
    program_->OperandStack().Push(static_cast<long>(peek_key()));
}

void QelAppKeyMgr::SOFTWIDE()
{
    program_->OperandStack().Push(5L);
}

short QelAppKeyMgr::exec_softkey(short* result)
{
    *result = 0;
    SoftKeys* bar = SoftKeys::From(program_->HookSettings().ActiveSoftKeys());
    if (!bar || !IsNonasciiKey(peek_key()))
        return 1;
    return BarTakesKey(bar, result);
}

short QelAppKeyMgr::BarTakesKey(SoftKeys* bar, short* result)
{
    // The key is only peeked here; the branches that return 0 first read it through GetKeySK,
    // while returning 1 leaves it queued for the keyboard hook.
    short key = peek_key();
    const bool functionKey = GetKeyCode(key) >= KeyNumber::F1;
    bar->AdjustIfSoft(key);
    if (const short n = IsSoftkey(key)) {
        // The key is read before its function is launched, so the function does not find the same
        // key still waiting. A number beyond the bar's keys, or a key without a function, is still
        // used up and leaves the result 0.
        GetKeySK(bar, 0);
        if (n <= bar->NumKeys())
            if (const KeptFct& fct = bar->KeyFunction(n); fct.IsSet())
                *result = program_->Launch(fct.ToCall());   // one freed since ends the program
        return 0;
    }
    if (functionKey) {
        GetKeySK(bar, 0);   // a level past the last soft key with a code: nothing runs
        return 0;
    }
    if (GetKeyCode(key) == KeyNumber::Labels && !IsCtrled(key)) {
        GetKeySK(bar, 0);
        return 0;
    }
    return 1;
}


short QelAppKeyMgr::Service()
{
    if (!KbdReady())
        return 0;
    short result = 0;
    // Zero means the bar took the key, so the hook must not run as well, even when the result is
    // 0.
    if (exec_softkey(&result) == 0)
        return result;
    const OnSet& hooks = program_->HookSettings();
    if (hooks.OnKbdHook().IsSet()) {
        // A hook freed since it was set ends the program.
        Fct* hook = hooks.OnKbdHook().Live();
        if (!hook)
            QELfatal_error("Corrupt function", "See call stack");
        return static_cast<short>(program_->Launch(hook));   // the hook reads the key itself
    }
    if (hooks.ActiveSoftKeys())
        GetKey(0, false);   // a key no one takes is dropped while a bar is active
    return 0;
}

bool QelAppKeyMgr::OnePassService()
{
    if (!keyDefFlag_)
        return false;
    QelTimeManager& time = program_->TimeManager();
    const TimeServices& services = time.Services();
    if (services.a2dService)
        services.a2dService();
    // Readiness is tested between the services so that a waiting key is not held up by the hooks
    // still to come.
    if (KbdReady())
        return true;
    time.ServiceClick();
    if (KbdReady())
        return true;
    time.ServiceTimers();
    if (KbdReady())
        return true;
    time.ServiceAlarmClock();
    return false;
}
