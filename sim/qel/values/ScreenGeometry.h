#pragma once

#include <cstdint>

// The vocabulary of the character display: cell rectangles and points, frame
// styles, label positions, cell attributes and cursor shapes.
//
// On the text display rows and columns count from 1 (the top-left cell is
// (1, 1)); the graphics screens use the same records with 0-based pixels.

// A rectangle whose two corners both belong to it.
struct MRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

// A point: v is the row (or vertical pixel), h the column (or horizontal pixel).
struct MPoint {
    int16_t v = 0;
    int16_t h = 0;
};

// Fills a rectangle. Note the argument order (left, top, right, bottom), which
// differs from the field order.
void SetMRect(MRect* rect, short left, short top, short right, short bottom);
inline MRect MakeMRect(short left, short top, short right, short bottom)
{
    MRect r;
    SetMRect(&r, left, top, right, bottom);
    return r;
}

// (right - left + 1) x (bottom - top + 1), computed in 32 bits and kept to
// its low 16 bits.
int16_t RectSize(const MRect* rect);
inline int16_t RectSize(const MRect& rect) { return RectSize(&rect); }

// The one clamping rule of the console: a value below the low bound becomes
// the low bound, one above the high bound the high bound; the low bound wins,
// so a high bound below the low bound gives the low bound.
inline int ClampCoordinate(int value, int low, int high)
{
    if (value > high)
        value = high;
    if (value < low)
        value = low;
    return value;
}

// The frame style of a window. Values other than the named ones draw no frame
// but still take one cell on every side.
enum BorderType : int32_t {
    btNone = 0,
    btSingle = 1,
    btDouble = 2,
};

// Where a label stands on a window's frame.
enum LocType : int32_t {
    ltNone = 0,
    ltTopLeft = 1,
    ltTopCentre = 2,
    ltTopRight = 3,
    ltBottomLeft = 4,
    ltBottomCentre = 5,
    ltBottomRight = 6,
};

// The attribute of a character cell, one byte per cell. 1 is the reverse of 0
// and 3 the reverse of 2; highlighting exclusive-ors attribute bytes.
enum DispEnhance : int32_t {
    deNormal = 0,
    deEnhanced1 = 1,
    deEnhanced2 = 2,
    deEnhanced3 = 3,
};

// The shape of the text cursor.
enum CursType : int32_t {
    ctNone = 0,
    ctUnderline = 1,
    ctBlock = 2,
};
