// The key keywords and the background key service, run from programs' own
// code; keys wait in the queue of a thread object that is not started.
#include "RunFixture.h"

#include "console/AlphaManager.h"
#include "console/QelAppKeyMgr.h"
#include "console/SoftKeys.h"
#include "device/KeyboardFunctions.h"
#include "device/screen/TextInfo.h"
#include "values/AppStop.h"

namespace {

class KeyKeywords : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        while (get_key() != -1) {
        }
    }

    void RunProgram(const std::string& source)
    {
        Build(source);
        app->Run();
        for (const auto& report : reports)
            ADD_FAILURE() << report.front();
    }

    std::vector<short> QueuedKeys()
    {
        std::vector<short> keys;
        for (short key; (key = get_key()) != -1;)
            keys.push_back(key);
        for (short key : keys)
            put_key(key);
        return keys;
    }
};

TEST_F(KeyKeywords, KeysAreReadPeekedAndPutBack)
{
    RunProgram(":FCT main { NEXTKEY 65 UNGETKEY NEXTKEY GETKEY NEXTKEY SOFTWIDE }");
    EXPECT_EQ(Numbers(), (std::vector<long>{-1, 0, 65, 65, -1, 5}));
    EXPECT_TRUE(QueuedKeys().empty());
}

TEST_F(KeyKeywords, KeyCodesArriveSignExtended)
{
    thread.keyPress(0x8300);
    thread.keyPress('b');
    thread.keyPress(0x2500);
    // GETKEY2 pops the flag, then the milliseconds.
    RunProgram(":FCT main { GETKEY 0 0 GETKEY2 NEXTKEY 500 1 GETKEY2 }");
    EXPECT_EQ(Numbers(), (std::vector<long>{-32000, 'b', 0x2500, 0x2500}));
}

TEST_F(KeyKeywords, SettingsOfTheProgramsHooks)
{
    RunProgram(":FCT hook { } :FCT main { 1 GETKEYDEF 0 GLOBALKEYS &hook ONKBD }");
    EXPECT_TRUE(app->Manager<QelAppKeyMgr>().KeyDefFlag());
    EXPECT_FALSE(app->HookSettings().GlobalKeys());
    QelPtr hook;
    ASSERT_TRUE(app->SearchPrivPub("hook", hook));
    EXPECT_EQ(app->HookSettings().OnKbdFct(), hook.ptr);

    RunProgram(":FCT hook { } :FCT main { &hook ONKBD OFFKBD 0 GETKEYDEF 7 GLOBALKEYS }");
    EXPECT_EQ(app->HookSettings().OnKbdFct(), nullptr);
    EXPECT_FALSE(app->Manager<QelAppKeyMgr>().KeyDefFlag());
    EXPECT_TRUE(app->HookSettings().GlobalKeys());
}

TEST_F(KeyKeywords, OnKbdNeedsAFunction)
{
    thread.keyPress(13);   // for the run's message box
    Build(":FCT main { 5 ONKBD 6 }");
    app->Run();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0], "ERROR: FCT required");
    EXPECT_EQ(Numbers(), (std::vector<long>{5}));   // left where it was
    reports.clear();
}

TEST_F(KeyKeywords, TheKeyboardHookRunsWhileTheProgramIdles)
{
    thread.keyPress('A');
    // The hook reads the key itself; its HALT ends the idle.
    RunProgram(":FCT hook { GETKEY 1 + HALT } :FCT main { &hook ONKBD IDLE 7 }");
    EXPECT_EQ(Numbers(), (std::vector<long>{66, 7}));
}

TEST_F(KeyKeywords, KeyboardDeviceWords)
{
    std::vector<unsigned long> beeps;
    QObject receiver;
    QObject::connect(&thread, &qel_thread::startBeeper, &receiver, [&beeps](ulong ms) { beeps.push_back(ms); });
    RunProgram(":FCT main { 250 BEEP -5 BEEP 10 KBDDELAY 30 KBDREPEAT 1 KBDCLICK 9 }");
    EXPECT_EQ(Numbers(), (std::vector<long>{9}));
    EXPECT_EQ(beeps, (std::vector<unsigned long>{250}));   // a negative time sounds nothing
}

