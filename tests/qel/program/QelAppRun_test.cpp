// Running programs: their main function, child programs started by RUN, the
// calls that keep or pass on a HALT, the ways a run ends, and hook launches.
#include "RunFixture.h"

#include "os/CommandShell.h"
#include "values/AppStop.h"
#include "console/SoftKeys.h"
#include "program/OnSet.h"
#include "program/DecodedCode.h"
#include "program/RunQEL.h"
#include "values/MemoryBudget.h"

#include <algorithm>

namespace {

using ProgramRun = RunFixture;

// Each row gives a program and the whole stack it must leave, so a stray handle or an undone
// effect shows at once. In the third row, h pushes 1 and halts, CALL passes the halt on through
// mid and main, so neither 4 nor 5 is pushed and {1} remains. In the fourth, SAFECALL in main
// absorbs the halt, so only mid's 4 is lost and 5 still arrives.
TEST_F(ProgramRun, CallsKeepOrPassOnAHalt)
{
    struct Case {
        const char* body;
        std::vector<long> stack;
    } cases[] = {
        // The function's stack effect is undone, its handle gone.
        {":FCT two { 1 2 } :FCT main { 9 &two SAFECALL 8 }", {9, 8}},
        // HALT ends only the SAFECALLed function...
        {":FCT h { 1 HALT 2 } :FCT main { &h SAFECALL 3 }", {3}},
        // ...while through CALL it ends every caller up to the run,
        {":FCT h { 1 HALT 2 } :FCT mid { &h CALL 4 } :FCT main { &mid CALL 5 }", {1}},
        // or up to the nearest SAFECALL on the way.
        {":FCT h { HALT } :FCT mid { &h CALL 4 } :FCT main { &mid SAFECALL 5 }", {5}},
        {":FCT two { 1 2 } :FCT main { &two CALL 3 }", {1, 2, 3}},
    };
    // One check after the loop covers the reports of every row: a HALT is an ordinary way to end
    // and must not be reported as an error.
    for (const Case& c : cases) {
        Build(c.body);
        app->Run();
        EXPECT_EQ(Numbers(), c.stack) << c.body;
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(os->ActiveSys(), nullptr);
}

TEST_F(ProgramRun, SafecallOfANonFunctionIsReportedAndTheProgramGoesOn)
{
    Build(":FCT main { 7 SAFECALL 8 }");
    app->Run();
    EXPECT_EQ(Numbers(), (std::vector<long>{7, 8}));
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0], rtNotFatal);
}

// SYSID pushes the level of the running program. The parent pushes 1, the child 2, and the parent
// 1 again once RUN returns. Sharing is switched on first because the child's number would
// otherwise not reach the stack that is read here.
TEST_F(ProgramRun, RunningMakesTheProgramActiveOnItsOwnLevelAndTheParentActiveAgain)
{
    fs.write("User/level.q", ":FCT main { SYSID }");
    Build(":FCT main { 1 STKSHARE SYSID \"/User/level.q\" RUN SYSID }");
    app->Run();
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 2, 1}));
    EXPECT_EQ(os->ActiveSys(), nullptr);
    EXPECT_EQ(os->GetSysLevel(), 0);
}

// The child finds the parent's 5, so 10 * gives 50, then it pushes 3. The parent's 7 lands on top
// of both, which shows that the results came back in order.
TEST_F(ProgramRun, AChildOfASharingParentWorksOnItsStackAndHandsItBack)
{
    fs.write("User/child.q", ":FCT main { 10 * 3 }");
    Build(":FCT main { 1 STKSHARE 5 \"/User/child.q\" RUN 7 }");
    app->Run();
    EXPECT_EQ(Numbers(), (std::vector<long>{50, 3, 7}));
}

// The child pushes its own stack size and 99. With a shared stack both would turn up between 5 and
// 7.
TEST_F(ProgramRun, AChildOfAParentThatDoesNotShareStartsEmptyAndLeavesTheParentsStack)
{
    fs.write("User/child.q", ":FCT main { STKSIZE 99 }");
    Build(":FCT main { 5 \"/User/child.q\" RUN 7 }");
    app->Run();
    EXPECT_EQ(Numbers(), (std::vector<long>{5, 7}));
}

