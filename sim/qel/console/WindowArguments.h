#pragma once

#include <string>

#include "values/ScreenGeometry.h"

class Stack;

// The argument forms that the window keywords share with the editor's and
// the list box's window keywords. Numbers are taken as 16-bit integers.

// A rectangle: four numbers left, top, right, bottom (bottom on top), or one
// numeric array [left, top, right, bottom]. A number on top means the four
// numbers. Fatal 10 when the top is neither; fatal 28 for an array with
// fewer than four ready values.
void PopWindow(Stack& stack, MRect* r);

// A point: two numbers column, row (row on top), or one numeric array
// [column, row]; the same errors, with two values needed.
void PopPoint(Stack& stack, MPoint* p);

// An optional label: a position number, then its text on top. Present only
// when the top is text (a char array or a path holding text): 1 with the
// label taken, 0 with nothing popped.
short PopOptionalLabel(Stack& stack, LocType* loc, std::string& text);

// Bounds a rectangle of absolute cells to the display: left to 1..width,
// then right to left..width, top to 1..height, then bottom to top..height.
void WindowRangeCheck(MRect* r);
