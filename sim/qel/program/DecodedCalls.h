#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/LocalStack.h"
#include "program/DecodedCode.h"
#include "program/ExecFrame.h"

class Fct;

// A call the decoded loop runs itself, without a nested Exec: a function
// called from decoded code, entered and left inside the caller's loop. It
// holds the callee's frame, what the call put aside of its caller (the
// program's current function and its read position, as JumpFct keeps them)
// and where the caller's records go on.
//
// A call is entered with its values made on the local stack (from
// localsBase on); what the rest of the program reads of it (the call list,
// the call depth, the current function, the callee's open local set) is
// recorded only when something other than the records is about to run
// (DecodedCalls::Pending). A call that returns first was never recorded and
// has nothing of it to undo.
struct DecodedCall {
    DecodedCall() : frame(nullptr) {}

    ExecFrame frame;               // the callee's
    std::size_t localsBase = 0;    // where the callee's values start on the local stack
    // Set once recorded.
    bool localsOpen = false;       // the callee's local set is open (false again once closed)
    Fct* caller = nullptr;         // the current function when the call was made
    uint16_t callerMarker = 0;     // its read position then
    // The caller's loop state.
    Fct* callerFct = nullptr;
    const DecodedCode* callerCode = nullptr;
    const DecodedCode::Record* callerRecord = nullptr;   // the call's record
    ExecFrame* callerFrame = nullptr;
    // Its locals (the local stack's storage never moves).
    const QelPtr* callerLocals = nullptr;
    std::size_t callerLocalCount = 0;
};

// The decoded calls open on a program, innermost last. Their storage is kept
// and reused by depth, so that a call allocates nothing once a recursion has
// been as deep before; an entry stays where it is while it is open. The
// innermost ones, from PendingFrom() on, are not recorded yet.
class DecodedCalls {
public:
    std::size_t Depth() const { return top_; }
    bool Pending() const { return pendingFrom_ < top_; }
    std::size_t PendingFrom() const { return pendingFrom_; }
    std::size_t PendingCount() const { return top_ - pendingFrom_; }
    // The entry at depth index (0 the outermost).
    DecodedCall& At(std::size_t index) { return *calls_[index]; }
    // The entry at PendingFrom() is recorded now.
    void RecordedOne() { ++pendingFrom_; }
    // Whether the innermost entry is recorded.
    bool TopRecorded() const { return top_ <= pendingFrom_; }
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    DecodedCall& Push()
    {
        if (top_ == made_) [[unlikely]]
            Grow();
        return *calls_[top_++];
    }
    DecodedCall& Top() { return *calls_[top_ - 1]; }
    void Pop()
    {
        --top_;
        if (pendingFrom_ > top_)
            pendingFrom_ = top_;
    }

private:
    void Grow()
    {
        calls_.push_back(std::make_unique<DecodedCall>());
        made_ = calls_.size();
    }

    std::vector<std::unique_ptr<DecodedCall>> calls_;
    std::size_t made_ = 0;   // calls_.size()
    std::size_t top_ = 0;
    std::size_t pendingFrom_ = 0;   // at most top_
};