// CALL on the number 5 is fatal in the child, so 6 is never pushed and the 5 stays where it was.
// The parent then adds 7, giving {5, 7}. The key for the message box is queued before Run, because
// the box comes up inside Run and waits there for it.
TEST_F(ProgramRun, AChildEndedByAFatalErrorLeavesItsParentRunning)
{
    fs.write("User/bad.q", ":FCT main { 5 CALL 6 }");
    Build(":FCT main { 1 STKSHARE \"/User/bad.q\" RUN 7 }");
    AnswerMessage();
    app->Run();
    // The child's stack is handed back as it was when it ended.
    EXPECT_EQ(Numbers(), (std::vector<long>{5, 7}));
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0], rtFatal);
    EXPECT_EQ(os->ActiveSys(), nullptr);
}

// Two keys are queued but only one box should appear. The stop key closes the child's message and
// must be used up there: had it also stopped the parent, 7 would be missing. The Return key has to
// be left over at the end.
TEST_F(ProgramRun, TheStopKeyOnTheClosingMessageEndsNoOtherProgram)
{
    fs.write("User/bad.q", ":FCT main { 5 CALL }");
    Build(":FCT main { \"/User/bad.q\" RUN 7 }");
    thread.keyPress(0x1D00);   // the stop key, while "QEL Program Halted" is up
    thread.keyPress(13);       // would close a box the parent showed
    app->Run();
    EXPECT_EQ(Numbers(), (std::vector<long>{7}));
    EXPECT_EQ(os->ActiveSys(), nullptr);
    int16_t key = 0;
    EXPECT_TRUE(TheLanguageSide->_qelPeekKey(key) && key == 13) << "the stop key closed no box";
}

// The stop request is made before Run, so it is already pending when the program starts. It leaves
// Run as a thrown int rather than as a return, and the unwinding must still take each program off
// the running chain: no active program and level 0 afterwards.
TEST_F(ProgramRun, TheStopSignalPassesThroughEveryRunAndLeavesNoProgramActive)
{
    fs.write("User/child.q", ":FCT main { 1 2 3 }");
    Build(":FCT main { \"/User/child.q\" RUN 7 }");
    thread.stopQel(0);
    try {
        app->Run();
        ADD_FAILURE() << "the run returned";
    } catch (int signal) {
        EXPECT_EQ(signal, QelStopSignal);
    }
    EXPECT_EQ(os->ActiveSys(), nullptr);
    EXPECT_EQ(os->GetSysLevel(), 0);
}

// RunQEL is called here from C++, so the parent has to be marked as running by hand for the child
// to find it and share its stack. The first text puts 42 before the unknown word: an empty stack
// shows that nothing runs unless the whole text builds. The second text is the control that proves
// the sharing works.
TEST_F(ProgramRun, SourceTextThatDoesNotCompileRunsNothing)
{
    Build(":FCT main { 1 STKSHARE }");
    app->Run();
    os->NowRunning(app.get());
    RunQEL(os.get(), std::string(":FCT main { 42 NOSUCHWORD }"));
    EXPECT_FALSE(buildErrors.empty());
    EXPECT_TRUE(Numbers().empty());
    RunQEL(os.get(), std::string(":FCT main { 42 }"));
    EXPECT_EQ(Numbers(), (std::vector<long>{42}));
    os->NowStopping(app.get());
}

// The two calls that find no file, a missing name and a null one, each show a message box, so each
// gets one queued key. The failed build gets none. The key queue must be empty at the end, which
// shows that both boxes came up.
TEST_F(ProgramRun, RunQelFileSaysWhetherItRanTheFile)
{
    fs.write("User/good.q", ":FCT main { 1 }");
    fs.write("User/broken.q", ":FCT main { NOSUCHWORD }");
    EXPECT_TRUE(RunQELFile(os.get(), "/User/good.q"));
    // A build that failed is no success.
    EXPECT_FALSE(RunQELFile(os.get(), "/User/broken.q"));
    AnswerMessage();
    EXPECT_FALSE(RunQELFile(os.get(), "/User/missing.q"));
    AnswerMessage();
    EXPECT_FALSE(RunQELFile(os.get(), nullptr));
    int16_t key = 0;
    EXPECT_FALSE(TheLanguageSide->_qelPeekKey(key)) << "a message box did not take its key";
    EXPECT_EQ(os->ActiveSys(), nullptr);
}

