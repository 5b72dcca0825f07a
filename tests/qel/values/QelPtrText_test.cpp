/*
 * Points handles at local variables, assigns text to them and reads the variables back, so each
 * result is what was really stored. The cases separate three outcomes: a number is found and
 * converted to the variable's type, the scan reaches the end of the text and the old value stays,
 * or the scan stops at something that is no number and zero is stored.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "values/QelPtr.h"

namespace {

TEST(QelPtrText, NumbersAreReadFromText) {
    int64_t l = 0;
    QelPtr longValue(qtLong, &l);
    EXPECT_TRUE(longValue.SetValue("0x1F"));
    EXPECT_EQ(l, 31);
    EXPECT_TRUE(longValue.SetValue("  -17 and more"));
    EXPECT_EQ(l, -17);
    EXPECT_TRUE(longValue.SetValue("\"42\""));
    EXPECT_EQ(l, 42);

    int16_t i = 0;
    QelPtr intValue(qtInt, &i);
    // Characters that cannot start a number are skipped, so the scan passes "abc " and reads 12.
    EXPECT_TRUE(intValue.SetValue("abc 12"));
    EXPECT_EQ(i, 12);
    // 70000 is 65536 + 4464, so the 16-bit variable keeps 4464.
    EXPECT_TRUE(intValue.SetValue("70000"));
    EXPECT_EQ(i, static_cast<int16_t>(70000 & 0xFFFF));

    int8_t c = 0;
    QelPtr charValue(qtChar, &c);
    EXPECT_TRUE(charValue.SetValue("'A'"));
    EXPECT_EQ(c, 'A');

    double d = 0;
    QelPtr doubleValue(qtDouble, &d);
    EXPECT_TRUE(doubleValue.SetValue("t = 2.5e1"));
    EXPECT_DOUBLE_EQ(d, 25.0);
    // A colon makes the text a sexagesimal number: 1 + 30/60 = 1.5.
    EXPECT_TRUE(doubleValue.SetValue("\"1:30\""));
    EXPECT_DOUBLE_EQ(d, 1.5);

    float f = 0;
    QelPtr floatValue(qtFloat, &f);
    EXPECT_TRUE(floatValue.SetValue("0.5"));
    EXPECT_FLOAT_EQ(f, 0.5f);
}

TEST(QelPtrText, NumericAssignmentNarrowsAsStored) {
    int8_t c = 0;
    QelPtr charValue(qtChar, &c);
    EXPECT_TRUE(charValue.SetValue(300.7));
    EXPECT_EQ(c, 44);
}

TEST(QelPtrText, TheEndOfTheTextRefusesAndKeepsTheValue) {
    double d = 3.5;
    QelPtr doubleValue(qtDouble, &d);
    EXPECT_FALSE(doubleValue.SetValue(""));
    EXPECT_FALSE(doubleValue.SetValue("   "));
    EXPECT_FALSE(doubleValue.SetValue(static_cast<const char*>(nullptr)));
    EXPECT_DOUBLE_EQ(d, 3.5);

    int64_t l = 9;
    QelPtr longValue(qtLong, &l);
    // Nothing here can start a number, so the scan runs off the end and the 9 survives.
    EXPECT_FALSE(longValue.SetValue("no digits"));
    EXPECT_EQ(l, 9);
}

TEST(QelPtrText, NoNumberAtTheScanPositionStoresZero) {
    int64_t l = 9;
    QelPtr longValue(qtLong, &l);
    // The minus sign stops the scan, but no digit follows it. Zero is stored, the call succeeds,
    // and the 5 further on is not reached.
    EXPECT_TRUE(longValue.SetValue("-x 5"));
    EXPECT_EQ(l, 0);
}

TEST(QelPtrText, OtherTypesRefuse) {
    QelPtr pointerTarget;
    QelPtr pointer(qtPtr, &pointerTarget);
    EXPECT_FALSE(pointer.SetValue("12"));
    EXPECT_FALSE(QelPtr().SetValue("12"));
    EXPECT_FALSE(QelPtr(qtStkLong, nullptr).SetValue("12"));
}

}  // namespace
