// Every number reaches a handler through the dispatch table; the keywords
// the interpreter executes itself.
#include "InterpFixture.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "compiler/InstructionInfo.h"
#include "program/InstructionHandlers.h"
#include "program/KeywordDispatch.h"

namespace {

class Dispatch : public InterpFixture {
protected:
    // Runs the words with the stack as it is.
    int16_t Run(std::initializer_list<ExecCode> words)
    {
        fct = std::make_unique<Fct>("words");
        CodeWriter w(*fct);
        for (ExecCode code : words)
            w.Raw(code);
        w.Return();
        return app->Exec(fct.get());
    }
    std::string FatalErrorOfWords(std::initializer_list<ExecCode> words)
    {
        fct = std::make_unique<Fct>("words");
        CodeWriter w(*fct);
        for (ExecCode code : words)
            w.Raw(code);
        w.Return();
        return FatalErrorOf(*fct);
    }

    std::unique_ptr<Fct> fct;
};

TEST(DispatchTable, EveryNumberHasAHandlerAndTheUnassignedOnesAreBadCodes)
{
    for (uint32_t code = 0; code < kExecCodeCount; ++code)
        EXPECT_NE(kKeywordDispatch[code], nullptr) << code;
    for (ExecCode code : {ecUnassigned, ecPTRFLAG, ecRELPTR, ecRELSTRUCT, ecLOOP})
        EXPECT_EQ(kKeywordDispatch[code], &instructions::BadCode) << code;
    EXPECT_STREQ(KeywordText(ecAINUM), "AINUM");
    EXPECT_STREQ(KeywordText(ecNOT_EQUAL), "!=");
    EXPECT_STREQ(KeywordText(ecUnassigned), "??");
}

// The check the dispatch table is compiled against, run on the real binding
// arrays with the window words' array replaced: a number left out, bound
// twice, bound in an array of another family, or a binding of a number that
// has no row (122) or lies beyond the table.
TEST(DispatchTable, TheBindingCheckNamesTheNumberAtFault)
{
    const KeywordBindingSet* windows = nullptr;
    for (const KeywordBindingSet& set : kKeywordBindings)
        if (set.rows.front().code == ecSETCURSOR)
            windows = &set;
    ASSERT_NE(windows, nullptr);
    const uint64_t windowFamily = FamilyBits(KeywordFamily::WindowWords);
    std::vector<KeywordBinding> allButSetCursor;
    for (const KeywordBinding& row : windows->rows)
        if (row.code != ecSETCURSOR)
            allButSetCursor.push_back(row);
    const KeywordBinding setCursor[] = {{ecSETCURSOR, &KeywordNotAvailable}};
    const KeywordBinding unassigned[] = {{ecUnassigned, &KeywordNotAvailable}};
    const KeywordBinding beyond[] = {{static_cast<ExecCode>(kExecCodeCount), &KeywordNotAvailable}};

    struct Case {
        const char* what;
        std::vector<KeywordBindingSet> windowSets;
        int expected;
    };
    const Case cases[] = {
        {"as built", {*windows}, -1},
        {"left out", {{allButSetCursor, windowFamily}}, ecSETCURSOR},
        {"bound twice", {*windows, {setCursor, windowFamily}}, ecSETCURSOR},
        {"another family's array",
         {{allButSetCursor, windowFamily}, {setCursor, FamilyBits(KeywordFamily::DisplayManager)}},
         ecSETCURSOR},
        {"no row", {*windows, {unassigned, windowFamily}}, ecUnassigned},
        {"beyond the table", {*windows, {beyond, windowFamily}}, int(kExecCodeCount)},
    };
    for (const Case& c : cases) {
        std::vector<KeywordBindingSet> sets;
        for (const KeywordBindingSet& set : kKeywordBindings)
            if (&set != windows)
                sets.push_back(set);
        sets.insert(sets.end(), c.windowSets.begin(), c.windowSets.end());
        EXPECT_EQ(FirstMisboundNumber(sets), c.expected) << c.what;
    }
}

// The keywords that still end a program with "Keyword not available", one
// per line in number order, pinned in keywords_not_available.txt: wiring or
// unwiring a keyword must change that file in the same commit. With
// VELL_GOLDEN_UPDATE=1 in the environment the test rewrites the file.
TEST(DispatchTable, TheKeywordsNotAvailableAreThePinnedList)
{
    const char* const path = VELL_TEST_DATA "/keywords_not_available.txt";
    const char* const header =
        "# The keywords that end a program with \"Keyword not available\", in number\n"
        "# order. Checked by DispatchTable.TheKeywordsNotAvailableAreThePinnedList.\n";
    std::string actual;
    for (const InstructionInfo& row : kInstructionRows)
        if (row.isKeyword && kKeywordDispatch[row.code] == &KeywordNotAvailable)
            actual += std::string(row.text) + "\n";
    if (const char* update = std::getenv("VELL_GOLDEN_UPDATE"); update && std::string(update) == "1")
        std::ofstream(path) << header << actual;
    std::ifstream file(path);
    ASSERT_TRUE(file) << "keywords_not_available.txt is missing";
    std::string pinned;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            pinned += line + "\n";
    EXPECT_EQ(pinned, actual);
}

TEST_F(Dispatch, SystemWordsThatNeedNoSubsystem)
{
    Run({ecAINUM});
    EXPECT_EQ(Numbers(), (std::vector<long>{8, 24, 5}));

    stack().Flush();
    Run({ecISPC, ecHASCOPRO});
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 1}));

    // The disk words do nothing at all, whatever is on the stack.
    stack().Flush();
    stack().Push(4L);
    stack().Push(2.5);
    Run({ecDSKFORMAT, ecDSKONLINE, ecDSKOFFLINE, ecDSKPACK, ecDSKISSWAP});
    ASSERT_EQ(stack().Count(), 2u);
    EXPECT_EQ(stack().PopDouble(), 2.5);
    EXPECT_EQ(stack().PopLongInt(), 4);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Dispatch, TypeWordsAndTypeTests)
{
    Run({ecCHAR, ecINT, ecLONG, ecFLOAT, ecDOUBLE, ecPTR});
    EXPECT_EQ(Numbers(), (std::vector<long>{3, 4, 5, 6, 7, 8}));

    stack().Flush();
    stack().Push(1.5);
    Run({ecIS_NUMERIC, ecDROP, ecIS_ARRAY, ecDROP, ecIS_FCT});
    EXPECT_EQ(stack().PopLongInt(), 0);
    Fct f("f");
    stack().Flush();
    stack().Push(QelPtr(qtFct, &f));
    Run({ecIS_FCT, ecSWAP, ecIS_NUMERIC});
    EXPECT_EQ(stack().PopLongInt(), 0);
    stack().Drop(1);
    EXPECT_EQ(stack().PopLongInt(), 1);
}

