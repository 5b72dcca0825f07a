/*
 * Checks the 5x5 font against pictures typed in as text, then the choice of an upright or turned
 * glyph by direction, then the quarter turns themselves. A picture is folded into a 32-bit mask
 * with the top-left pixel in bit 31 and the others following row by row, and that mask is compared
 * with the one the font returns. Bits 0 to 6 lie outside the 25 pixels, which is why the turning
 * checks mask them off. Nothing is drawn, and the tests share only the picture table and its
 * helpers.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "graphics/IconChar.h"

namespace {

// The cast has to be explicit: 230 and 248 do not fit a signed char, and the braced rows of the
// table would reject them as narrowing.
constexpr char Code(int c)
{
    return static_cast<char>(c);
}

// The glyph a picture shows: five rows top to bottom, separated by '/', X for
// a set pixel.
GlyphMask FromPicture(const std::string& picture)
{
    GlyphMask mask = 0;
    int bit = 31;
    for (char c : picture) {
        if (c == '/')
            continue;
        // The pixel in row r and column c, both from 0, is bit 31 - (5r + c). For 'A' the rows
        // 01100 10010 10010 11110 10010 give 0x64A5E900.
        if (c == 'X')
            mask |= GlyphMask{1} << bit;
        --bit;
    }
    // 25 cells take the counter from 31 down to 6, so a picture with a cell too few or too many is
    // reported here with its text.
    EXPECT_EQ(bit, 6) << picture;
    return mask;
}

struct PictureRow {
    char c;
    const char* picture;
};

// Every glyph of the font as drawn in the device's documentation.
const PictureRow kPictures[] = {
    {' ', "...../...../...../...../....."}, {'A', ".XX../X..X./X..X./XXXX./X..X."},
    {'B', "XXX../X..X./XXX../X..X./XXX.."}, {'C', ".XXX./X..../X..../X..../.XXX."},
    {'D', "XXX../X..X./X..X./X..X./XXX.."}, {'E', "XXXX./X..../XXX../X..../XXXX."},
    {'F', "XXXX./X..../XXX../X..../X...."}, {'G', ".XXX./X..../X.XX./X..X./.XXX."},
    {'H', "X..X./X..X./XXXX./X..X./X..X."}, {'I', ".XXX./..X../..X../..X../.XXX."},
    {'J', ".XXX./..X../..X../X.X../XXX.."}, {'K', "X..X./X.X../XX.../X.X../X..X."},
    {'L', "X..../X..../X..../X..../XXXX."}, {'M', "X..X./XXXX./X..X./X..X./X..X."},
    {'N', "X..X./XX.X./XX.X./X.XX./X..X."}, {'O', ".XX../X..X./X..X./X..X./.XX.."},
    {'P', "XXX../X..X./XXX../X..../X...."}, {'Q', ".XX../X..X./X..X./X.XX./.X.XX"},
    {'R', "XXX../X..X./XXXX./X.X../X..X."}, {'S', ".XXX./X..../.XX../...X./XXX.."},
    {'T', "XXXXX/..X../..X../..X../..X.."}, {'U', "X..X./X..X./X..X./X..X./XXXX."},
    {'V', "X..X./X..X./X..X./X..X./.XX.."}, {'W', "X..X./X..X./X..X./XXXX./X..X."},
    {'X', "X..X./X..X./.XX../X..X./X..X."}, {'Y', "X..X./X..X./.XX../..X../..X.."},
    {'Z', "XXXX./...X./..X../.X.../XXXX."}, {'1', "..X../.XX../..X../..X../.XXX."},
    {'2', ".XX../X..X./..X../.X.../XXXX."}, {'3', "XXXX./...X./..X../...X./XXXX."},
    {'4', "X..X./X..X./XXXX./...X./...X."}, {'5', "XXXX./X..../XXX../...X./XXX.."},
    {'6', ".X.../X..../XXX../X..X./.XX.."}, {'7', "XXXX./...X./..X../.X.../X...."},
    {'8', ".XX../X..X./.XX../X..X./.XX.."}, {'9', ".XXX./X..X./.XXX./...X./..X.."},
    {'0', ".XX../X..X./X..X./X..X./.XX.."}, {'.', "...../...../...../...../..X.."},
    {',', "...../...../...../..X../.X..."}, {':', "...../...../..X../...../..X.."},
    {'+', "...../..X../.XXX./..X../....."}, {'-', "...../...../.XXX./...../....."},
    {'/', "....X/...X./..X../.X.../X...."}, {'_', "...../...../...../...../XXXXX"},
    {'%', "XX.X./X.X../.X.X./X.XX./....."}, {Code(230), "X..X./X..X./X..X./XXX../X...."},
    {Code(248), ".XX../X..X./.XX../...../....."}, {Code(127), "...../..X../.X.X./X...X/XXXXX"},
    {Code(1), "..X../..X../XXXXX/..X../..X.."}, {Code(2), "...../.X.X./..X../.X.X./....."},
    {Code(3), "...../..X../.XXX./..X../....."}, {Code(4), "..X../.X.X./X...X/.X.X./..X.."},
    {Code(5), "...../..X../.X.X./X...X/XXXXX"}, {Code(6), "...../.XXX./.XXX./.XXX./....."},
    {Code(7), "...../..X../.XXX./XXXXX/....."}, {Code(8), "...../XXXXX/.XXX./..X../....."},
    {Code(9), ".X.../.XX../.X.X./.XX../.X..."}, {Code(10), "...X./..XX./.X.X./..XX./...X."},
    {Code(11), "..X../.XXX./X.X.X/..X../..X.."}, {Code(12), "XX.../XXX../XXXX./XXX../XX..."},
    {Code(13), "..XX./.XXX./XXXX./.XXX./..XX."},
};

}  // namespace

TEST(IconChar, EveryGlyphMatchesItsPicture)
{
    const IconChar font;
    // An ASSERT, because the loop indexes the font's table by picture row. The pictures must also
    // stand in the table's order, since the characters are compared row by row.
    ASSERT_EQ(std::size(kPictures), size_t(IconChar::kGlyphCount));
    for (size_t i = 0; i < std::size(kPictures); ++i) {
        const PictureRow& row = kPictures[i];
        EXPECT_EQ(IconChar::GlyphTable()[i].c, row.c) << "row " << i + 1;
        // Q carries bit 4 beside its picture; it draws nothing.
        const GlyphMask extra = row.c == 'Q' ? 0x10 : 0;
        EXPECT_EQ(font.Icon5x5(row.c, 0), FromPicture(row.picture) | extra) << "row " << i + 1;
    }
}

TEST(IconChar, LookUpAndDirections)
{
    const IconChar font;
    EXPECT_EQ(font.Icon5x5('A', 0), 0x64A5E900u);
    EXPECT_EQ(font.Icon5x5('A', 2), 0x64A5E900u) << "any other direction is upright";
    // 0x18C000 is bits 20, 19, 15 and 14: a block of two by two pixels in rows 2 and 3, columns 1
    // and 2, counted from 0. Direction 1 gives the same value, so the block is not turned.
    EXPECT_EQ(font.Icon5x5('a', 0), 0x18C000u) << "no lower case: the missing-glyph block";
    EXPECT_EQ(font.Icon5x5('a', 1), 0x18C000u);
    EXPECT_EQ(font.Icon5x5('#', -1), 0x18C000u);
    for (int dir : {-1, 0, 1})
        EXPECT_EQ(font.Icon5x5(' ', dir), 0u) << dir;
    // Direction 1 turns right and -1 turns left. '_' shows this well because its only row becomes
    // a single column.
    EXPECT_EQ(font.Icon5x5('_', 1), IconChar::RotateRight(0x00000F80));
    EXPECT_EQ(font.Icon5x5('_', -1), IconChar::RotateLeft(0x00000F80));
}

TEST(IconChar, QuarterTurns)
{
    // The bottom row turned right is the left column, turned left the right one.
    EXPECT_EQ(IconChar::RotateRight(0x00000F80), 0x84210800u);
    EXPECT_EQ(IconChar::RotateLeft(0x00000F80), 0x08421080u);
    // A glyph with its top-left pixel set stays within 32 bits when turned.
    EXPECT_EQ(IconChar::RotateLeft(IconChar::RotateRight(0xF4390F00)), 0xF4390F00u);

    // The mask of Q with its extra bit 4 set. A turn moves only the 25 pixel bits, so that bit is
    // gone afterwards.
    GlyphMask q = 0x64A56590;
    for (int i = 0; i < 4; ++i)
        q = IconChar::RotateRight(q);
    EXPECT_EQ(q, 0x64A56580u) << "four turns give the glyph back without its unused bits";

    for (const IconChar::Glyph& g : IconChar::GlyphTable()) {
        GlyphMask right = g.mask, left = g.mask;
        for (int i = 0; i < 4; ++i) {
            right = IconChar::RotateRight(right);
            left = IconChar::RotateLeft(left);
        }
        // The character is printed through unsigned char so that a code such as 230 does not show
        // as a negative number.
        EXPECT_EQ(right, g.mask & ~0x7Fu) << int(static_cast<unsigned char>(g.c));
        EXPECT_EQ(left, g.mask & ~0x7Fu) << int(static_cast<unsigned char>(g.c));
        EXPECT_EQ(IconChar::RotateLeft(IconChar::RotateRight(g.mask)), g.mask & ~0x7Fu);
    }
}
