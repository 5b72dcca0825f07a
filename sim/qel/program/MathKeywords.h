#pragma once

#include <cstdint>

#include "compiler/ExecCode.h"

class Stack;

// How a stack integer in the deeper operand's place takes part in an
// operator: it stays an integer (mathInteger), becomes a stack double first
// (mathReal), or stays an integer only when the top operand was a stack
// integer too (mathMixed).
enum TypeOfMath : int16_t {
    mathInteger = 0,
    mathReal = 1,
    mathMixed = 2,
};

// Every two-operand operator: + - * / ^ ATAN2 MIN MAX MOD BSHIFT BINAND BINIOR
// BINEOR, the comparisons, AND, OR and SAME. The top operand is consumed; the
// result is written into the deeper operand (a stack number, a variable, each
// element of an array, or through the elements of a pointer array), which
// stays on the stack.
void xfm2(Stack& stack, ExecCode code, TypeOfMath kind);

// Every one-operand operator and function: CHS ABS BINCMP UPC LWC NOT SQRT LOG
// EXP LGT SIN COS TAN ASIN ACOS ATAN, in place on the top operand.
void xfm1(Stack& stack, ExecCode code, TypeOfMath kind);

// SUM ( array -- sum ).
void do_sum(Stack& stack);
// TRIM ( chararray -- chararray ): leading and trailing white space removed.
void ExecTrim(Stack& stack);
// RND ( -- x ): 0 to 1 inclusive.
void ExecRnd(Stack& stack);
// RANDOMIZE ( -- ): seeds RND's generator from the millisecond counter.
void ExecRandomize();
// DEG (degrees) and RAD (radians).
void ExecAngleUnits(Stack& stack, ExecCode code);
// MATHERR ( flag -- ): nonzero makes restricted math operations give 0
// silently.
void ExecMathErr(Stack& stack);
