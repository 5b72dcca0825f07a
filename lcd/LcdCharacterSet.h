#pragma once

#include <QString>

// The LCD's character set: one byte per text cell. Most codes show the
// ISO 8859-1 character of the same value; a few show symbols, and the
// single and double box lines and the block elements of code page 437 are
// drawn as lines and rectangles rather than taken from the font.
namespace lcd_charset {

enum class CellKind {
    Blank,      // 0 and 32: background only
    Glyph,      // one character from the host font
    BoxLines,   // single or double box lines
    Block,      // a filled block element
};

CellKind kindOf(unsigned char code);

// The character a Glyph cell shows; empty for the other kinds.
QString glyphFor(unsigned char code);

// One cell as text: a blank for the blank codes, the code page 437 character
// that a box-line or block cell draws, the Unicode control picture for a
// control code the display has no symbol for, else the glyph.
QString screenText(unsigned char code);

}  // namespace lcd_charset
