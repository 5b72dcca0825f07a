/*
 * Unpacks the operands of the editor keywords, runs each editor as a local object and hands back
 * its outcome as a pushed number or a rewritten operand. Operands come off top first, so the order
 * of the pops is the calling convention and cannot be rearranged. A char array is reached through
 * a CArrayPath in the keyword's own frame, which lets the editors work on an IOPath in either
 * case.
 */
#include "editor/StdEditorKeywords.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/SoftKeys.h"
#include "console/ValuePrompts.h"
#include "editor/FileViewing.h"
#include "editor/PathViewer.h"
#include "editor/StdEditor.h"
#include "editor/StdLineEditor.h"
#include "program/QelApp.h"
#include "io/CArrayPath.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "values/OwnedObject.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// The returned path can refer to work, so the caller must keep work alive for as long as it uses
// the path.
IOPath* PopTextFatal(Stack& stack, CArrayPath& work)
{
    IOPath* text = stack.PopPathOrChar(work);
    if (!text)
        QELfatal_error(qePathOrCharArrayRequired);
    return text;
}

IOPath* DisplayPath(const QelApp& program)
{
    return program.OS() ? program.OS()->GetDisplayPath() : nullptr;
}

// The bar STDMENU is asked to take: a soft-key value or a real-time graph
// (its bar) on top of the stack, else the program's active bar; null leaves
// the menu its own keys.
SoftKeys* TakeSoftKeys(QelApp& program, GraphBarOf graphBar)
{
    Stack& stack = program.OperandStack();
    if (void* value = stack.PopIF(qtSoftKeys)) {
        // The address is checked before the casts, since dynamic_cast on a deleted object is
        // undefined. A dead bar gives null and the active bar is not tried in its place.
        if (OwnedObject::IsAlive(value))
            return dynamic_cast<TSoftKeys*>(static_cast<OwnedObject*>(value));
        return nullptr;
    }
    if (void* graph = stack.PopIF(qtRTGMgr))
        return graphBar ? graphBar(QelPtr(qtRTGMgr, graph)) : nullptr;
    return SoftKeys::From(program.HookSettings().ActiveSoftKeys());
}

}  // namespace

void STDLINE(Stack& stack)
{
    CArrayPath work;
    IOPath* text = PopTextFatal(stack, work);
    StdLineEditor editor;
    stack.Push(editor.Execute(text, true) ? 1L : 0L);
}

void STDLINE2(Stack& stack)
{
    const int16_t options = stack.PopShortInt();
    // A number has no storage of its own (its handle would address the
    // stack slot popped here): its value is edited in a copy.
    int64_t integer = 0;
    // Both copies are declared at function level because value points at one of them until the
    // dialog has run.
    double real = 0;
    QelPtr value;
    if (stack.Numeric()) {
        const bool isReal = stack.NextItem() == qtStkDouble;
        if (isReal)
            real = stack.DoubleValue();
        else
            integer = stack.LongValue();
        stack.Drop(1);
        value = isReal ? QelPtr(qtDouble, &real) : QelPtr(qtLong, &integer);
    } else {
        value = stack.PopAndResolve();
    }
    PtrDialog dialog;
    dialog.value = value;
    dialog.title = stack.PopStringFatal();
    // A number here means that the format was left out, so it stays on the stack to be read as the
    // rows.
    if (options > 0 && !stack.Numeric())
        dialog.format = stack.PopStringFatal();
    if (options > 1) {
        dialog.rows = stack.PopShortInt();
        dialog.width = stack.PopShortInt();
    }
    stack.Push(long(dialog.Execute()));
}

void STDEDIT(QelApp& program)
{
    Stack& stack = program.OperandStack();
    CArrayPath work;
    IOPath* text = PopTextFatal(stack, work);
    CArrayPath nameWork;
    IOPath* name = stack.PopPathOrChar(nameWork);
    StdEditor editor(program.OS());
    if (name) {
        PathSetEmpty(name, 0, srStart, true);
        editor.fileName = GetString(name);
    }
    // The presence of a name decides whether the exit menu is used; without one, Escape ends the
    // edit directly.
    editor.Execute(text, name != nullptr);
    if (name) {
        PathReset(name);
        output_string(name, editor.fileName.c_str());
    }
}

void STDMENU(QelApp& program, GraphBarOf graphBar)
{
    Stack& stack = program.OperandStack();
    CArrayPath work;
    IOPath* text = PopTextFatal(stack, work);
    std::vector<int16_t> codes;
    stack.PopKeyCodes(codes, false);
    stack.PopKeyCodes(codes, false);
    const int16_t flags = stack.PopShortInt();
    std::string title;
    if (flags & (8 | 16))
        title = stack.PopStringFatal();

    StdMenu menu(program.OS());
    menu.menuMode = (flags & 1) != 0;
    menu.selectWholeLine = (flags & 2) != 0;
    // Bits 3 to 6 hold the banner type, and the two lowest of them also call for a title. Flags 13
    // (8 + 4 + 1) mean menu mode, soft keys taken from the stack, a title and banner type 1.
    menu.bannerType = BannerType((flags >> 3) & 0xF);
    if (flags & 4)
        menu.softKeyBar = TakeSoftKeys(program, graphBar);
    // The exit keys run up to the first 0.
    std::vector<short> exitKeys(codes.begin(), std::find(codes.begin(), codes.end(), int16_t(0)));
    exitKeys.push_back(0);
    // Codes 65, 66, 0, 67 give the list 65, 66, 0. An empty list holds only its terminator, and
    // the menu then keeps its own exit keys. The vector must outlive Execute and stay unchanged,
    // since the menu holds only a pointer to its data.
    if (exitKeys.size() > 1)
        menu.exitKeys = exitKeys.data();
    stack.Push(long(menu.Execute(text, title.c_str())));
}

void SETTARGET(Stack& stack)
{
    const std::string target = stack.PopStringFatal();
    BaseEditor::set_target(target.c_str());
}

void GETTARGET(QelApp& program)
{
    // The display path is the destination when no array or path is on the stack; it is null for a
    // program without an OS.
    program.OperandStack().StringToPathOrChar(DisplayPath(program), BaseEditor::get_target());
}

void ExecFEDIT(QelApp& program)
{
    StdFileEdit(program.OS(), program.OperandStack().PopStringFatal(), 0);
}

void ExecFVIEW(QelApp& program)
{
    DoStdFileView(program.OS(), program.OperandStack().PopStringFatal(), 0);
}