TEST_F(KeyKeywords, ClearAndClearToEndOfLine)
{
    AlphaManager& console = os->GetAlphaMgr();
    for (char c : std::string("abcdef\nghijkl"))
        console.Putch(c);
    console.GotoXY(3, 1);
    RunProgram(":FCT main { CLREOL }");
    EXPECT_EQ(thread.textInfo()->snapshot().rowText(1).substr(0, 6), "ab    ");
    EXPECT_EQ(thread.textInfo()->snapshot().rowText(2).substr(0, 6), "ghijkl");
    RunProgram(":FCT main { CLEAR }");
    EXPECT_EQ(thread.textInfo()->snapshot().rowText(2), std::string(40, ' '));
    MPoint cursor;
    console.WhereCursor(&cursor);
    EXPECT_EQ(cursor.v, 1);
    EXPECT_EQ(cursor.h, 1);
}

// ---- the background key service ------------------------------------------------

class KeyService : public KeyKeywords {
protected:
    void SetUp() override
    {
        KeyKeywords::SetUp();
        Build(":FCT hook { GETKEY 1000 + 3 } :FCT main { }");
        QelPtr hook;
        ASSERT_TRUE(app->SearchPrivPub("hook", hook));
        hookFct = static_cast<Fct*>(hook.ptr);
        os->SetActiveSys(app.get());
    }
    void TearDown() override
    {
        os->SetActiveSys(nullptr);
        KeyKeywords::TearDown();
    }
    short Service() { return app->Manager<QelAppKeyMgr>().Service(); }

    Fct* hookFct = nullptr;
};

TEST_F(KeyService, NothingWaitingNothingDone)
{
    app->HookSettings().OnKbdFct(hookFct);
    EXPECT_EQ(Service(), 0);
    EXPECT_EQ(Numbers(), (std::vector<long>{}));
}

TEST_F(KeyService, AWaitingKeyRunsTheHookOrStaysWithoutOne)
{
    thread.keyPress('A');
    EXPECT_EQ(Service(), 0);   // no hook, no bar: the key stays
    EXPECT_EQ(QueuedKeys(), (std::vector<short>{'A'}));

    app->HookSettings().OnKbdFct(hookFct);
    EXPECT_EQ(Service(), 0);   // the hook's Exec result: no HALT
    EXPECT_EQ(Numbers(), (std::vector<long>{1065, 3}));
    EXPECT_TRUE(QueuedKeys().empty());
}

TEST_F(KeyService, TheStopKeyEndsTheProgramOnItsWay)
{
    thread.keyPress(0x1D00);
    EXPECT_THROW(Service(), AppStop);
}

TEST_F(KeyService, AnActiveBarTakesItsKeysAndDropsOthersWithoutAHook)
{
    InstallSoftKeyBars();   // soft keys are read through their bar
    TSoftKeys bar(10, 1, true, false, true);
    app->HookSettings().ActiveSoftKeys(&bar);
    // A soft key goes to the bar, not to the hook; without a function it
    // does nothing more.
    app->HookSettings().OnKbdFct(hookFct);
    thread.keyPress(0x6100);   // f2
    EXPECT_EQ(Service(), 0);
    EXPECT_TRUE(QueuedKeys().empty());
    EXPECT_EQ(Numbers(), (std::vector<long>{}));
    // A character still goes to the hook.
    thread.keyPress('A');
    Service();
    EXPECT_EQ(Numbers(), (std::vector<long>{1065, 3}));

    // The Labels key steps the shown bar to its next level, and from the
    // last level back to the first.
    bar.Paint();
    thread.keyPress(0x1200);
    Service();
    EXPECT_EQ(bar.LabelLevel(), 1);
    thread.keyPress(0x1200);
    Service();
    EXPECT_EQ(bar.LabelLevel(), 0);
    EXPECT_EQ(Numbers(), (std::vector<long>{1065, 3}));

    // Without a hook, a character no one takes is dropped.
    app->HookSettings().OnKbdFct(nullptr);
    thread.keyPress('z');
    EXPECT_EQ(Service(), 0);
    EXPECT_TRUE(QueuedKeys().empty());
    // Other non-character keys are not the bar's: with no hook they go too.
    thread.keyPress(0x2500);
    EXPECT_EQ(Service(), 0);
    EXPECT_TRUE(QueuedKeys().empty());
    app->HookSettings().ActiveSoftKeys(nullptr);
}

}  // namespace
