// The program-module keywords, run from the program's own code.
#include "RunFixture.h"

#include "values/Module.h"

namespace {

class ModuleWords : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        fs.write("User/a.q", ":FCT fa { 1 }");
        fs.write("User/b.q", ":FCT fb { 2 }");
        fs.write("User/linked.q", ":INCLUDE /User/a.q :INCLUDE /User/b.q :FCT fl { 3 }");
        fs.write("User/bad.q", ":FCT fx { NOSUCHWORD }");
    }

    // Builds the program and runs its main function.
    void RunProgram(const std::string& source)
    {
        Build(source);
        app->Run();
        for (const auto& report : reports)
            ADD_FAILURE() << report.front() << (report.size() > 1 ? " / " + report[1] : "");
    }

    // The names of the program's modules, in chain order, with their numbers.
    std::string Modules() const
    {
        std::string text;
        for (const Module* m = app->FirstModule(); m; m = m->next)
            text += (text.empty() ? "" : " ") + m->name + "#" + std::to_string(m->number);
        return text;
    }
};

TEST_F(ModuleWords, LinkedModulesAreNumberedFromTheModuleCounter)
{
    RunProgram(":FCT main { 0 GETMODNUM }");
    EXPECT_EQ(Numbers(), (std::vector<long>{1}));
    // A number under a LINK's arguments makes its long form: results go.
    RunProgram(":FCT main { \"/User/a.q\" 0 LINK DROP 10 0 SETMODNUM \"/User/b.q\" 0 LINK DROP 0 GETMODNUM }");
    EXPECT_EQ(Numbers(), (std::vector<long>{11}));
    EXPECT_EQ(Modules(), "_main_#1 /User/a.q#2 /User/b.q#11");
}

TEST_F(ModuleWords, ALinkedFunctionCanBeCalledByName)
{
    RunProgram(":FCT main { \"/User/a.q\" 0 LINK DROP \"fa\" FINDADDR DROP CALL }");
    EXPECT_EQ(Numbers(), (std::vector<long>{1}));
}

TEST_F(ModuleWords, LinkOfAMissingFileAddsNoModuleAndSucceeds)
{
    RunProgram(":FCT main { \"/User/none.q\" 0 LINK }");
    EXPECT_EQ(Numbers(), (std::vector<long>{0}));
    EXPECT_EQ(Modules(), "_main_#1");
}

TEST_F(ModuleWords, ARejectedLinkInTheLongFormFailsAndLeavesCrossReferencingOff)
{
    RunProgram(":FCT main { SYSID 2 \"/User/bad.q\" 0 LINK }");
    const std::vector<long> numbers = Numbers();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_NE(numbers[0], 0);
    EXPECT_EQ(app->XrefMode(), 0u);
}

TEST_F(ModuleWords, IslinkFindsModulesByNumberAndByNameInAnyCase)
{
    RunProgram(":FCT main { \"/User/a.q\" 0 LINK DROP 2 0 ISLINK 3 0 ISLINK "
               "\"/USER/A.Q\" 0 ISLINK \"/User/c.q\" 0 ISLINK }");
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 0, 1, 0}));
}

TEST_F(ModuleWords, UnlinkRemovesAModuleWithOrWithoutWhatItIncluded)
{
    // linked.q is module 2 and owns a.q (3) and b.q (4).
    RunProgram(":FCT main { \"/User/linked.q\" 0 LINK DROP 1 2 0 UNLINK }");
    EXPECT_EQ(Numbers(), (std::vector<long>{0}));
    EXPECT_EQ(Modules(), "_main_#1");

    RunProgram(":FCT main { \"/User/linked.q\" 0 LINK DROP 0 \"/User/linked.q\" 0 UNLINK }");
    EXPECT_EQ(Numbers(), (std::vector<long>{0}));
    EXPECT_EQ(Modules(), "_main_#1 /User/a.q#3 /User/b.q#4");
    // The name trees were rebuilt: the removed module's function is gone,
    // the included ones are still found.
    QelPtr value;
    EXPECT_FALSE(app->SearchPrivPub("fl", value));
    EXPECT_TRUE(app->SearchPrivPub("fa", value));
}

TEST_F(ModuleWords, UnlinkOfAnIncludedModuleWithTheFlagRemovesNothing)
{
    RunProgram(":FCT main { \"/User/linked.q\" 0 LINK DROP 1 3 0 UNLINK }");
    EXPECT_EQ(Numbers(), (std::vector<long>{0}));
    EXPECT_EQ(Modules(), "_main_#1 /User/linked.q#2 /User/a.q#3 /User/b.q#4");
}

TEST_F(ModuleWords, UnlinkOfAMissingModuleLeavesTheFlagUnderItsResult)
{
    RunProgram(":FCT main { 7 9 0 UNLINK }");
    EXPECT_EQ(Numbers(), (std::vector<long>{7, 1}));
}

TEST_F(ModuleWords, UnlinkKeepsTheFirstModuleAndModulesWhoseCodeRuns)
{
    fs.write("User/self.q", ":FCT gone { 0 \"/User/self.q\" 0 UNLINK }");
    RunProgram(":FCT main { \"/User/self.q\" 0 LINK DROP \"gone\" FINDADDR DROP CALL "
               "0 1 0 UNLINK 1 \"_main_\" 0 UNLINK }");
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 1, 1}));
    EXPECT_EQ(Modules(), "_main_#1 /User/self.q#2");
}

TEST_F(ModuleWords, ModsizeListsTheModulesOfTheRange)
{
    fs.write("User/sizes.q", ":INT one 1 :INT PUB two 2 :INT PUB three 3");
    Build(":INT PUB x 1 :FCT main { \"/User/sizes.q\" 0 LINK DROP }");
    app->Run();
    os->NowRunning(app.get());
    BufferPath out(0);
    const auto modsize = [&](long lo, long hi) {
        out.Reset();
        Stack& stack = app->OperandStack();
        stack.Push(lo);
        stack.Push(hi);
        stack.Push(QelPtr(qtIOPath, &out));
        app->AppManager().MODSIZE();
        return out.MakeString();
    };
    EXPECT_EQ(modsize(2, 2), "MODULE=\"/User/sizes.q\"\n:PUBCOUNT 2\n:PRIVCOUNT 1\n");
    // The first module also holds the standard paths.
    EXPECT_EQ(modsize(1, 1).rfind("MODULE=\"_main_\"\n:PUBCOUNT 1\n:PRIVCOUNT ", 0), 0u);
    EXPECT_EQ(modsize(2, 1), "");
    os->NowStopping(app.get());
}

TEST_F(ModuleWords, AHandleTakenBeforeUnlinkStillCallsItsFunction)
{
    // The program keeps a handle to a linked function, unlinks its module and
    // links another one into the freed room; calling the handle must neither
    // reach freed code nor run the newcomer's.
    RunProgram(":FCT main { \"/User/a.q\" 0 LINK DROP \"fa\" FINDADDR DROP :PTR h "
               "0 \"/User/a.q\" 0 UNLINK DROP \"/User/b.q\" 0 LINK DROP "
               "\"/User/a.q\" 0 ISLINK &h CALL }");
    EXPECT_EQ(Numbers(), (std::vector<long>{0, 1}));
    EXPECT_EQ(Modules(), "_main_#1 /User/b.q#3");
}

}  // namespace
