/*
 * Implements an editor that a program runs interactively or drives by keywords through its operand
 * stack. Execute paints the window and feeds each key to Process, which performs the key's bound
 * command or edits with it; the binding left in lastBinding_ decides whether the loop ends and
 * what it returns. EdKey, EdWrite and EdCtl fetch codes with GetCodes and use them as keys,
 * characters or commands. The remaining code deals with lifetimes: the text may go while the
 * editor lives, and a path given to a program may be named after the editor is deleted.
 */
#include "editor/QelCustomEditor.h"

#include <algorithm>
#include <string>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "program/QelApp.h"
#include "io/CArrayPath.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

QelCustomEditor::QelCustomEditor(OSServices* os, QelApp* owner, QelCharArray* text,
                                 const VariableHold& textHold, int softKeyCount, int softKeyRows)
    : PathEditor(os), HasTSoftKeys(short(softKeyCount), short(softKeyRows)), OwnedObject(owner),
      text_(qtCharArray, static_cast<ComplexObject*>(text)), textHold_(textHold),
      arrayPath_(std::make_unique<CArrayPath>(text))
{
    // The path has to be in place before Show draws from it.
    Prep(arrayPath_.get());
    Show();
}

QelCustomEditor::QelCustomEditor(OSServices* os, QelApp* owner, IOPath* text, const VariableHold& textHold,
                                 int softKeyCount, int softKeyRows)
    : PathEditor(os), HasTSoftKeys(short(softKeyCount), short(softKeyRows)), OwnedObject(owner),
      text_(qtIOPath, text), textHold_(textHold)
{
    // arrayPath_ stays empty in this form, so the destructor never closes the caller's path.
    Prep(text);
    Show();
}

QelCustomEditor::~QelCustomEditor()
{
    // Only an editor without an owner can be in the list; when there is no such service, nothing
    // has to be removed.
    if (!Owner() && os_)
        if (OwnerlessEditors* open = os_->FindService<OwnerlessEditors>())
            open->Remove(this);
    if (arrayPath_) {
        arrayPath_->Close();
        // A program may still hold the path EDSTAT 4 gave: it stays, closed.
        if (pathHandedOut_ && os_)
            os_->Service<ClosedEditorPaths>().Keep(std::move(arrayPath_));
    }
}

QelCustomEditor* QelCustomEditor::FromHandle(const QelPtr& handle)
{
    // The registry is asked before the pointer is used, as an old handle may address freed
    // storage. The pointer must be taken as an OwnedObject first, because with several base
    // classes that part can lie at another address than the editor itself.
    if (handle.type != qtEditInfo || !OwnedObject::IsAlive(handle.ptr))
        return nullptr;
    return dynamic_cast<QelCustomEditor*>(static_cast<OwnedObject*>(handle.ptr));
}

IOPath* QelCustomEditor::TextPath()
{
    if (arrayPath_)
        pathHandedOut_ = true;
    return path;
}

// ---- keys ----------------------------------------------------------------------------

void QelCustomEditor::Process(short key)
{
    // Cleared for each key, so that an unbound key does not repeat the exit of the key before it.
    lastBinding_ = 0;
    EditOpCode bound = eoNone;
    if (BoundOp(key, &bound)) {
        // A binding of 0x0112 performs command 0x12 and, through its high byte, makes Execute end
        // and return 18.
        ProgEditOp(EditOpCode(bound & 0xFF));
        lastBinding_ = bound;
    } else if (!edit_keys(key)) {
        // A key that is no cursor key either is dropped; unlike in PathEditor, no standard
        // soft-key command is tried.
        arrow_keys(key);
    }
    ErrorReport();
}

short QelCustomEditor::Execute()
{
    Paint();
    for (;;) {
        const short key = Bar().WaitForAnyKey(0, false);
        // A wait without time-out gives no key only when none can ever come
        // (no keyboard); a text that went during the wait takes no key:
        // either way the run ends as by an exit key with no command.
        if (key == KeyCode::NoKey || !TextAlive()) {
            lastBinding_ = 0;
            break;
        }
        Process(key);
        if (IsExitCode(lastBinding_))
            break;
    }
    Bar().Blank();
    return short(lastBinding_ & 0xFF);
}

void QelCustomEditor::Paint()
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    if (!Drawn()) {
        DrawFrame();
        // The rectangle inside the frame is kept because the console may show another window by
        // the next call.
        inside_ = console->WindowRect();
        Bar().AdjustForWindow(inside_.bottom);
        Show();
        return;
    }
    console->Window(&inside_);
    ProgEditOp(eoRepaint);
}

// ---- state ---------------------------------------------------------------------------

long QelCustomEditor::CurrentLineOffset()
{
    return RowStart(cursor.v);
}

long QelCustomEditor::CurrentLineLength()
{
    return EdLineLengthNoEol(cursor.v);
}

