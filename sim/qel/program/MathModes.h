#pragma once

class Stack;

// The two process-wide math settings that the math keywords read. They
// follow the running program's stack modes and are used only on the
// language thread.
//
// to_rad: the angle factor, 1 in radians mode; in degrees mode 3.1415927 / 180
// (deliberately not the exact pi / 180: programs rely on its rounding).
extern double to_rad;
// math_fudge: when true, restricted math operations give 0 silently instead
// of reporting errors 44, 45 and 46.
extern bool math_fudge;

// The angle factor of degrees mode.
inline constexpr double kDegreesToRadians = 3.1415927 / 180.0;

// Publishes a stack's angle mode and math-error mode into to_rad and
// math_fudge. Called when a program's run starts, after RAD, DEG and
// MATHERR, and with the starting program's stack when a program ends.
void set_math_personality(const Stack& stack);
