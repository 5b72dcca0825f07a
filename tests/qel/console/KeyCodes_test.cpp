/*
 * Checks the functions that split a 16-bit key code into parts and build one from a key number,
 * then the rectangle and clamp helpers of the screen geometry. The tests share no state, so their
 * order is free. Parts are compared with literal values, so a change of the bit layout shows up
 * here.
 */
#include <gtest/gtest.h>

#include "console/KeyCodes.h"
#include "values/ScreenGeometry.h"

TEST(KeyCodes, TakesCodesApart)
{
    struct Case {
        int16_t code;
        int16_t nonascii, keyNumber, modifiers, softkey;
    };
    // The high byte is the key number, the low byte the modifiers. Soft keys count from key 96, so
    // 0x6440 gives key 100 and soft key 100 - 95 = 5.
    const Case cases[] = {
        {255, 0, 0, 255, 0},
        {256, 1, 1, 0, 0},
        {-1, 1, 255, 255, 160},
        {int16_t(0x8300), 1, 131, 0, 36},  // a soft key of a high level, negative
        {0x6000, 1, 96, 0, 1},             // f1
        {0x6440, 1, 100, 0x40, 5},         // f5, level applied
        {0x5F00, 1, 95, 0, 0},
        {0x1D00, 1, 29, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsNonasciiKey(c.code), c.nonascii);
        EXPECT_EQ(GetKeyCode(c.code), c.keyNumber);
        EXPECT_EQ(GetModifiers(c.code), c.modifiers);
        EXPECT_EQ(IsSoftkey(c.code), c.softkey);
    }
}

TEST(KeyCodes, ModifierBitsAreReadWithoutLookingAtTheKind)
{
    EXPECT_EQ(IsShifted('A'), 1);  // callers test IsNonasciiKey first
    EXPECT_EQ(IsShifted(0x1B01), 1);
    EXPECT_EQ(IsCtrled(0x1B01), 0);
    EXPECT_EQ(IsCtrled(0x2503), 1);
    EXPECT_EQ(IsShifted(0x2503), 1);
}

TEST(KeyCodes, TheStopKeyIsExactlyControlEscapeWithoutModifier)
{
    EXPECT_EQ(KeyCode::Stop, 0x1D00);
    EXPECT_TRUE(IsStopKey(0x1D00));
    EXPECT_FALSE(IsStopKey(0x1D01));
    EXPECT_FALSE(IsStopKey(0x1B02));
    EXPECT_EQ(MakeKeyCode(KeyNumber::Stop), KeyCode::Stop);
    EXPECT_EQ(MakeKeyCode(KeyNumber::Escape, KeyModifier::Shift | KeyModifier::Control), KeyCode::ShiftControlEscape);
    EXPECT_EQ(MakeKeyCode(SoftKeyNumber(36)), int16_t(0x8300));
}

TEST(ScreenGeometry, SetMRectTakesLeftTopRightBottom)
{
    MRect r;
    SetMRect(&r, 1, 2, 40, 8);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 8);
    EXPECT_EQ(r.right, 40);
    // Both edges count: 40 columns by 7 rows give 280.
    EXPECT_EQ(RectSize(r), 280);
    EXPECT_EQ(RectSize(MakeMRect(0, 0, 39, 15)), 640);
    // The product keeps its low 16 bits.
    EXPECT_EQ(RectSize(MakeMRect(1, 1, 300, 300)), int16_t(90000 & 0xFFFF));
}

TEST(ScreenGeometry, ClampingTestsTheLowBoundFirst)
{
    EXPECT_EQ(ClampCoordinate(0, 1, 40), 1);
    EXPECT_EQ(ClampCoordinate(99, 1, 8), 8);
    // The low bound 1 lies above the high bound 0 here, and the low one wins.
    EXPECT_EQ(ClampCoordinate(5, 1, 0), 1);
}
