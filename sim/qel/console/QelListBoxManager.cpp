/*
 * Moves arguments between a program's operand stack and its QelListBox objects, one method per
 * list box keyword. After _PopLBFatal has turned the handle on top into a box, a keyword pops its
 * other arguments from the top down, so the order of the pop calls is part of the language and
 * must stay. Line indexes are judged after the pops, so a missing line leaves the stack balanced.
 * Keys, window and display settings last between keywords in the box.
 */
#include "console/QelListBoxManager.h"

#include <string>

#include "console/DialogArguments.h"
#include "console/QelListBox.h"
#include "program/ExecFrame.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// LBEXECUTE's flag word.
constexpr int16_t kOnce = 1;
constexpr int16_t kNoHighlight = 2;
constexpr int16_t kAttributeCodes = 4;
constexpr int16_t kMarkCursor = 8;
constexpr int16_t kEndOnMove = 16;

IOPath* DisplayPath(const QelApp& program)
{
    return program.OS() ? program.OS()->GetDisplayPath() : nullptr;
}

// A line index: a negative one names no line.
bool LineIndex(int16_t index, uint32_t& line)
{
    // Tested before the conversion, since -1 would become 4294967295. An index past the last line
    // passes here and is left to the box to refuse.
    if (index < 0)
        return false;
    line = uint32_t(index);
    return true;
}

// Edit codes travel as 16-bit numbers; the high byte (an exit code) stays.
EditOpCode OpCode(int16_t op)
{
    // Through uint16_t so that a set top bit is not sign-extended: the argument -32608 (0x80A0)
    // becomes 32928, not a negative code.
    return EditOpCode(uint16_t(op));
}

}  // namespace

QelListBoxManager::QelListBoxManager(QelApp& program) : program_(program) {}

QelListBox* QelListBoxManager::_PopLBFatal()
{
    Stack& stack = program_.OperandStack();
    // The type is looked at before anything is popped. The callers use the returned box without a
    // test, so they rely on neither error call coming back.
    if (stack.NextNonPtrItem(false).type != qtListBox)
        QELfatal_error(qeListBoxRequired);
    QelListBox* box = QelListBox::FromHandle(QelPtr(qtListBox, stack.PopIF(qtListBox)));
    if (!box)
        QELfatal_error("Corrupt QelListBox");
    return box;
}

void QelListBoxManager::LBNEW()
{
    Stack& stack = program_.OperandStack();
    const int16_t rows = stack.PopShortInt();
    const int16_t keys = stack.PopShortInt();
    const int16_t sys = stack.PopShortInt();
    // The calling program becomes the owner when it has no OS or the number finds no program.
    QelApp* owner = program_.OS() ? program_.OS()->GetThisSys(sys) : nullptr;
    auto* box = new QelListBox(owner ? owner : &program_, keys, rows);
    // The handle has to carry the address of the OwnedObject part, which can differ from the box's
    // own address in a class with two bases.
    stack.Push(QelPtr(qtListBox, static_cast<OwnedObject*>(box)));
}

void QelListBoxManager::LBFREE()
{
    QelListBox* box = _PopLBFatal();
    box->Clear();
    delete box;
}

void QelListBoxManager::LBSTART()
{
    QelListBox* box = _PopLBFatal();
    box->StartingIndex(program_.OperandStack().PopShortInt());
}

void QelListBoxManager::LBEXECUTE()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    bool once = false;
    // The flags are optional, so a number lying directly below the box is taken as the flag word.
    // Without one the box keeps the settings it has.
    if (stack.Numeric()) {
        const int16_t flags = stack.PopShortInt();
        once = (flags & kOnce) != 0;
        // Each bit sets its setting both ways, and kNoHighlight is inverted: 18 (2 + 16) turns
        // end-on-move on and the highlight, attribute codes and cursor marking off.
        box->Highlight((flags & kNoHighlight) == 0);
        box->AttributeCodes((flags & kAttributeCodes) != 0);
        box->MarkCursorSetting((flags & kMarkCursor) != 0);
        box->EndOnMove((flags & kEndOnMove) != 0);
    }
    const short key = box->Execute(once);
    stack.Push(long(key));
}

void QelListBoxManager::LBSEL()
{
    QelListBox* box = _PopLBFatal();
    program_.OperandStack().Push(long(box->SelectedIndex()));
}

void QelListBoxManager::LBCOUNT()
{
    QelListBox* box = _PopLBFatal();
    program_.OperandStack().Push(long(box->Count()));
}