// RUN is called directly instead of from program code, so the app is marked as running around the
// call. The path is a local object that still belongs to the test, and RUN may read from it but
// not close it.
TEST_F(ProgramRun, RunFromAPathLeavesThePathOpenForTheCaller)
{
    Build(":FCT main { 1 STKSHARE }");
    app->Run();
    BufferPath source(std::string(":FCT main { 6 }"));
    os->NowRunning(app.get());
    app->OperandStack().Push(QelPtr(qtIOPath, &source));
    app->AppManager().RUN();
    os->NowStopping(app.get());
    EXPECT_EQ(Numbers(), (std::vector<long>{6}));
    EXPECT_TRUE(source.IsValid());
}

// The shell file runs as a child on the shared stack, so its 77 falls between the parent's 5 and
// 6.
TEST_F(ProgramRun, TheShellRunsTheStandardShellFileWhenThereIsOne)
{
    fs.write("Sys/Lib/StdShell", ":FCT main { 77 }");
    Build(":FCT main { 1 STKSHARE 5 KBDEXEC 6 }");
    app->Run();
    EXPECT_EQ(Numbers(), (std::vector<long>{5, 77, 6}));
}

// The text is only built, not run; a main function exists only if the build went through. The size
// check catches an accidental change to the text.
TEST_F(ProgramRun, TheBuiltInShellBuilds)
{
    EXPECT_EQ(std::string(BuiltInShellText()).size(), 708u);
    Build(BuiltInShellText());
    EXPECT_NE(app->MainFct(), nullptr);
}

// ---- hook launches ----------------------------------------------------------

TEST_F(ProgramRun, AppPastTheMemoryBudgetIsReportedAsAppOnBothPaths)
{
    // An array APP grows without end ends the program with "Out of
    // Memory", and the report names APP, whichever record appended.
    const uint64_t saved = MemoryBudget::Limit();
    const bool chosen = DecodedCode::Enabled();
    // Both loops call APP with 7 below the array. The first names the array each time round; the
    // second keeps one handle on the stack, and DUP 7 SWAP turns "grown" into "grown 7 grown" so
    // that a handle is left for the next round.
    for (const char* body : {"LOOP 7 grown APP ENDLOOP", "grown LOOP DUP 7 SWAP APP ENDLOOP"}) {
        for (const bool decoded : {true, false}) {
            DecodedCode::SetEnabled(decoded);
            // The limit is set relative to current use, so each of the four runs gets the same 4
            // << 20 = 4194304 of headroom, whatever the runs before it still hold.
            MemoryBudget::SetLimit(MemoryBudget::Used() + (4u << 20));
            reports.clear();
            RunForErrors(std::string(":LONG grown[1] {} :FCT main { ") + body + " }");
            const std::string where = std::string(body) + (decoded ? "" : " (byte loop)");
            ASSERT_EQ(reports.size(), 1u) << where;
            EXPECT_EQ(reports[0][0], "ERROR: Out of Memory") << where;
            EXPECT_NE(std::find(reports[0].begin(), reports[0].end(), "Command: APP"), reports[0].end()) << where;
        }
    }
    DecodedCode::SetEnabled(chosen);
    MemoryBudget::SetLimit(saved);
}

// bar1 is painted in SetUp and plays the visible bar of the interrupted code; bar2 plays the one a
// hook puts up.
class HookLaunch : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        bar1.Paint();
    }

    TSoftKeys bar1;
    TSoftKeys bar2;
};

