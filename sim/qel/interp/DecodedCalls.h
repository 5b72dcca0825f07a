#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/LocalStack.h"
#include "interp/DecodedCode.h"
#include "interp/ExecFrame.h"

class Fct;

// A call the decoded loop runs itself, without a nested Exec: a function
// called from decoded code, entered and left inside the caller's loop. It
// holds the callee's frame, what the call put aside of its caller (the
// program's current function and its read position, as JumpFct keeps them)
// and where the caller's records go on.
struct DecodedCall {
    DecodedCall() : frame(nullptr) {}

    ExecFrame frame;               // the callee's
    bool localsOpen = false;       // the callee's local set is open
    Fct* caller = nullptr;         // the current function when the call was made
    uint16_t callerMarker = 0;     // its read position then
    // The caller's loop state.
    Fct* callerFct = nullptr;
    const DecodedCode* callerCode = nullptr;
    const DecodedCode::Record* callerRecord = nullptr;   // the call's record
    ExecFrame* callerFrame = nullptr;
    // Its locals, and the local stack's storage they were read from.
    const QelPtr* callerLocals = nullptr;
    std::size_t callerLocalCount = 0;
    LocalStack::StorageMark stackStorage;
};

// The decoded calls open on a program, innermost last. Their storage is kept
// and reused by depth, so that a call allocates nothing once a recursion has
// been as deep before; an entry stays where it is while it is open.
class DecodedCalls {
public:
    std::size_t Depth() const { return top_; }
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    DecodedCall& Push()
    {
        if (top_ == calls_.size()) [[unlikely]]
            Grow();
        return *calls_[top_++];
    }
    DecodedCall& Top() { return *calls_[top_ - 1]; }
    void Pop() { --top_; }

private:
    void Grow() { calls_.push_back(std::make_unique<DecodedCall>()); }

    std::vector<std::unique_ptr<DecodedCall>> calls_;
    std::size_t top_ = 0;
};
