#pragma once

#include <cstdint>

#include "compiler/ExecCode.h"

class QelApp;
class QelArray;
class Stack;
struct StackItem;

// The array keywords. Positions given to and returned by them count from 1;
// positions and counts are popped as 16-bit integers. Pops follow pointers.

void ExecSize(Stack& stack);          // SIZE ( array -- size )
void ExecResize(Stack& stack);        // RESIZE ( n array -- ) or ( array n -- )
void ExecGetReady(Stack& stack);      // READY ( array -- ready ) or ( path -- flag )
void ExecSetReady(Stack& stack);      // SETREADY ( n array -- ) or ( array n -- )
// FIND ( array [subscripts] target -- position ), PFIND ( array target -- position )
void array_find(Stack& stack, ExecCode code);
void pick_fn(QelApp& app);           // PICK ( array n -- handle ) or ( n array -- handle )
// SUBSET ( array start end -- subset ), ( start end array -- subset ) or
// ( [dest] start n array flags -- subset ); a new subset belongs to the program.
void ExecSubset(QelApp& program);
void array_shift(Stack& stack);       // AMOVE ( dst src count array -- )
void array_insert(Stack& stack);      // INSERT ( source pos dest -- )
void array_delete(Stack& stack);      // DELETE ( pos count array -- )
void array_compare(Stack& stack);     // COMPARE ( a b -- flag )
void array_append(Stack& stack);      // APP ( item array -- )
// APP's usual form: a number (value) below a numeric array's own handle
// (top, no pointer to follow) of a live array, appended. False, doing
// nothing, for any other form.
bool AppendNumber(const StackItem& top, const StackItem& value);
void array_lock(Stack& stack);        // LOCK ( flag array -- )
void array_maxi(Stack& stack);        // AMAXI ( array -- position )
void array_mini(Stack& stack);        // AMINI ( array -- position )
// INTERPOL ( ys xs x -- ): gives y; the caller pushes it as a stack double.
double math_interpol(Stack& stack);

// Array helpers shared with other keyword families.
// Sets the ready count to n clamped to 0 ... size.
void ArrSetReady(QelArray* array, int16_t n);
// Element i (from 0) as a double.
double ArrGetDouble(QelArray* array, int16_t i);
uint16_t ArrElementSize(QelArray* array);
