#pragma once

#include "compiler/ExecCode.h"

class QelApp;
class Stack;
struct ExecFrame;

// The handler of one instruction number. Keyword handlers ignore the frame;
// the control words use it.
using KeywordHandler = void (*)(QelApp& app, ExecFrame& frame, ExecCode code);

// One row of a subsystem's binding array: a number of the instruction table
// and the handler that executes it. Each subsystem exports one constexpr
// array of these (kA2dWords, kWindowWords, ...) in a header beside its
// manager; the dispatch table (os/KeywordDispatch.cpp) merges them and
// checks at compile time that every number with a row is bound exactly once.
struct KeywordBinding {
    ExecCode code;
    KeywordHandler handler;
};

// Handler of a keyword whose subsystem is not part of this build: the fatal
// run-time error "Keyword not available: <keyword>". Such a keyword is bound
// to it by a row of its own.
void KeywordNotAvailable(QelApp& app, ExecFrame& frame, ExecCode code);

// The handler shapes a binding row names, one per kind of keyword function.
// They are defined in os/KeywordDispatch.cpp, the only file that includes
// the binding arrays.

// A free function of the program's operand stack.
template <void (*F)(Stack&)>
void OnStack(QelApp& app, ExecFrame& frame, ExecCode code);

// A free function of the operand stack that tells the numbers sharing it
// apart by the code.
template <void (*F)(Stack&, ExecCode)>
void OnStackAndCode(QelApp& app, ExecFrame& frame, ExecCode code);

// A free function of the program as a whole.
template <void (*F)(QelApp&)>
void OnProgram(QelApp& app, ExecFrame& frame, ExecCode code);

// A method, taking nothing, of an object the running program holds: the
// program itself, its operand stack or one of its keyword managers
// (&QelA2dManager::AINEW, &QelApp::SYSTEM, &Stack::Dup).
template <auto Method>
void OnManager(QelApp& app, ExecFrame& frame, ExecCode code);

// A method of one of the device OS's services, given the program's operand
// stack when it takes one (&DispManager::GCLEAR, &AlphaManager::Clear);
// nothing happens while no OS runs.
template <auto Method>
void OnService(QelApp& app, ExecFrame& frame, ExecCode code);
