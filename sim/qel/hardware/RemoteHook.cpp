/*
 * Pops a hook code and answers on the same operand stack, keeping no state between calls.
 */
#include "hardware/RemoteHook.h"

#include "values/Stack.h"

void ExecRemoteHook(Stack& stack)
{
    const int16_t code = stack.PopShortInt();
    if (code == -9) {
        stack.Push(0L);
    } else if (code == 7) {
        stack.Drop(1);
        stack.Push(0L);
    }
}
