#pragma once

#include <cstddef>
#include <cstdint>

#include "values/ScreenGeometry.h"

// The display functions of the device's OS layer: the text console's only way
// to the text screen of the thread object (TheQELThread). Language thread.
// Rectangles and points are absolute display cells. Buffers carry their size,
// so that no call reads or writes past them.
//
// Without a thread object the writes do nothing, reads give 'x' and 0, and
// the size is the instrument's 40 x 8.

void lcd_putch_xy(const MPoint* point, uint8_t ch);
void lcd_block_clear(const MRect* rect);
void lcd_puttext(const MRect* rect, const uint8_t* bytes, size_t count);
void lcd_putattr(const MRect* rect, const uint8_t* bytes, size_t count);
void lcd_block_attrib(const MRect* rect, DispEnhance attr);
int lcd_gettext(const MRect* rect, uint8_t* buffer, size_t capacity);
void lcd_getattr(const MRect* rect, uint8_t* buffer, size_t capacity);
bool lcd_movetext(const MRect* rect, const MPoint* to);
bool lcd_cursor_xy(const MPoint* point);
void lcd_setcursortype(CursType type);
void lcd_set_attrib(DispEnhance attr);
int16_t lcd_width();
int16_t lcd_height();

// The desktop has no backlight or contrast control.
void lcd_backlight(int on);
void lcd_contrast(int value);
int lcd_backlight_state();
int lcd_getcontrast();
