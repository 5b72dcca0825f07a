#pragma once

class Stack;

// The battery and calibration keywords, which the dispatch table calls
// directly (language thread).

// ( flag -- ): battery warnings on or off.
void ExecLowWarn(Stack& stack);
// ( -- state ): 0 OK, 1 low, 2 critical.
void ExecGetBatt(Stack& stack);
// ( -- ): the orderly power-off, and the restart request.
void ExecPowerOff(Stack& stack);
void ExecRestart(Stack& stack);
// ( array -- 0|1 ): writes the seven calibration values of a DOUBLE array
// to "/dev/.vcal"; 1 when the file could not be written.
void exec_vrefset(Stack& stack);
// ( array -- ): reads the seven calibration values into a DOUBLE array
// (its ready count stays).
void exec_vrefget(Stack& stack);
