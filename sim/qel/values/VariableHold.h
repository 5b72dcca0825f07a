#pragma once

#include <cstddef>
#include <memory>

#include "values/QelPtr.h"

class QelApp;

// Where a variable that an object binds lives: a module of a running
// program (kept until the program ends), the program's values made at run
// time, or a call's locals. Found once, when the object binds the variable,
// and asked before every use, so that a variable whose storage has gone
// (its function returned, its program ended, FREE) is never read or
// written. A variable found in none of these places is never used.
// Finding and checking read the program's storage, so they are defined
// with the program (program/VariableHold.cpp).
class VariableHold {
public:
    // Looks for the variable from the program up the chain of programs
    // that started it.
    static VariableHold Find(QelApp& program, const QelPtr& value);
    // Storage that the binder itself keeps for as long as the binding (host
    // code, never a program's variable): always alive.
    static VariableHold Kept();

    bool Alive(const QelPtr& value) const;

private:
    enum Kind { kNowhere, kModule, kAllocated, kLocal, kKept };

    Kind kind_ = kNowhere;
    QelApp* program_ = nullptr;
    // False once the program holding the storage has ended.
    std::shared_ptr<const bool> programAlive_;
    std::size_t local_ = 0;
};
