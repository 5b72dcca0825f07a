/*
 * Sorts cell codes into kinds and turns them into characters. kindOf makes the decision the other
 * two functions build on: glyphFor answers only for codes it calls Glyph, while screenText has its
 * own table for the drawn kinds and passes the rest to glyphFor. Nothing here keeps state, so the
 * calls need no order.
 */
#include "LcdCharacterSet.h"

namespace lcd_charset {

// Unlisted codes between the drawn ones fall to the default: 198 is no box line here and keeps its
// ISO 8859-1 character. A code added to BoxLines or Block also needs an entry in screenText, which
// otherwise shows it as a blank.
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
    // The first 256 Unicode values equal ISO 8859-1, so the code itself is the answer unless a
    // case replaces it: 65 stays A, 24 becomes an up arrow.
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

// Yields exactly one character for every code, so text built cell by cell keeps the screen's
// columns.
QString screenText(unsigned char code)
{
    switch (kindOf(code)) {
    case CellKind::Blank:
        return QStringLiteral(" ");
    case CellKind::BoxLines:
    case CellKind::Block: {
        char16_t unit = u' ';
        switch (code) {
        case 179: unit = u'\u2502'; break;
        case 185: unit = u'\u2563'; break;
        case 186: unit = u'\u2551'; break;
        case 187: unit = u'\u2557'; break;
        case 188: unit = u'\u255D'; break;
        case 191: unit = u'\u2510'; break;
        case 192: unit = u'\u2514'; break;
        case 193: unit = u'\u2534'; break;
        case 194: unit = u'\u252C'; break;
        case 195: unit = u'\u251C'; break;
        case 196: unit = u'\u2500'; break;
        case 197: unit = u'\u253C'; break;
        case 200: unit = u'\u255A'; break;
        case 201: unit = u'\u2554'; break;
        case 202: unit = u'\u2569'; break;
        case 203: unit = u'\u2566'; break;
        case 204: unit = u'\u2560'; break;
        case 205: unit = u'\u2550'; break;
        case 206: unit = u'\u256C'; break;
        case 217: unit = u'\u2518'; break;
        case 218: unit = u'\u250C'; break;
        case 219: unit = u'\u2588'; break;
        case 220: unit = u'\u2584'; break;
        case 221: unit = u'\u258C'; break;
        case 222: unit = u'\u2590'; break;
        case 223: unit = u'\u2580'; break;
        default: break;
        }
        return QString(QChar(unit));
    }
    case CellKind::Glyph:
        break;
    }
    const QString glyph = glyphFor(code);
    // An unchanged glyph below 32 means glyphFor has no symbol for it. Code 1 therefore becomes
    // U+2401, while 24 has already become an arrow and is returned as it is.
    if (code < 32 && glyph == QString(QChar(char16_t(code))))
        return QString(QChar(char16_t(0x2400 + code)));
    return glyph;
}

}  // namespace lcd_charset
