/*
 * Pins the printed name that belongs to a type code and which codes count as complex objects,
 * single numbers or floating-point values.
 */
#include <gtest/gtest.h>

#include "values/QelPtr.h"

TEST(QelType, PrintedNames)
{
    // Codes below, between or above the known ones, such as -1, 31 and 99, must give a name too
    // and not read outside a table.
    const struct { int code; const char* name; } cases[] = {
        {0, "Unknown!"}, {31, "Unknown!"}, {99, "Unknown!"}, {-1, "Unknown!"},
        {1, "StkLong"}, {8, "Ptr"}, {16, "IOpath"}, {22, "RTG Mgr"},
        {29, "UserStruct[*]"}, {30, "ExcelFileBuilder"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(QelPtr(static_cast<QelType>(c.code), nullptr).TypeName(), c.name) << c.code;
}

TEST(QelType, Families)
{
    EXPECT_TRUE(IsComplexObject(qtStructArray));
    EXPECT_TRUE(IsComplexObject(qtUserStruct));
    EXPECT_FALSE(IsComplexObject(qtCurveFit));
    // The loop relies on these codes being consecutive in the enumeration.
    for (int t = qtEditInfo; t <= qtListBox; ++t)
        EXPECT_FALSE(IsComplexObject(static_cast<QelType>(t)));
    EXPECT_FALSE(IsComplexObject(qtRmtVarList));
    EXPECT_TRUE(QelPtr(qtStkDouble, nullptr).IsSingleValueNumeric());
    // A pointer may lead to a number but is not one itself.
    EXPECT_FALSE(QelPtr(qtPtr, nullptr).IsSingleValueNumeric());
    EXPECT_TRUE(QelPtr(qtFloat, nullptr).IsSingleValueFloat());
}
