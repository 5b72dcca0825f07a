/*
 * Expands a table of upright 5 x 5 bit masks into a map that holds each glyph upright and turned
 * both ways. The turning is done once, in the constructor, so drawing a character is only a
 * lookup. Both turns share one builder that asks, for each target pixel, which source pixel lands
 * there.
 */
#include "graphics/IconChar.h"

namespace {

constexpr char Code(int c)
{
    // The cast is needed where char is signed, since 230 does not fit and braces refuse a
    // narrowing constant. Table and map both use char, so a caller's character of that code still
    // matches.
    return static_cast<char>(c);
}

// The device's glyphs. Codes 1 to 13 are the plot-point symbols; 230 is mu,
// 248 the degree sign and 127 delta.
constexpr std::array<IconChar::Glyph, IconChar::kGlyphCount> kGlyphs{{
    {' ', 0x00000000}, {'A', 0x64A5E900}, {'B', 0xE4B92E00}, {'C', 0x74210700}, {'D', 0xE4A52E00},
    {'E', 0xF4390F00}, {'F', 0xF4390800}, {'G', 0x742D2700}, {'H', 0x94BD2900}, {'I', 0x71084700},
    {'J', 0x71094E00}, {'K', 0x95314900}, {'L', 0x84210F00}, {'M', 0x97A52900}, {'N', 0x96B56900},
    {'O', 0x64A52600}, {'P', 0xE4B90800}, {'Q', 0x64A56590}, {'R', 0xE4BD4900}, {'S', 0x74182E00},
    {'T', 0xF9084200}, {'U', 0x94A52F00}, {'V', 0x94A52600}, {'W', 0x94A5E900}, {'X', 0x94992900},
    {'Y', 0x94984200}, {'Z', 0xF0888F00}, {'1', 0x23084700}, {'2', 0x64888F00}, {'3', 0xF0882F00},
    {'4', 0x94BC2100}, {'5', 0xF4382E00}, {'6', 0x44392600}, {'7', 0xF0888800}, {'8', 0x64992600},
    {'9', 0x749C2200}, {'0', 0x64A52600}, {'.', 0x00000200}, {',', 0x00004400}, {':', 0x00080200},
    {'+', 0x011C4000}, {'-', 0x001C0000}, {'/', 0x08888800}, {'_', 0x00000F80}, {'%', 0xD5156000},
    {Code(230), 0x94A5C800}, {Code(248), 0x64980000}, {Code(127), 0x01151F80}, {Code(1), 0x213E4200},
    {Code(2), 0x0288A000}, {Code(3), 0x011C4000}, {Code(4), 0x22A2A200}, {Code(5), 0x01151F80},
    {Code(6), 0x039CE000}, {Code(7), 0x011DF000}, {Code(8), 0x07DC4000}, {Code(9), 0x4314C400},
    {Code(10), 0x11946100}, {Code(11), 0x23AA4200}, {Code(12), 0xC73DCC00}, {Code(13), 0x33BCE300},
}};

bool PixelAt(GlyphMask mask, int row, int col)
{
    // The top-left pixel (0, 0) is bit 31 and the bottom-right one (4, 4) is bit 31 - 24 = 7.
    return (mask >> (31 - (5 * row + col))) & 1u;
}

// A new glyph whose pixel (r, c) is source(r, c), built from the top-left
// pixel to the bottom-right one.
template <class Source>
GlyphMask Build(Source source)
{
    // Starting from zero leaves bits 0 to 6 clear whatever the source mask held there. The shifted
    // 1 is unsigned, so reaching bit 31 is well defined.
    GlyphMask out = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (source(r, c))
                out |= GlyphMask{1} << (31 - (5 * r + c));
    return out;
}

}  // namespace

const std::array<IconChar::Glyph, IconChar::kGlyphCount>& IconChar::GlyphTable()
{
    return kGlyphs;
}

IconChar::IconChar()
{
    BuildRotSet();
}

IconChar::~IconChar() = default;

void IconChar::BuildRotSet()
{
    // The upright form is stored just as the table has it; only the turned ones pass through
    // Build. If a code stood twice in the table, the later entry would win.
    for (const Glyph& g : kGlyphs)
        charSet_[g.c] = RotCharSet{g.mask, RotateRight(g.mask), RotateLeft(g.mask)};
}

GlyphMask IconChar::RotateRight(GlyphMask mask)
{
    // Target (0, 0) reads source (4, 0): the bottom-left pixel goes to the top-left corner, a
    // clockwise turn.
    return Build([mask](int r, int c) { return PixelAt(mask, 4 - c, r); });
}

GlyphMask IconChar::RotateLeft(GlyphMask mask)
{
    // Target (0, 0) reads source (0, 4): the top-right pixel goes to the top-left corner, the
    // inverse of RotateRight.
    return Build([mask](int r, int c) { return PixelAt(mask, c, 4 - r); });
}

GlyphMask IconChar::Icon5x5(char c, int dir) const
{
    // A space is found here with an empty mask, so it draws blank and not as the missing glyph.
    const auto found = charSet_.find(c);
    if (found == charSet_.end())
        return kMissingGlyph;
    switch (dir) {
    case 1: return found->second.right;
    case -1: return found->second.left;
    default: return found->second.upright;
    }
}

const IconChar& OSIconFont()
{
    // A local static is built on the first call, and later calls return the same object.
    static const IconChar font;
    return font;
}
