#pragma once

// The battery as the instrument software sees it (language thread): its
// state, which the user sets in the simulation-settings window, the warnings
// the keyboard poll puts on the text screen, and the power-off.
//
// The warnings' switch and progress are process-wide: they keep their values
// across programs and simulated power cycles.

// Battery states.
constexpr short kBatteryOK = 0;
constexpr short kBatteryLow = 1;
constexpr short kBatteryCritical = 2;

// The state the thread object holds (0 without one).
short GetBatteryState();
// Restart and power-off requests: nothing happens in the simulator.
void Restart();
void PowerOff();
// The orderly power-off: unmounts a flash card, flushes pending file writes,
// then PowerOff().
void GoodbyeCruelWorld();
// Warnings on (nonzero) or off.
void BatteryWarnEnable(short flag);
// One warning step, made at the start of every keyboard poll: a low battery
// shows "   Low Battery !!   " with a beep every two seconds, a critical one
// counts down from 60 s to the power-off, and the return to OK after a
// warning says "   Battery OK now   " once. Costs no lock while the battery
// is OK.
void BattStatusCheck();
