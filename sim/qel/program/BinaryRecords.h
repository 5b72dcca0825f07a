#pragma once

#include "values/QelPtr.h"

class IOPath;
class Stack;

// BPRINT and BENTER: a value written to or read from a path as raw bytes in
// the host's layout, with no header. Numbers take their own size; a numeric
// array is a 2-byte unsigned count and then that many elements; a pointer
// array is its ready elements one after the other, with no count; anything
// else takes no bytes.

// BPRINT ( item path -- n ) and BENTER ( item path -- n ): n is the bytes
// transferred, -1 when a transfer fell short, 0 for an item that is not
// transferred. A stack number stays on the stack and is written from or
// read into in place.
void BinaryPrint(Stack& stack);
void BinaryEnter(Stack& stack);

using BinaryTransfer = long (*)(IOPath* path, const QelPtr& item);
long binary_io(Stack& stack, BinaryTransfer transfer);
long bin_print(IOPath* path, const QelPtr& item);
long bin_enter(IOPath* path, const QelPtr& item);
