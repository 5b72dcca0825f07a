#pragma once

class Stack;

// RMTHOOK ( code [item] -- [0] ): the simulator's remote hook. Pops the hook
// code as a 16-bit number; code -9 pushes 0; code 7 pops one more item and
// pushes 0; any other code pushes nothing.
void ExecRemoteHook(Stack& stack);
