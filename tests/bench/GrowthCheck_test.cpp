// The benchmarks' growth check: which size-against-time tables pass.
#include <gtest/gtest.h>

#include "GrowthCheck.h"

TEST(GrowthCheck, ReadsTheSizeFromTheFirstArgument)
{
    struct Case {
        const char* family;
        const char* args;
        const char* settings;
        bool isRow;
        const char* table;
        int64_t size;
    };
    const Case cases[] = {
        {"TextGrownByPieces", "1000", "", true, "TextGrownByPieces/*", 1000},
        {"FeedShownAt1ms", "100000/1", "iterations:1", true, "FeedShownAt1ms/*/1/iterations:1", 100000},
        {"BM_LoadTagTextFile", "items:1000/shape:2", "", true, "BM_LoadTagTextFile/*/shape:2", 1000},
        {"BM_TrackerSample", "", "", false, "", 0},
        {"Named", "mode:fast", "", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + "/" + c.args);
        GrowthCheck::Row row;
        ASSERT_EQ(c.isRow, GrowthCheck::ParseRow(c.family, c.args, c.settings, row));
        if (c.isRow) {
            EXPECT_EQ(c.table, row.table);
            EXPECT_EQ(c.size, row.size);
        }
    }
}

TEST(GrowthCheck, JudgesTheTwoLargestSizesOfEachTable)
{
    const std::vector<GrowthCheck::Row> rows = {
        // Linear, after a slow start that the check does not look at.
        {"linear", 1000, 5.0}, {"linear", 10000, 0.01}, {"linear", 100000, 0.1},
        // Quadratic: 100x for 10x.
        {"square", 1000, 1e-3}, {"square", 10000, 0.1},
        // Exactly 3x a doubling passes; a hair more fails.
        {"edge", 2000, 3.0}, {"edge", 1000, 1.0},
        {"over", 1000, 1.0}, {"over", 2000, 3.01},
        // A repeated size counts with its best time; one size alone is no table.
        {"repeated", 100, 1.0}, {"repeated", 200, 9.0}, {"repeated", 200, 2.0},
        {"single", 100, 1.0},
    };
    const std::vector<GrowthCheck::Verdict> verdicts = GrowthCheck::Judge(rows);
    ASSERT_EQ(5u, verdicts.size());
    const std::pair<const char*, bool> expected[] = {
        {"linear", true}, {"square", false}, {"edge", true}, {"over", false}, {"repeated", true}};
    for (size_t i = 0; i < verdicts.size(); ++i) {
        EXPECT_EQ(expected[i].first, verdicts[i].table);
        EXPECT_EQ(expected[i].second, verdicts[i].passes) << verdicts[i].table;
    }
    EXPECT_EQ(10000, verdicts[0].smallerSize);
    EXPECT_NEAR(4.0, verdicts[1].perDoubling, 1e-9);   // 100x for 10x is 4x a doubling

    bool allPass = true;
    const std::string report = GrowthCheck::Report(verdicts, allPass);
    EXPECT_FALSE(allPass);
    EXPECT_NE(std::string::npos, report.find("FAIL"));
}
