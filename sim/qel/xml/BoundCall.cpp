#include "xml/BoundCall.h"

#include <cstdint>
#include <memory>

#include "compiler/Fct.h"
#include "interp/QelApp.h"
#include "interp/QelOS.h"
#include "values/QelCharArray.h"

namespace {

void* const kMarkerAddress = reinterpret_cast<void*>(~std::uintptr_t(0));

// Puts a program's operand stack back as it was, on every way out.
class StackRestore {
public:
    explicit StackRestore(Stack& stack) : stack_(stack), saved_(stack) {}
    ~StackRestore() { stack_.Set(saved_); }
    StackRestore(const StackRestore&) = delete;
    StackRestore& operator=(const StackRestore&) = delete;

private:
    Stack& stack_;
    const Stack saved_;
};

}  // namespace

QelPtr PtrDialogMarker()
{
    return QelPtr(qtFct, kMarkerAddress);
}

bool IsPtrDialogMarker(const QelPtr& binding)
{
    return binding.type == qtFct && binding.ptr == kMarkerAddress;
}

Fct* GetFct(const QelPtr& binding)
{
    if (binding.IsEmpty() || IsPtrDialogMarker(binding))
        return nullptr;
    const QelPtr target = binding.Resolved();
    if (target.type != qtFct || !target.ptr || IsPtrDialogMarker(target))
        return nullptr;
    return static_cast<Fct*>(target.ptr);
}

void RunBoundFunction(Fct* fct, const int32_t* id, std::string* text)
{
    QelApp* program = TheOS ? TheOS->ActiveSys() : nullptr;
    if (!fct || !program)
        return;
    Stack& stack = program->OperandStack();
    const StackRestore restore(stack);
    stack.Flush();
    if (id)
        stack.Push(static_cast<long>(*id));
    std::unique_ptr<QelCharArray> array;
    if (text) {
        array = std::make_unique<QelCharArray>(*text);
        stack.Push(qtCharArray, static_cast<ComplexObject*>(array.get()));
    }
    program->JumpFct(fct);
    if (text)
        *text = array->MakeString();
}