TEST_F(HookLaunch, WithoutGlobalKeysTheHookRunsWithoutTheInterruptedKeysWhichComeBack)
{
    Fct* const kbd = reinterpret_cast<Fct*>(&bar2);   // OnSet never calls it
    OnSet settings;
    settings.OnKbdFct(kbd).ActiveSoftKeys(&bar1).GlobalKeys(false);
    // The copy must be taken before PreLaunch, which clears the keyboard function and the active
    // bar in settings itself. PostLaunch has only this copy to restore them from.
    const OnSet saved = settings;
    settings.PreLaunch();
    EXPECT_EQ(settings.OnKbdFct(), nullptr);
    EXPECT_EQ(settings.ActiveSoftKeys(), nullptr);
    EXPECT_FALSE(bar1.Visible());
    // The hook makes a bar of its own; the interrupted code's comes back.
    settings.ActiveSoftKeys(&bar2);
    settings.PostLaunch(saved);
    EXPECT_EQ(settings.OnKbdFct(), kbd);
    EXPECT_EQ(settings.ActiveSoftKeys(), &bar1);
    EXPECT_TRUE(bar1.Visible());
}

// The app is not run first: Launch works on a program that is merely built. It returns 0 when the
// hook ends normally, and the hook's 4 stays on the program's stack.
TEST_F(HookLaunch, LaunchRunsTheFunctionBetweenPreAndPostLaunch)
{
    Build(":FCT hook { 4 } :FCT main { }");
    QelPtr hook;
    ASSERT_TRUE(app->SearchPrivPub("hook", hook));
    OnSet& settings = app->HookSettings();
    settings.ActiveSoftKeys(&bar1).GlobalKeys(false);
    EXPECT_EQ(app->Launch(static_cast<Fct*>(hook.ptr)), 0);
    EXPECT_EQ(Numbers(), (std::vector<long>{4}));
    EXPECT_EQ(settings.ActiveSoftKeys(), &bar1);
    EXPECT_FALSE(settings.GlobalKeys());
    EXPECT_TRUE(bar1.Visible());
}

// A fresh OnSet has global keys on, so PreLaunch leaves the bar alone and PostLaunch ignores the
// saved copy.
TEST_F(HookLaunch, WithGlobalKeysWhatTheHookChangesStays)
{
    OnSet settings;
    settings.ActiveSoftKeys(&bar1);
    const OnSet saved = settings;
    settings.PreLaunch();
    EXPECT_EQ(settings.ActiveSoftKeys(), &bar1);
    EXPECT_TRUE(bar1.Visible());
    settings.ActiveSoftKeys(&bar2);
    settings.PostLaunch(saved);
    EXPECT_EQ(settings.ActiveSoftKeys(), &bar2);
}

// The result 1 tells the caller that the hook halted, where a normal end gives 0.
TEST_F(HookLaunch, AHaltInTheHookComesBack)
{
    Build(":FCT hook { HALT } :FCT main { }");
    QelPtr hook;
    ASSERT_TRUE(app->SearchPrivPub("hook", hook));
    app->HookSettings().GlobalKeys(false);
    EXPECT_EQ(app->Launch(static_cast<Fct*>(hook.ptr)), 1);
}

}  // namespace

namespace {

using HostMemory = RunFixture;

// The keyboard poll between instructions stands in for any step whose host
// allocation fails.
short RefuseMemoryOnce()
{
    static bool refused = false;
    if (!refused) {
        refused = true;
        throw std::bad_alloc();
    }
    return 0;
}

TEST_F(HostMemory, AFailedHostAllocationEndsTheProgramWithOutOfMemoryOnScreen)
{
    fs.write("User/child.q", ":FCT main { 1 2 3 }");
    Build(":FCT main { 1 STKSHARE \"/User/child.q\" RUN 7 }");
    // The parent's instructions pass; the child's first one fails.
    AnswerMessage();
    // The parent runs at level 1 and its child at level 2, so the level test lets the parent's
    // polls through and makes the first poll under the child throw. The active program is checked
    // for null before its level is read.
    os->SetKeyboardPoll([](OSServices& running) -> short {
        if (running.ActiveSys() && running.ActiveSys()->SysLevel() > 1)
            return RefuseMemoryOnce();
        return 0;
    });
    app->Run();
    os->SetKeyboardPoll(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0], "ERROR: Out of Memory");
    EXPECT_EQ(types[0], rtFatal);
    // The parent runs on.
    EXPECT_EQ(Numbers().back(), 7);
    EXPECT_EQ(os->ActiveSys(), nullptr);
}

}  // namespace
