/*
 * Pops the operands of the ED keywords from the program's operand stack and passes them to the
 * editor object they address. EDOPEN creates the editor and pushes its handle with a status on
 * top; the other keywords take the handle off first and then any operands beneath it. Each of them
 * consumes the handle, so a program that goes on using the editor has to keep a copy.
 */
#include "editor/QelEditManager.h"

#include <string>

#include "console/DialogArguments.h"
#include "editor/QelCustomEditor.h"
#include "program/ExecFrame.h"
#include "program/QelApp.h"
#include "io/PathAccess.h"
#include "values/QelCharArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

QelEditManager::QelEditManager(QelApp& program) : program_(program) {}

QelCustomEditor* QelEditManager::_PopEditFatal()
{
    QelCustomEditor* editor = _PopEditorFatal();
    // An editor whose text has gone can only be closed.
    if (!editor->TextAlive())
        QELfatal_error("Corrupt QelCustomEditor");
    return editor;
}

QelCustomEditor* QelEditManager::_PopEditorFatal()
{
    Stack& stack = program_.OperandStack();
    if (stack.NextNonPtrItem(false).type != qtEditInfo)
        QELfatal_error(qeEdInfoRequired);
    QelCustomEditor* editor = QelCustomEditor::FromHandle(QelPtr(qtEditInfo, stack.PopIF(qtEditInfo)));
    if (!editor)
        QELfatal_error("Corrupt QelCustomEditor");
    return editor;
}

void QelEditManager::EDOPEN()
{
    Stack& stack = program_.OperandStack();
    QelApp* owner = nullptr;
    int keys = 0;
    int rows = 0;
    // A number on top selects the long form, pushed as sys, count, rows: 1, 20, 2 gives sys 1,
    // keys 20 and rows 2. A system that cannot be resolved falls back to this program, so owner
    // stays null only when the numbers are left out.
    if (stack.Numeric()) {
        rows = stack.PopShortInt();
        keys = stack.PopShortInt();
        const int16_t sys = stack.PopShortInt();
        owner = program_.OS() ? program_.OS()->GetThisSys(sys) : nullptr;
        if (!owner)
            owner = &program_;
    }
    QelCustomEditor* editor = nullptr;
    if (void* array = stack.PopIF(qtCharArray)) {
        auto* text = static_cast<QelCharArray*>(static_cast<ComplexObject*>(array));
        const VariableHold hold = VariableHold::Find(program_, QelPtr(qtCharArray, array));
        editor = new QelCustomEditor(program_.OS(), owner, text, hold, keys, rows);
    } else {
        IOPath* text = stack.PopPathOptional(nullptr);
        if (!text || !IsTextPath(text)) {
            stack.Push(1L);
            return;
        }
        const VariableHold hold = VariableHold::Find(program_, QelPtr(qtIOPath, text));
        editor = new QelCustomEditor(program_.OS(), owner, text, hold, keys, rows);
    }
    if (!owner && program_.OS())
        program_.OS()->Service<OwnerlessEditors>().Add(editor);
    // The handle carries the OwnedObject address, which may differ from the editor's own address
    // if the class has several bases.
    stack.Push(QelPtr(qtEditInfo, static_cast<OwnedObject*>(editor)));
    stack.Push(0L);
}

void QelEditManager::EDCLOSE()
{
    delete _PopEditorFatal();
}

void QelEditManager::EDCTL()
{
    _PopEditFatal()->EdCtl(&program_);
}

void QelEditManager::EDSTAT()
{
    _PopEditFatal()->EdStat(&program_);
}

void QelEditManager::EDWRITE()
{
    _PopEditFatal()->EdWrite(&program_);
}

void QelEditManager::EDKEY()
{
    _PopEditFatal()->EdKey(&program_);
}

void QelEditManager::EDWINDOW()
{
    QelCustomEditor* editor = _PopEditFatal();
    Stack& stack = program_.OperandStack();
    WindInfo window;
    // The frame lies above the rectangle on the stack, so these two pops must keep their order.
    PopDialogFrame(stack, window.frame);
    PopDialogWindow(stack, &window.rect);
    editor->Window(window);
}

void QelEditManager::EDDEFKEY()
{
    QelCustomEditor* editor = _PopEditFatal();
    Stack& stack = program_.OperandStack();
    // Values are 16 bits wide: 65280 keeps its high byte and ends a run.
    if (stack.Numeric()) {
        const int16_t key = stack.PopShortInt();
        const int16_t value = stack.PopShortInt();
        // The step through uint16_t stops sign extension: 65280 is popped as -256 and becomes
        // 65280 again here.
        editor->AddKey(key, EditOpCode(uint16_t(value)));
        return;
    }
    const std::string label = stack.PopStringFatal();
    const int16_t hotKey = stack.PopShortInt();
    const int16_t number = stack.PopShortInt();
    const int16_t value = stack.PopShortInt();
    // The soft-key number is popped after the label and the hot key, although AddSoftKey takes it
    // first.
    editor->AddSoftKey(number, label.c_str(), EditOpCode(uint16_t(value)), hotKey);
}

void QelEditManager::EDEXECUTE()
{
    QelCustomEditor* editor = _PopEditFatal();
    const short result = editor->Execute();
    program_.OperandStack().Push(long(result));
}