void QelListBoxManager::LBGETSTR()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    uint32_t line = 0;
    const std::string text = LineIndex(stack.PopShortInt(), line) ? box->GetStr(line) : std::string();
    stack.StringToPathOrChar(DisplayPath(program_), text);
}

void QelListBoxManager::LBGETOBJ()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    uint32_t line = 0;
    const QelPtr object = LineIndex(stack.PopShortInt(), line) ? box->GetObj(line) : QelPtr();
    // A missing line and a line without an object give the same status. It lies on top, so a
    // program can test it first.
    if (object.IsEmpty()) {
        stack.Push(1L);
        return;
    }
    stack.Push(object);
    stack.Push(0L);
}

void QelListBoxManager::LBGETNODE()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    const int16_t index = stack.PopShortInt();
    const int16_t selector = stack.PopShortInt();
    uint32_t line = 0;
    const std::string text = LineIndex(index, line) ? box->GetNodeInfo(line, selector) : std::string();
    stack.StringToPathOrChar(DisplayPath(program_), text);
}

void QelListBoxManager::LBSTARTNODE()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    const int16_t index = stack.PopShortInt();
    const std::string path = stack.PopStringFatal();
    box->StartingIndexNode(index, path);
}

void QelListBoxManager::LBSETSTR()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    const int16_t index = stack.PopShortInt();
    const std::string text = stack.PopStringFatal();
    uint32_t line = 0;
    if (LineIndex(index, line))
        box->SetStr(line, text);
}

void QelListBoxManager::LBSETOBJ()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    const int16_t index = stack.PopShortInt();
    QelPtr object;
    if (!stack.PopAddress(object)) {
        // A number stands for no object.
        stack.Drop(1);
        object = QelPtr();
    }
    uint32_t line = 0;
    if (LineIndex(index, line))
        box->SetObj(line, object);
}

void QelListBoxManager::LBCLEAR()
{
    _PopLBFatal()->Clear();
}

void QelListBoxManager::LBAPPEND()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    const std::string text = stack.PopStringFatal();
    // The item below the text chooses the form: with a document there, the text serves as its
    // label and path and flags follow. Anything else stays on the stack.
    if (stack.NextNonPtrItem(false).type != qtXMLInfo) {
        box->Append(text);
        return;
    }
    const QelPtr document = stack.PopAndResolve();
    const std::string path = stack.PopStringFatal();
    const int16_t flags = stack.PopShortInt();
    box->Append(text, document, path, flags);
}

void QelListBoxManager::LBAPPOBJ()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    QelPtr object;
    if (!stack.PopAddress(object))
        return;
    const std::string text = stack.PopStringFatal();
    box->AppObj(text, object);
}

void QelListBoxManager::LBDEFKEY()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    if (stack.Numeric()) {
        const int16_t key = stack.PopShortInt();
        const int16_t op = stack.PopShortInt();
        box->AddKey(key, OpCode(op));
        return;
    }
    const std::string label = stack.PopStringFatal();
    const int16_t hotKey = stack.PopShortInt();
    const int16_t softKey = stack.PopShortInt();
    const int16_t op = stack.PopShortInt();
    box->AddSoftKey(softKey, label.c_str(), OpCode(op), hotKey);
    // The exit code in the high byte is masked off for the match only. The box remembers these
    // keys besides adding them, to show them by the node under the cursor.
    switch (op & 0xFF) {
    case eoNodeEdit: box->SetXMLEditKey(softKey, label, hotKey, op); break;
    case eoNodeRevert: box->SetXMLRevertKey(softKey, label, hotKey, op); break;
    case eoNodeRevertAll: box->SetXMLRevertAllKey(softKey, label, hotKey, op); break;
    default: break;
    }
}

void QelListBoxManager::LBWINDOW()
{
    QelListBox* box = _PopLBFatal();
    Stack& stack = program_.OperandStack();
    WindInfo window;
    // The frame lies above the four coordinates, so it has to be popped first.
    PopDialogFrame(stack, window.frame);
    PopDialogWindow(stack, &window.rect);
    box->Window(window);
}

void QelListBoxManager::LBBORDER()
{
    QelListBox* box = _PopLBFatal();
    FrameInfo frame;
    PopDialogFrame(program_.OperandStack(), frame);
    box->Border(frame);
}

void QelListBoxManager::LBERASE()
{
    _PopLBFatal()->Erase();
}
