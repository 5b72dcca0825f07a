/*
 * Runs functions bound to XML nodes on the program that is active when the call is made. Run saves
 * that program's operand stack, empties it, pushes the arguments, jumps to the function and takes
 * the text back from the array it lent. Each nested call borrows the array of its own depth, so
 * Enter and Leave must pair up, last in, first out; one guard class sees to that and another to
 * the stack's return.
 */
#include "xmlwords/ProgramBoundCalls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "console/AlphaManager.h"
#include "console/ValuePrompts.h"
#include "osapi/OSServices.h"
#include "program/QelApp.h"
#include "values/QelCharArray.h"

namespace {

// Puts a program's operand stack back as it was, on every way out.
class BoundCallStackRestore {
public:
    explicit BoundCallStackRestore(Stack& stack) : stack_(stack), saved_(stack) {}
    ~BoundCallStackRestore() { stack_.Set(saved_); }
    BoundCallStackRestore(const BoundCallStackRestore&) = delete;
    BoundCallStackRestore& operator=(const BoundCallStackRestore&) = delete;

private:
    Stack& stack_;
    const Stack saved_;
};

// Holds a depth's array for one call, however the call ends.
class BoundCallText {
public:
    BoundCallText(ProgramBoundCalls& calls, const std::string& text) : calls_(calls), array_(calls.Enter(text)) {}
    ~BoundCallText() { calls_.Leave(); }
    BoundCallText(const BoundCallText&) = delete;
    BoundCallText& operator=(const BoundCallText&) = delete;

    QelCharArray& Array() const { return array_; }

private:
    ProgramBoundCalls& calls_;
    QelCharArray& array_;
};

}  // namespace

ProgramBoundCalls::ProgramBoundCalls(OSServices& os) : os_(&os) {}

ProgramBoundCalls::~ProgramBoundCalls() = default;

QelCharArray& ProgramBoundCalls::Enter(const std::string& text)
{
    if (depth_ == arrays_.size()) {
        // Growing the vector moves the pointers but not the arrays, so the references that outer
        // calls hold stay valid.
        arrays_.push_back(std::make_unique<QelCharArray>(text));
        return *arrays_[depth_++];
    }
    QelCharArray& array = *arrays_[depth_++];
    array.Unlock();
    array.Resize(static_cast<uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX)));
    // If the array did not reach the size asked for, the text is dropped whole instead of being
    // cut short.
    const uint32_t n = text.size() <= array.Size() ? static_cast<uint32_t>(text.size()) : 0;
    if (n)
        std::memcpy(array.TheData(0), text.data(), n);
    array.SetReady(n);
    return array;
}

void ProgramBoundCalls::Run(Fct* fct, const int32_t* id, std::string* text)
{
    QelApp* program = os_->ActiveSys();
    if (!fct || !program)
        return;
    Stack& stack = program->OperandStack();
    const BoundCallStackRestore restore(stack);
    stack.Flush();
    if (id)
        stack.Push(static_cast<long>(*id));
    // Declared after the stack guard, so the array is given back before the operand stack is
    // restored.
    std::optional<BoundCallText> array;
    if (text) {
        array.emplace(*this, *text);
        // The id went in first, so the text array lies on top of it.
        stack.Push(array->Array().HandleAs(qtCharArray));
    }
    program->JumpFct(fct);
    if (text)
        *text = array->Array().MakeString();
}

QelApp* ProgramBoundCalls::DefiningProgram()
{
    return os_->GetThisSys(0);
}

void ProgramBoundCalls::ConsoleWindow()
{
    os_->GetAlphaMgr().ResetWindow();
}

void ProgramBoundCalls::EditValue(const std::string& label, const QelPtr& variable)
{
    if (variable.IsEmpty())
        return;
    PtrDialog dialog;
    dialog.title = label;
    dialog.value = variable;
    dialog.Execute();
}

BoundCalls* BoundCallsOf(QelApp* program)
{
    OSServices* os = program ? program->OS() : nullptr;
    return os ? &os->Service<ProgramBoundCalls>() : nullptr;
}
