#pragma once

#include "console/MessageBox.h"
#include "values/ScreenGeometry.h"

class Stack;

// The window and frame arguments of the list-box and editor keywords
// (LBWINDOW, LBBORDER, EDWINDOW), popped from a program's operand stack.

// The frame: ( border [loc2 text2] [loc1 text1] ). A label is there when the
// top item is text (a char array or a path holding text): its text, then
// under it its position. The second label is looked for only after a first
// one. The border comes last. The labels are added first one first; a label
// at position 0 is dropped. The frame's earlier labels are replaced.
void PopDialogFrame(Stack& stack, FrameInfo& frame);

// The window rectangle in absolute cells: four numbers left, top, right,
// bottom (bottom on top) or one numeric array [left, top, right, bottom].
// Anything else on top is the fatal run-time error 10 "Numeric Array
// required"; an array with fewer than four ready elements the fatal error 28
// "Array contains insufficient data".
void PopDialogWindow(Stack& stack, MRect* rect);
