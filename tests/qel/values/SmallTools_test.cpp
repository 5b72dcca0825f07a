/*
 * Checks two small helpers by table and by sequence: the look-up from a declaration word, in
 * upper, lower or mixed case, to its type, and the record of which consumers have already had the
 * current tick.
 */
#include <gtest/gtest.h>

#include "values/QelBuildTool.h"
#include "values/TickFanOut.h"

TEST(QelBuildTool, DeclarationKeywords)
{
    const QelBuildTool tool;
    const struct {
        const char* word;
        QelType type;
    } cases[] = {
        {"double", qtDouble}, {"Double", qtDouble}, {"DOUBLE", qtDouble}, {"STRUCT", qtStructDef},
        {"XLB", qtXLBuilder}, {"fctkeys", qtSoftKeys}, {"path", qtIOPath}, {"UserStruct", qtEmpty}, {"", qtEmpty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tool.GetType(c.word), c.type) << c.word;
    EXPECT_EQ(tool.GetType(nullptr), qtEmpty);
}

TEST(TickFanOut, EachConsumerSeesEachTickOnce)
{
    TickFanOut ticks;
    EXPECT_FALSE(ticks.Ask(0, false));
    EXPECT_TRUE(ticks.Ask(1, true));
    EXPECT_TRUE(ticks.Ask(0, false));
    EXPECT_FALSE(ticks.Ask(0, false));
    // Consumer 1 used up this tick with the Ask that brought it in.
    EXPECT_FALSE(ticks.Ask(1, false));
    // Consumers 0 and 16 share one bit.
    EXPECT_TRUE(ticks.Ask(16, true));
    EXPECT_FALSE(ticks.Ask(0, false));
    EXPECT_TRUE(ticks.Ask(15, false));
}