short QelCustomEditor::GetThisChar()
{
    const long start = RowStart(cursor.v);
    // shift + cursor.h - 1 is the column counted from 0, so a cursor just after the last character
    // or further right gives 0.
    if (start == -1 || shift + cursor.h - 1 >= EdLineLengthNoEol(cursor.v))
        return 0;
    const std::string byte = GetString(path, static_cast<unsigned long>(cursorOffset), 1);
    // Bytes above 127 come out negative: 0xE9 gives -23.
    return byte.empty() ? 0 : short(static_cast<signed char>(byte[0]));
}

// ---- keyword bodies ------------------------------------------------------------------

void QelCustomEditor::EdStat(QelApp* program)
{
    Stack& stack = program->OperandStack();
    // The selector comes off the stack first; only selector 9 takes a second operand, the line
    // number beneath it.
    const int16_t selector = stack.PopShortInt();
    switch (selector) {
    case 0: stack.Push(long(LastError(true))); break;
    case 1: stack.Push(cursorOffset); break;
    case 2: stack.Push(insertMode ? 1L : 0L); break;
    case 3: stack.Push(long(GetThisChar())); break;
    case 4: stack.Push(QelPtr(qtIOPath, TextPath())); break;
    case 5: stack.Push(CurrentLineLength()); break;
    case 6: stack.Push(CurrentLineOffset()); break;
    case 7: stack.Push(long(TextRow())); break;
    case 8: stack.Push(long(TextColumn())); break;
    case 9: {
        const int16_t line = stack.PopShortInt();
        stack.Push(LineStart(static_cast<unsigned int>(line)));
        break;
    }
    default: QELfatal_error(qeValueOutOfRange);
    }
}

void QelCustomEditor::GetCodes(QelApp* program)
{
    Stack& stack = program->OperandStack();
    codes_.clear();
    // The operand's type is looked at before anything is popped, since it decides which pop fits:
    // text gives one code per byte, a numeric array one per element, and anything else a single
    // number.
    const QelPtr top = stack.NextNonPtrItem(false);
    if (top.type == qtCharArray || top.type == qtIOPath) {
        if (top.type == qtIOPath && !PathCheck(static_cast<IOPath*>(top.ptr)))
            QELfatal_error(qePathCorrupt);
        // Going through unsigned char keeps bytes 128 to 255 positive, so EdWrite accepts them.
        for (const char c : stack.PopStringFatal())
            codes_.push_back(short(static_cast<unsigned char>(c)));
        return;
    }
    QelPtr handle;
    if (QelArray* array = stack.PopIFNumericArray(handle)) {
        const uint32_t ready = array->Ready();
        // Only the low 16 bits of an element count: 65601 gives 65, and 65535 gives -1.
        for (uint32_t i = 0; i < ready; ++i)
            codes_.push_back(short(int16_t(uint16_t(array->GetLong(i)))));
        return;
    }
    codes_.push_back(stack.PopShortInt());
}

void QelCustomEditor::EdKey(QelApp* program)
{
    GetCodes(program);
    // Bindings apply as for awaited keys, but an exit binding does not stop this loop;
    // lastBinding_ ends up with the result of the last code.
    for (const short code : codes_)
        Process(code);
}

void QelCustomEditor::EdWrite(QelApp* program)
{
    GetCodes(program);
    // Characters go straight into the text, past the bindings and edit_keys; codes outside 0 to
    // 255 are skipped.
    for (const short code : codes_)
        if (code >= 0 && code <= 255)
            AsciiKey(code);
}

void QelCustomEditor::EdCtl(QelApp* program)
{
    GetCodes(program);
    // The codes are commands here, not keys, and keep all 16 bits, unlike a binding's low byte.
    for (const short code : codes_)
        ProgEditOp(EditOpCode(uint16_t(code)));
}

// ---- keepers -------------------------------------------------------------------------

OwnerlessEditors::~OwnerlessEditors()
{
    // The list is emptied into a local one first, because a deleted editor calls Remove, and
    // erasing from the vector being walked would upset the loop.
    std::vector<QelCustomEditor*> open;
    open.swap(editors_);
    for (QelCustomEditor* editor : open)
        delete editor;  // an editor leaves this list when it is deleted
}

void OwnerlessEditors::Remove(QelCustomEditor* editor)
{
    // A pointer that is not in the list changes nothing, which the destructor above relies on.
    editors_.erase(std::remove(editors_.begin(), editors_.end(), editor), editors_.end());
}

void ClosedEditorPaths::Keep(std::unique_ptr<CArrayPath> path)
{
    paths_.push_back(std::move(path));
}

// Defined here, where CArrayPath is a complete type, as unique_ptr needs in order to delete the
// paths.
ClosedEditorPaths::~ClosedEditorPaths() = default;
