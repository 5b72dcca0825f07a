#pragma once

#include <cstdint>

// Key codes are 16-bit values held as signed 16-bit integers. Below 256 a code
// is a character; otherwise its high byte is the key number and its low byte
// the modifiers (bit 0 shift, bit 1 control, bit 6 label level applied).

namespace KeyModifier {
constexpr int16_t Shift = 0x01;
constexpr int16_t Control = 0x02;
constexpr int16_t LevelApplied = 0x40;
}

// Key numbers the system tests (the high byte of a non-character code).
namespace KeyNumber {
constexpr int16_t Delete = 0x08;
constexpr int16_t Enter = 0x0D;
constexpr int16_t Labels = 0x12;
constexpr int16_t Escape = 0x1B;
constexpr int16_t Stop = 0x1D;
constexpr int16_t PageUp = 0x21;
constexpr int16_t PageDown = 0x22;
constexpr int16_t End = 0x23;
constexpr int16_t Home = 0x24;
constexpr int16_t Left = 0x25;
constexpr int16_t Up = 0x26;
constexpr int16_t Right = 0x27;
constexpr int16_t Down = 0x28;
constexpr int16_t Insert = 0x2D;
constexpr int16_t DeleteChar = 0x2E;
constexpr int16_t F1 = 0x60;  // soft key 1 of level 0; f2..f5 follow
}

// Codes with a meaning of their own.
namespace KeyCode {
constexpr int16_t NoKeyWaiting = -1;  // from the key queue's peek and get
constexpr int16_t NoKey = 0;          // a wait that ended without a key
constexpr int16_t Enter = 13;
constexpr int16_t LineFeed = 10;
constexpr int16_t Backspace = 8;
constexpr int16_t Escape = 27;
constexpr int16_t Stop = 0x1D00;      // control+Escape on the panel, exactly
constexpr int16_t NextLabels = 0x1200;
constexpr int16_t PreviousLabels = 0x1201;
constexpr int16_t ShiftEscape = 0x1B01;
constexpr int16_t ShiftControlEscape = 0x1B03;
constexpr int16_t ControlEnter = 0x0D02;
constexpr int16_t ShiftControlEnter = 0x0D03;
}

// The code of a non-character key.
constexpr int16_t MakeKeyCode(int keyNumber, int modifiers = 0)
{
    return static_cast<int16_t>(static_cast<uint16_t>(((keyNumber & 0xFF) << 8) | (modifiers & 0xFF)));
}

// The key number of soft key n (1-based across all label levels).
constexpr int16_t SoftKeyNumber(int n) { return static_cast<int16_t>(95 + n); }

// 1 when the code is not a character (anything outside 0 to 255, negative
// codes included).
int16_t IsNonasciiKey(int16_t code);
// Bit 0 and bit 1 of the code; meaningful for non-character codes only.
int16_t IsShifted(int16_t code);
int16_t IsCtrled(int16_t code);
// The key number, (code >> 8) & 0xFF.
int16_t GetKeyCode(int16_t code);
// The modifier byte, code & 0xFF.
int16_t GetModifiers(int16_t code);
// The soft key's number across all levels (key number - 95), or 0 for a key
// number below 96.
int16_t IsSoftkey(int16_t code);
// True for the stop key only: 0x1D00 exactly, with no modifier.
inline bool IsStopKey(int16_t code) { return code == KeyCode::Stop; }
