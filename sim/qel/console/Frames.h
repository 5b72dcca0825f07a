#pragma once

#include <cstdint>
#include <string>

#include "console/MessageBox.h"
#include "values/ScreenGeometry.h"

// The drawing steps behind bordered windows and message boxes. Rectangles
// are absolute display cells; nothing is drawn outside the display.

// The frame characters of a style: top-left, top-right, bottom-right,
// bottom-left corner, horizontal and vertical line (code page 437). Styles
// other than none, single and double have none (false).
struct FrameChars {
    uint8_t topLeft, topRight, bottomRight, bottomLeft, horizontal, vertical;
};
bool FrameCharsOf(BorderType b, FrameChars* out);

// Draws a frame of style b (none, single or double; any other style draws
// nothing) on rectangle r, in the display's current attribute. A side is
// drawn only where it lies on the display; the lines of the drawn sides run
// to the display's edge where the side across is off the display.
void lcd_frame(const MRect* r, BorderType b);

// Places a label on frame rectangle r: top or bottom row by its position,
// three cells in from the left corner, two in from the right one, or
// centred. Nothing for an empty text or an unknown position. The text goes
// through the OS display path from the cursor put there, so it takes the
// console's current attribute.
void LabelFrame(const MRect* r, const WinLabel* label);
// The centred form: a text narrower than the frame is centred on it, a
// wider one printed from the frame's left column, cut to the frame's width.
void DisplayCenter(const MRect* r, short row, const std::string& text);

// Draws a window's frame and labels as one screen update: the console
// window becomes the whole display first, labels are placed only when
// their row is on the display.
void FrameAlphaWindow(const WindInfo* w);

// Prints text through the OS display path (the console's Putch when no OS
// runs), as PRINT would.
void PrintOnDisplay(const std::string& text);
