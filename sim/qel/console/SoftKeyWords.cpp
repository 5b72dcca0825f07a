// The soft-key bar words of a program's key manager, and the optional bar
// argument and key-number check they share with the editor keywords.
#include <string>

#include "compiler/Fct.h"
#include "console/QelAppKeyMgr.h"
#include "console/SoftKeys.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"
#include "values/ValueKinds.h"

// Looks at the top item and pops it only when it is a bar, so null means that no bar was given and
// the stack is unchanged.
SoftKeys* PopIfSoft(Stack& stack)
{
    const QelPtr top = stack.NextNonPtrItem(false);
    if (const ValueKind& kind = ValueKindOf(top.type); kind.softKeys) {
        // A real-time graph is its own bar.
        SoftKeys* bar = kind.softKeys(top);
        if (!bar)
            QELfatal_error(qeRTGRequired);
        stack.PopAndResolve();
        return bar;
    }
    if (top.type != qtSoftKeys)
        return nullptr;
    stack.PopAndResolve();
    QelSoftKeys* bar = QelSoftKeys::FromHandle(top);
    if (!bar)
        QELfatal_error("Corrupt QelSoftKeys");
    return bar;
}

// Gives back a usable key number counted from 1, or 0 after a non-fatal error: for a 10-key bar 0
// and 11 are refused. Callers have to test for 0 before touching the bar, which may then be null.
short KeyPrep(short n, SoftKeys* bar)
{
    if (!bar) {
        QELruntime_error(qeSoftkeysNotInitialized, rtNotFatal);
        return 0;
    }
    if (n < 1 || n > bar->NumKeys()) {
        QELruntime_error(qeInvalidSoftkey, rtNotFatal);
        return 0;
    }
    return n;
}

SoftKeys* QelAppKeyMgr::ActiveBar() const
{
    return SoftKeys::From(program_->HookSettings().ActiveSoftKeys());
}

SoftKeys* QelAppKeyMgr::GivenOrActiveBar()
{
    SoftKeys* given = PopIfSoft(program_->OperandStack());
    return given ? given : ActiveBar();
}


void QelAppKeyMgr::ONSOFT()
{
    Stack& stack = program_->OperandStack();
    SoftKeys* bar = GivenOrActiveBar();
    // A refused key is acted on only after the function and label are popped, so the stack is
    // balanced either way.
    const short n = KeyPrep(stack.PopShortInt(), bar);
    const KeptFct fct(stack.PopHandleIF(qtFct));
    const std::string label = stack.PopStringFatal();
    if (!n)
        return;
    if (!fct.IsSet())
        QELfatal_error(qeFctRequired);
    // In this order, because SetLabel drops the function the key had; the other way round the new
    // function would be lost.
    bar->SetLabel(n, label.c_str(), nullptr);
    bar->SetKeyFunction(n, fct);
}

void QelAppKeyMgr::OFFSOFT()
{
    Stack& stack = program_->OperandStack();
    SoftKeys* bar = GivenOrActiveBar();
    if (const short n = KeyPrep(stack.PopShortInt(), bar))
        bar->SetLabel(n, "", nullptr);
}

void QelAppKeyMgr::MAKESOFT(bool activate)
{
    Stack& stack = program_->OperandStack();
    const int16_t keys = stack.PopShortInt();
    const int16_t flags = stack.PopShortInt();
    const int16_t rows = stack.PopShortInt();
    const auto labelAttr = static_cast<DispEnhance>(stack.PopShortInt());
    const auto separator = static_cast<char>(stack.PopShortInt());
    const auto separatorAttr = static_cast<DispEnhance>(stack.PopShortInt());
    // Only the form that returns a handle has an owner number on the stack; reading one for the
    // other form would take an item that is not its own.
    const int16_t id = activate ? 0 : stack.PopShortInt();

    QelApp* owner = program_->OS() ? program_->OS()->GetThisSys(id) : nullptr;
    if (!owner)
        owner = program_;
    // Flag 1 chooses hiding after a key over painting by itself, flag 2 turns the level indicator
    // on: 3 gives a hiding bar with indicator, 0 a self-painting one without.
    const bool hideAfterKeys = (flags & 1) != 0;
    // The owner deletes the bar when it ends, unless FREESOFT did first.
    auto* bar = new QelSoftKeys(owner, keys, rows, !hideAfterKeys, hideAfterKeys, (flags & 2) != 0, labelAttr,
                                separator, separatorAttr);
    if (activate)
        program_->HookSettings().ActiveSoftKeys(bar);
    else
        stack.Push(bar->Handle());
}

void QelAppKeyMgr::FREESOFT()
{
    Stack& stack = program_->OperandStack();
    SoftKeys* bar = nullptr;
    QelSoftKeys* owned = nullptr;
    if (const QelPtr top = stack.NextNonPtrItem(false); top.type == qtSoftKeys) {
        bar = owned = static_cast<QelSoftKeys*>(PopIfSoft(stack));
    } else {
        bar = ActiveBar();
        // Null when the active bar is no QelSoftKeys: it is then blanked and made inactive but not
        // deleted.
        owned = dynamic_cast<QelSoftKeys*>(bar);
    }
    if (!bar)
        return;
    // Blanked while the bar still exists, since it holds the background to put back.
    if (bar->Visible())
        bar->Blank();
    if (bar == ActiveBar())
        program_->HookSettings().ActiveSoftKeys(nullptr);
    delete owned;   // a bar that belongs to something else stays with it
}

void QelAppKeyMgr::HIDESOFT()
{
    if (SoftKeys* bar = GivenOrActiveBar())
        bar->Blank();
}

void QelAppKeyMgr::SHOWSOFT()
{
    if (SoftKeys* given = PopIfSoft(program_->OperandStack()))
        program_->HookSettings().ActiveSoftKeys(given);
    if (SoftKeys* active = ActiveBar())
        active->Paint();
}

void QelAppKeyMgr::USESOFT()
{
    SoftKeys* given = PopIfSoft(program_->OperandStack());
    // The old bar is blanked before the new one is painted, or its saved background would cover
    // the new labels. With no bar given, the program is left without an active one.
    if (SoftKeys* old = ActiveBar(); old && old->AutoBlank())
        old->Blank();
    program_->HookSettings().ActiveSoftKeys(given);
    if (given && given->AutoPaint())
        given->Paint();
}

void QelAppKeyMgr::SOFTSETM()
{
    Stack& stack = program_->OperandStack();
    SoftKeys* given = PopIfSoft(stack);
    // Popped before the test for a bar, so the level does not stay behind on the stack.
    const int16_t level = stack.PopShortInt();
    SoftKeys* bar = given ? given : ActiveBar();
    if (!bar)
        return;
    bar->LabelLevel(level);
    if (bar->Visible())
        bar->Paint();
}

void QelAppKeyMgr::SOFTGETM()
{
    SoftKeys* bar = GivenOrActiveBar();
    program_->OperandStack().Push(bar ? static_cast<long>(bar->LabelLevel()) : -1L);
}

void QelAppKeyMgr::SOFTISACTIVE()
{
    SoftKeys* bar = GivenOrActiveBar();
    // 0 stands for no bar or one that is not active, 1 for the active bar while hidden, 2 while it
    // is visible.
    long state = 0;
    if (bar && bar == ActiveBar())
        state = bar->Visible() ? 2 : 1;
    program_->OperandStack().Push(state);
}
