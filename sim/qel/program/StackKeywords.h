#pragma once

#include "compiler/ExecCode.h"

class IOPath;
class QelApp;
class Stack;

// The stack and pointer keywords (SHOW ... PTRSET).

// SHOW ( n [path] -- ): lists the top n items, top first, on the path or,
// without one, on the display path given.
void ExecStkShow(Stack& stack, IOPath* displayPath);
// STKRESIZE ( n -- ) and STKCHECK ( n -- ): the stack grows as needed, so
// both only remove their argument.
void ExecStkResize(Stack& stack);
void ExecStkCheckOverflow(Stack& stack);
// PDRF: a PTR variable on top is replaced by the handle stored in it.
void ExecPtrDeRef(Stack& stack);
// PTRTOLL: the top item becomes its object's address and its type code.
void ExecPtrToLL(Stack& stack);
// = ( value address -- ): assignment with conversion, made by the program
// on its operand stack. A number assigned to a PTR variable goes into the
// variable it points at.
void PointerStore(QelApp& program);
// PTRSET ( target pointer -- ): makes a PTR variable point at the target.
void ExecPtrSet(Stack& stack);
