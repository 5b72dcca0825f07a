// The ST keywords in programs built from source.
#include "FitFixture.h"

#include "fit/QelAppSTManager.h"
#include "fit/StatTrackerPackage.h"

namespace {

using StKeywords = FitFixture;

// A name list with CO2 (id 3) and H2O (id 7), a set made by STNEW over it in
// s and a declared set without a list.
std::string WithSet(const std::string& body)
{
    return ":DOUBLE co2 400 :INT h2o 20 :NAMELIST n { { \"CO2\" co2 3 } { \"H2O\" h2o 7 } } "
           ":STTR decl :PTR s co2 :CHAR name[20] \"kept\" "
           ":FCT main { n 99 STNEW &s = " +
           body + " }";
}

}  // namespace

TEST_F(StKeywords, WrongOperandsAreReportedAsTheirErrors)
{
    struct Case {
        const char* body;
        const char* error;
        const char* details;
        std::vector<long> stack;
    };
    const Case cases[] = {
        {"5 STSIZE", "ERROR: STTR required", nullptr, {}},
        {"s STFREE s STSIZE", "ERROR: STTR required", "Details: The tracker set was freed", {}},
        {"5 5 STNEW", "ERROR: NameList required", nullptr, {}},
        {"name s STFLUSH", "ERROR: NameList required", nullptr, {}},
        // Not fatal: -1, T removed, the set unchanged.
        {"60 5 s STADD s STSIZE", "ERROR: Missing ID in STTR", "Details: ID value = 5", {-1, 0}},
        {"60 3 decl STADD decl STSIZE", "ERROR: STADD with id but Vars=0", nullptr, {-1, 0}},
    };
    for (const Case& c : cases) {
        const auto errors = RunProgram(WithSet(c.body));
        ASSERT_EQ(1u, errors.size()) << c.body;
        EXPECT_EQ(c.error, errors[0]) << c.body;
        if (c.details) {
            EXPECT_EQ(c.details, reports.back()[1]) << c.body;
        }
        if (types.back() == rtNotFatal) {
            EXPECT_EQ(c.stack, Numbers()) << c.body;
        }
    }
}

TEST_F(StKeywords, TrackersAreAddedByIdOrByAddress)
{
    ASSERT_TRUE(RunProgram(WithSet("30 &h2o s STADD 60 3 s STADD 10 &co2 decl STADD "
                                   "3 0 s STGET 0 0 s STGET 0 1 s STGET 1 1 s STGET s STSIZE 0 0 decl STGET"))
                    .empty());
    // Positions 0, 1 and 0; capacity 30; ids 7 (found by address) and 3;
    // the period of the second; the count; id 0 without a list.
    EXPECT_EQ((std::vector<long>{0, 1, 0, 30, 7, 3, 60, 2, 0}), Numbers());
}

TEST_F(StKeywords, UpdatesFeedTheWindowsAndGetReadsTheStatistics)
{
    ASSERT_TRUE(RunProgram(WithSet("2 3 s STADD DROP 4 0 s STGET "
                                   "0 s STUPDATE 500 &co2 = 1 s STUPDATE 600 &co2 = 2 s STUPDATE "
                                   "2 0 s STGET 3 0 s STGET 16 0 s STGET 17 0 s STGET 18 0 s STGET "
                                   "21 0 s STGET 19 0 s STGET 20 0 s STGET 4 0 s STGET s STNUMSTABLE "
                                   "2 -1 s STGET 2 1 s STGET STKSIZE 99 0 s STGET STKSIZE"))
                    .empty());
    const std::vector<double> r = Reals();
    ASSERT_EQ(15u, r.size());
    EXPECT_EQ(1, r[0]);    // fresh: stable (the slope limit 1 is met)
    EXPECT_EQ(2, r[1]);    // samples held: capacity 2
    EXPECT_EQ(2, r[2]);
    EXPECT_EQ(550, r[3]);  // mean of 500 and 600
    EXPECT_EQ(500, r[4]);
    EXPECT_EQ(600, r[5]);
    EXPECT_EQ(100, r[6]);  // slope per time unit
    EXPECT_NEAR(70.7106781, r[7], 1e-6);
    EXPECT_NEAR(12.8564869, r[8], 1e-6);
    EXPECT_EQ(0, r[9]);    // slope 100 against the limit 1
    EXPECT_EQ(0, r[10]);
    EXPECT_EQ(-1, r[11]);  // no tracker at -1
    EXPECT_EQ(-1, r[12]);  // nor at 1
    EXPECT_EQ(13, r[13]);
    EXPECT_EQ(14, r[14]);  // an unknown selector pushes nothing
}

TEST_F(StKeywords, SetChangesLimitsAndThePeriodWaitsForAReset)
{
    ASSERT_TRUE(RunProgram(WithSet("60 3 s STADD DROP "
                                   "90 1 0 s STSET 3 0 s STGET 1.0 s STRESET 3 0 s STGET "
                                   "1 36 0 s STSET 2.5 52 0 s STSET 36 0 s STGET 52 0 s STGET "
                                   "0 37 0 s STSET 37 0 s STGET "
                                   "7 2 0 s STSET 7 1 5 s STSET STKSIZE"))
                    .empty());
    const std::vector<double> r = Reals();
    ASSERT_EQ(8u, r.size());
    EXPECT_EQ(60, r[0]);
    EXPECT_EQ(90, r[1]);
    EXPECT_EQ(1, r[2]);
    EXPECT_EQ(2.5, r[3]);
    EXPECT_EQ(0, r[4]);
    // Not settable, or no such tracker: the value stays on the stack.
    EXPECT_EQ(7, r[5]);
    EXPECT_EQ(7, r[6]);
    EXPECT_EQ(7, r[7]);
}

TEST_F(StKeywords, FlushAndFreeKeepTheirOwnership)
{
    // After STFLUSH with a number the set has no list: STADD by id fails.
    const auto errors = RunProgram(WithSet("60 3 s STADD DROP 0 s STFLUSH s STSIZE 60 3 s STADD "
                                           "decl STFREE decl STSIZE n s STFLUSH 60 3 s STADD s"));
    EXPECT_EQ(std::vector<std::string>{"ERROR: STADD with id but Vars=0"}, errors);
    const QelPtr made = app->OperandStack().PopAndResolve();
    EXPECT_EQ((std::vector<long>{0, -1, 0, 0}), Numbers());
    StatTrackerPackage* set = StatTrackerPackage::FromHandle(made);
    ASSERT_NE(nullptr, set);
    EXPECT_TRUE(set->ProgramOwned());
    EXPECT_FALSE(StatTrackerPackage::FromHandle(Symbol("decl"))->ProgramOwned());
    app.reset();
    EXPECT_EQ(nullptr, StatTrackerPackage::FromHandle(made));
}

TEST_F(StKeywords, DefinitionsGoThroughPathsOrTheFileDialog)
{
    // Without a file dialog the name is left as it was and nothing is read.
    const auto errors = RunProgram(WithSet("60 3 s STADD DROP name s STWRITE name s STREAD 5 s STREAD s STSIZE "
                                           "\"W\" \"/set.stb\" OPEN_FILE DROP DUP s STWRITE SWAP CLOSE "
                                           "\"r\" \"/set.stb\" OPEN_FILE DROP DUP decl STREAD SWAP CLOSE "
                                           "decl STSIZE"));
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ((std::vector<long>{0, 0, 5, 0, 1, 1, 1, 1}), Numbers());
    EXPECT_TRUE(fs.read("set.stb").find("<ID>3</ID>") != std::string::npos);
    EXPECT_EQ("kept", Symbol("name").SValue(false));
}
