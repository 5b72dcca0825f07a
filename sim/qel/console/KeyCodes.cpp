/*
 * Splits a 16-bit key code into key number and modifiers with shifts and masks, keeping no state.
 */
#include "console/KeyCodes.h"

int16_t IsNonasciiKey(int16_t code)
{
    return (code >> 8) != 0 ? 1 : 0;
}

int16_t IsShifted(int16_t code)
{
    return code & KeyModifier::Shift;
}

int16_t IsCtrled(int16_t code)
{
    return (code & KeyModifier::Control) ? 1 : 0;
}

int16_t GetKeyCode(int16_t code)
{
    // The mask drops the sign bits: 0xFF00 gives 255, not -1.
    return static_cast<int16_t>((code >> 8) & 0xFF);
}

int16_t GetModifiers(int16_t code)
{
    return static_cast<int16_t>(code & 0xFF);
}

int16_t IsSoftkey(int16_t code)
{
    const int16_t number = GetKeyCode(code);
    return number >= 96 ? static_cast<int16_t>(number - 95) : 0;
}
