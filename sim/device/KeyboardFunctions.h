#pragma once

#include <cstdint>

// The keyboard functions of the device's OS layer (language thread). They
// work on the thread object's key queue (TheQELThread) and its beeper; the
// functions for hardware the desktop lacks (repeat, click, caps lock) do
// nothing. Without a thread object there are no keys.

// 1 when a key waits, else 0.
int16_t iskeyready();
// The first key, taken from the queue; -1 when none waits.
int16_t get_key();
// The first key, left in the queue; -1 when none waits.
int16_t peek_key();
// Queues the whole 16-bit code at the end and wakes the language thread, as
// a key press does; gives the code's low 8 bits (-1 without a thread object).
int16_t put_key(int16_t code);
// Puts the key back at the front of the queue; no wake. Gives 0.
int16_t kbd_putback(int16_t code);
// Sounds the front panel's beeper for ms milliseconds.
void kbd_beeper(unsigned long ms);
void kbd_flush();
void kbd_delay(int ms);
void kbd_repeat(int ms);
int16_t kbd_click(int16_t flag);
void set_caps_lock(int16_t flag);
int16_t get_caps_lock();
