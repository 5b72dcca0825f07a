#pragma once

// The analog output functions of the device's OS layer (language thread),
// over the thread object's D/A world. Without a thread object the reads give
// 0 and a setting is dropped.

// 20 channels, numbered 0 to 19.
short num_anal_out();
// A channel's value, maximum, minimum and resolution; 0 outside 0 to 19.
float get_d2a_val(short ch);
float get_d2a_max(short ch);
float get_d2a_min(short ch);
float get_d2a_res(short ch);
// Sets a channel, clamped into its range.
void set_d2a(short ch, float value);
