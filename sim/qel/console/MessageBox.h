#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "values/ScreenGeometry.h"

class IOPath;
class OSServices;

// Frames, frame labels and the centred message box through which the whole
// system tells the user something and, if asked, waits for a key.

struct WinLabel {
    WinLabel(LocType where, const char* label) : text(label ? label : ""), loc(where) {}
    std::string text;
    LocType loc;
};

struct FrameInfo {
    FrameInfo() = default;
    FrameInfo(BorderType b, LocType loc, const char* text) : border(b), labels{WinLabel(loc, text)} {}
    BorderType border = btNone;
    std::vector<WinLabel> labels;  // drawn in order
};

// A window: its rectangle in absolute cells and its frame.
struct WindInfo {
    MRect rect;
    FrameInfo frame;
};

struct MessInfo : WindInfo {
    const char* text = nullptr;
    int16_t wait = 0;          // non-zero: wait for a key
    short* keys = nullptr;     // accepted keys, 0-ended; null for any key
    int64_t timeout = 0;       // ms; 0 or less: none
};

void SetMessage(WindInfo* w, const char* text, LocType loc);
void SetMessage(WindInfo* w, const char* t1, LocType l1, const char* t2, LocType l2);

// Bounds the rectangle, draws the frame and labels, and makes the inside the
// console window (the rectangle is left holding the inside). The console's
// Window result.
bool OpenAlphaWindow(WindInfo* w);

// The message box: a double frame centred on the display with the text
// inside and the two labels on the frame. A non-zero flag waits for a key
// (one of keys when given, with the time-out) and removes the box again,
// giving the key; zero leaves the box on the display and gives 0.
short ConMess(const char* text, const char* t1, LocType l1, const char* t2, LocType l2, short flag, short* keys,
              long timeout);
// Shows the box the message describes: opens its window (frame, labels),
// clears the inside and prints the text there, then waits for a key when
// asked (one of keys when given, with the time-out). The console state is
// back as it was afterwards; the box stays on the display. The key, or 0.
short _Message(MessInfo* m);
// The size of a message's text in lines of at most lineWidth characters,
// a line feed ending its line (and counting as one of its characters):
// width becomes the longest line when that is wider than it was; rows is
// the number of lines, 1 for a null or empty text, and a final line feed
// adds an empty last line.
void SizeOfMessage(const char* text, short lineWidth, short* width, short* rows);
// wait non-zero: the box with "Press Enter" at the bottom right, waiting for
// any key (with the time-out); zero: the box left on the display, 0 at once.
short ConsoleMessage(const char* text, short wait, long timeout);
short ConsoleMessage(const char* text);

// The OS's system error messages go to the path instead of a message box
// (null: the box again).
void AltErrorPath(OSServices& os, IOPath* p);
// The OS's system-error box (OSServices::SysErrorCall).
short sys_error_call(OSServices& os, const char* text, short code);

inline short imax(short a, short b) { return a > b ? a : b; }
