#include "LcdCharacterSet.h"

namespace lcd_charset {

CellKind kindOf(unsigned char code)
{
    switch (code) {
    case 0:
    case 32:
        return CellKind::Blank;
    case 179:
    case 191: case 192: case 193: case 194: case 195: case 196: case 197:
    case 217: case 218:
    case 185: case 186: case 187: case 188:
    case 200: case 201: case 202: case 203: case 204: case 205: case 206:
        return CellKind::BoxLines;
    case 219: case 220: case 221: case 222: case 223:
        return CellKind::Block;
    default:
        return CellKind::Glyph;
    }
}

QString glyphFor(unsigned char code)
{
    if (kindOf(code) != CellKind::Glyph)
        return {};
    char16_t unit = code;
    switch (code) {
    case 4: unit = u'\u25C6'; break;    // black diamond
    case 9: unit = u'\u25FE'; break;    // black medium small square
    case 16: unit = u'\u25B6'; break;   // black right-pointing triangle
    case 17: unit = u'\u25C2'; break;   // black left-pointing small triangle
    case 24: unit = u'\u2191'; break;   // arrows: up, down, right, left
    case 25: unit = u'\u2193'; break;
    case 26: unit = u'\u2192'; break;
    case 27: unit = u'\u2190'; break;
    case 30: unit = u'\u25B2'; break;   // black up-pointing triangle
    case 31: unit = u'\u25BC'; break;   // black down-pointing triangle
    case 127: unit = u'\u0394'; break;  // capital delta
    case 227: unit = u'\u03C0'; break;  // small pi
    case 230: unit = u'\u00B5'; break;  // micro sign
    case 248: unit = u'\u00B0'; break;  // degree sign
    default: break;
    }
    return QString(QChar(unit));
}

}  // namespace lcd_charset
