/*
 * Each keyword pops one number and passes it to a keyboard device function.
 */
#include "console/KbdManager.h"

#include "device/KeyboardFunctions.h"
#include "values/Stack.h"

void KbdManager::KBDDELAY(Stack& stack)
{
    kbd_delay(static_cast<int>(stack.PopLongInt()));
}

void KbdManager::KBDREPEAT(Stack& stack)
{
    kbd_repeat(static_cast<int>(stack.PopLongInt()));
}

void KbdManager::KBDCLICK(Stack& stack)
{
    kbd_click(stack.PopShortInt());
}

void KbdManager::BEEP(Stack& stack)
{
    // Popped before the test, so zero or less still consumes the argument.
    const long ms = stack.PopLongInt();
    if (ms > 0)
        kbd_beeper(static_cast<unsigned long>(ms));
}