TEST_F(Dispatch, StackWords)
{
    for (long v : {1L, 2L, 3L})
        stack().Push(v);
    Run({ecROT, ecSTKSIZE, ecSTKREADY});
    EXPECT_EQ(Numbers(), (std::vector<long>{3, 2, 1, 3, 4}));

    stack().Flush();
    Run({ecTYPE});
    EXPECT_EQ(Numbers(), std::vector<long>{0});

    long seven = 7;
    stack().Flush();
    stack().Push(QelPtr(qtLong, &seven));
    Run({ecADR_QUERY, ecSWAP, ecDUP, ecVAL, ecSWAP, ecPVAL, ecTYPE});
    EXPECT_EQ(stack().PopLongInt(), qtLong);
    EXPECT_EQ(stack().PopAndResolve(), QelPtr(qtLong, &seven));
    EXPECT_EQ(stack().PopLongInt(), 7);
    EXPECT_EQ(stack().PopLongInt(), 1);

    stack().Flush();
    stack().Push(5L);
    Run({ecADR_QUERY, ecSWAP, ecVAL, ecPVAL});
    EXPECT_EQ(Numbers(), (std::vector<long>{0, 5}));

    Run({ecFLUSH});
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(Dispatch, ProgramWords)
{
    app->SetSysLevel(3);
    stack().Push(1L);
    Run({ecSTKSHARE, ecSYSID});
    EXPECT_TRUE(app->ShareStack());
    EXPECT_EQ(Numbers(), std::vector<long>{3});

    // A child made now starts with a copy of the stack.
    QelApp child(os.get());
    EXPECT_EQ(child.Next(), app.get());
    EXPECT_EQ(child.OperandStack().Count(), 1u);

    app->SetDFCin("x");
    app->SetDFCout("y");
    Run({ecRESETDFC});
    EXPECT_EQ(app->DFCin(), "e");
    EXPECT_EQ(app->DFCout(), "e");
}

TEST_F(Dispatch, ManagerFamiliesReachTheirManagers)
{
    // A time word and a PR word, each refusing its missing operand.
    EXPECT_EQ(FatalErrorOfWords({ecONTIC}), "FCT required");
    EXPECT_EQ(FatalErrorOfWords({ecPRCOUNT}), "IOPATH required");
    // RMTHOOK -9 answers 0.
    stack().Flush();
    stack().Push(-9L);
    Run({ecRMTHOOK});
    EXPECT_EQ(Numbers(), std::vector<long>{0});
    stack().Flush();
    Run({ecGETMS});
    EXPECT_EQ(stack().NextItem(), qtStkLong);
}

TEST_F(Dispatch, TheUnassignedCodeIsUnknown)
{
    stack().Push(1L);
    EXPECT_EQ(FatalErrorOfWords({ecUnassigned}), "Unknown fct code|122");
}

}  // namespace
