#pragma once

#include <array>

#include "compiler/ExecCode.h"

class QelApp;
struct ExecFrame;

// The handler of one instruction number. Keyword handlers ignore the frame;
// the control words use it.
using KeywordHandler = void (*)(QelApp& app, ExecFrame& frame, ExecCode code);

// The dispatch table: a handler for every number 0 to 538, reached by the
// interpreter with one indexed step. It is built at compile time from the
// instruction table, and each keyword family is wired to its handlers in one
// place (KeywordDispatch.cpp).
extern const std::array<KeywordHandler, kExecCodeCount> kKeywordDispatch;

// Handler of a keyword whose family has no handlers in this build: the fatal
// run-time error "Keyword not available: <keyword>".
void KeywordNotAvailable(QelApp& app, ExecFrame& frame, ExecCode code);
