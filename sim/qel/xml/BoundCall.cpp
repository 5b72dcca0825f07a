#include "xml/BoundCall.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "compiler/Fct.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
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

// The CHAR arrays that bound calls hand their text over in, one for each
// depth of calls running inside one another. They live until the OS stops,
// so a pointer that a called function keeps to its array never reaches
// freed storage: the array only takes the text of a later call.
class BoundCallTexts {
public:
    explicit BoundCallTexts(OSServices&) {}

    // The array of the next depth, holding exactly the text (an empty
    // array for a text too large to hold, as a new array would be).
    QelCharArray& Enter(const std::string& text)
    {
        if (depth_ == arrays_.size()) {
            arrays_.push_back(std::make_unique<QelCharArray>(text));
            return *arrays_[depth_++];
        }
        QelCharArray& array = *arrays_[depth_++];
        array.Unlock();
        array.Resize(static_cast<uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX)));
        const uint32_t n = text.size() <= array.Size() ? static_cast<uint32_t>(text.size()) : 0;
        if (n)
            std::memcpy(array.TheData(0), text.data(), n);
        array.SetReady(n);
        return array;
    }
    void Leave() { --depth_; }

private:
    std::vector<std::unique_ptr<QelCharArray>> arrays_;
    std::size_t depth_ = 0;
};

// Holds a depth's array for one call, however the call ends.
class BoundCallText {
public:
    BoundCallText(BoundCallTexts& texts, const std::string& text) : texts_(texts), array_(texts.Enter(text)) {}
    ~BoundCallText() { texts_.Leave(); }
    BoundCallText(const BoundCallText&) = delete;
    BoundCallText& operator=(const BoundCallText&) = delete;

    QelCharArray& Array() const { return array_; }

private:
    BoundCallTexts& texts_;
    QelCharArray& array_;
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
    std::optional<BoundCallText> array;
    if (text) {
        array.emplace(TheOS->Service<BoundCallTexts>(), *text);
        stack.Push(qtCharArray, static_cast<ComplexObject*>(&array->Array()));
    }
    program->JumpFct(fct);
    if (text)
        *text = array->Array().MakeString();
}
