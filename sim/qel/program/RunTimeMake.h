#pragma once

#include "compiler/ExecCode.h"

class QelApp;
class Stack;

// The keywords that make and release values at run time. Each runs on the
// executing program and takes its operands from that program's operand
// stack; the values they make belong to a program's allocation list.

// MAKE ( type count -- array 0 | 1 ) and MAKE4 ( type count level -- array 0
// | 1 ): an array of the type (element types 3 to 8 or array types 9 to 14)
// with count elements (-1 asks for 65535) in the executing program's list,
// or, for MAKE4, in that of the running program with the system level.
// Another type is the fatal error 35.
void exec_make(QelApp& app, ExecCode code);

// FREE ( value -- ): destroys an array or function that a program's list
// holds (this program's or one it was started from). Another type is the
// fatal error 35; a value no list holds is error 42, reported, and nothing
// is destroyed.
void user_free(QelApp& app);

// SETID ( level value -- ): moves a value from the executing program's lists
// to the list of the program with that system level; nothing when no list
// holds it.
void ExecSetID(QelApp& app);

// MEM ( -- free free ): the free-memory figures the device reports.
void ExecMem(Stack& stack);

// COMPILE ( text [level] [xref-path] [error-path] [mode] -- fct 0 | 1 ):
// compiles the text as a new function in a program's list. A number on top
// is the mode; then an optional error path; with mode 2 an optional
// cross-reference path, which receives the names the text uses; then an
// optional system level choosing the program.
void run_time_compile(QelApp& app);
