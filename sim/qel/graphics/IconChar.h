#pragma once

#include <array>
#include <cstdint>
#include <map>

// A 5 x 5 glyph of the graphics screens' icon font in bits 7 to 31: the
// pixel in row r (0 at the top) and column c (0 at the left) is bit
// 31 - (5r + c). Bits 0 to 6 carry nothing. Always 32 bits wide, so that a
// turned glyph never spills into higher bits.
using GlyphMask = uint32_t;

// One glyph in its three forms.
struct RotCharSet {
    GlyphMask upright = 0;
    GlyphMask right = 0;   // a quarter turn clockwise (text written downward)
    GlyphMask left = 0;    // a quarter turn counter-clockwise (text written upward)
};

// The icon font: capitals, digits, a few signs and the plot-point symbols of
// codes 1 to 13, each upright or turned either way. The device has one (see
// OSIconFont); it never changes after construction.
class IconChar {
public:
    // What a character outside the font draws: a 2 x 2 block in rows 2 and
    // 3, columns 1 and 2.
    static constexpr GlyphMask kMissingGlyph = 0x18C000;

    struct Glyph {
        char c;
        GlyphMask mask;
    };
    static constexpr int kGlyphCount = 61;
    // The font as built into the device, in table order.
    static const std::array<Glyph, kGlyphCount>& GlyphTable();

    IconChar();
    virtual ~IconChar();
    IconChar(const IconChar&) = delete;
    IconChar& operator=(const IconChar&) = delete;

    // The glyph of c (matched exactly: there are no lower-case letters): dir
    // 1 turned right, -1 turned left, anything else upright.
    virtual GlyphMask Icon5x5(char c, int dir) const;

    // A glyph turned a quarter turn; bits 0 to 6 of the result are clear.
    static GlyphMask RotateRight(GlyphMask mask);
    static GlyphMask RotateLeft(GlyphMask mask);

private:
    void BuildRotSet();

    std::map<char, RotCharSet> charSet_;
};

// The device's icon font, made at its first use.
const IconChar& OSIconFont();
