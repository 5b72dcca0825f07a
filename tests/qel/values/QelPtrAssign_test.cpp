/*
 * Tests assignment from one handle to another by type: scalars convert directly, other sources are
 * read from their text form, a pointer takes what the source pointer holds, an array takes the
 * value into its elements, and types without assignment return false.
 */
#include <gtest/gtest.h>

#include "HeldValues.h"

TEST(QelPtrAssign, ScalarsConvertBetweenEachOther)
{
    Held i(qtInt), d(qtDouble), c(qtChar), l(qtLong);
    d.h.SetValue(70000.9);
    EXPECT_TRUE(i.h.SetValue(d.h));
    // The fraction is cut off and 70000 wraps in 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(i.h.LValue(), 4464);
    c.h.SetValue(-3L);
    EXPECT_TRUE(d.h.SetValue(c.h));
    EXPECT_EQ(d.h.DValue(), -3.0);
    EXPECT_TRUE(l.h.SetValue(i.h));
    EXPECT_EQ(l.h.LValue(), 4464);
}

TEST(QelPtrAssign, OtherSourcesGoThroughTheirTextForm)
{
    Held i(qtInt), d(qtDouble), text(qtCharArray);
    SetText(text, "abc 12");
    EXPECT_TRUE(i.h.SetValue(text.h));
    // The word before the number is skipped instead of ending the read with 0.
    EXPECT_EQ(i.h.LValue(), 12);
    SetText(text, "2.5e1");
    EXPECT_TRUE(d.h.SetValue(text.h));
    EXPECT_EQ(d.h.DValue(), 25.0);
    // A stack number is no scalar: its text form "{ StkLong }" holds no number.
    long n = 9;
    i.h.SetValue(1L);
    i.h.SetValue(QelPtr(qtStkLong, &n));
    EXPECT_NE(i.h.LValue(), 9);
}

TEST(QelPtrAssign, PointersTakeOneLevel)
{
    Held p(qtPtr), q(qtPtr), d(qtDouble);
    EXPECT_TRUE(q.h.SetValue(d.h));
    EXPECT_EQ(*static_cast<QelPtr*>(q.h.ptr), d.h);
    EXPECT_TRUE(p.h.SetValue(q.h));   // p takes what q holds, not q itself
    EXPECT_EQ(*static_cast<QelPtr*>(p.h.ptr), d.h);
    // A Ptr handle without storage empties p; it is not refused.
    EXPECT_TRUE(p.h.SetValue(QelPtr(qtPtr, nullptr)));
    EXPECT_TRUE(static_cast<QelPtr*>(p.h.ptr)->IsEmpty());
}

TEST(QelPtrAssign, TargetsWithoutAssignmentRefuse)
{
    Held d(qtDouble);
    int anything = 0;
    EXPECT_FALSE(QelPtr(qtFct, &anything).SetValue(d.h));
    EXPECT_FALSE(QelPtr(qtIOPath, &anything).SetValue(d.h));
    EXPECT_FALSE(QelPtr().SetValue(d.h));
}

TEST(QelPtrAssign, ArraysTakeValuesThroughTheirInterface)
{
    Held array(qtDoubleArray, 3), seven(qtLong);
    Fill(array, {1, 2, 3});
    seven.h.SetValue(7L);
    EXPECT_TRUE(array.h.SetValue(seven.h));
    // The single 7 goes into each of the three elements, in place of 1, 2 and 3.
    EXPECT_EQ(array.h.SValue(false), "7 7 7 ");
}
