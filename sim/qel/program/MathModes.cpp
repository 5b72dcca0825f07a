/*
 * Holds the two math settings, starting in radians with errors reported.
 */
#include "program/MathModes.h"

#include "values/Stack.h"

double to_rad = 1.0;
bool math_fudge = false;

void set_math_personality(const Stack& stack)
{
    to_rad = stack.Radians() ? 1.0 : kDegreesToRadians;
    math_fudge = stack.MathErrors();
}
