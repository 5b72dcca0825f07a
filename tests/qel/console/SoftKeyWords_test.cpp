// The soft-key bar words' checks and stale handles, run from programs; the
// bars on the screen are checked by the golden cases beside this file.
#include "RunFixture.h"

#include "console/KeyCodes.h"
#include "console/SoftKeys.h"
#include "device/KeyboardFunctions.h"
#include "device/screen/TextInfo.h"
#include "values/OwnedObject.h"

namespace {

class SoftKeyWords : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        InstallSoftKeyBars();
        while (get_key() != -1) {
        }
    }

    // Runs the program and gives the first line of each report, marking the
    // fatal ones.
    std::vector<std::string> RunForReports(const std::string& source)
    {
        AnswerMessage();   // the box that follows a fatal error
        Build(source);
        app->Run();
        while (get_key() != -1) {
        }
        std::vector<std::string> lines;
        for (size_t i = 0; i < reports.size(); ++i)
            lines.push_back((types[i] == rtFatal ? "fatal " : "") + reports[i].front());
        reports.clear();
        types.clear();
        return lines;
    }
};

// A five-key bar shown at once (flags 0), made the active bar.
constexpr const char* kBar = "1 4 1 1 0 5 MAKESOFT ";

TEST_F(SoftKeyWords, KeyNumbersAreCheckedAndTheArgumentsStillTaken)
{
    struct Case {
        std::string source;
        std::vector<std::string> reports;
        std::vector<long> stack;
    };
    const Case cases[] = {
        // Key 6 of five: reported; the label and the function are popped.
        {std::string(":FCT f { } :FCT main { ") + kBar + "9 \"six\" &f 6 ONSOFT \"zero\" &f 0 ONSOFT }",
         {"ERROR: Invalid softkey", "ERROR: Invalid softkey"}, {9}},
        {":FCT main { 1 OFFSOFT 2 }", {"ERROR: Softkeys not initialized"}, {2}},
        {std::string(":FCT main { ") + kBar + "6 OFFSOFT 7 }", {"ERROR: Invalid softkey"}, {7}},
        // A good number needs a function.
        {std::string(":FCT main { ") + kBar + "\"one\" 1 ONSOFT }", {"fatal ERROR: FCT required"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunForReports(c.source), c.reports) << c.source;
        EXPECT_EQ(Numbers(), c.stack) << c.source;
    }
}

TEST_F(SoftKeyWords, AFreedBarsHandleEndsTheProgram)
{
    for (const char* word : {"SOFTGETM", "HIDESOFT", "SHOWSOFT", "USESOFT", "FREESOFT", "SOFTISACTIVE"}) {
        const std::string source =
            std::string(":FCT main { 0 1 4 1 1 0 5 NEWSOFT DUP FREESOFT 1 SWAP ") + word + " 2 }";
        EXPECT_EQ(RunForReports(source), std::vector<std::string>{"fatal ERROR: Corrupt QelSoftKeys"}) << word;
    }
    EXPECT_EQ(RunForReports(":FCT f { } :FCT main { 0 1 4 1 1 0 5 NEWSOFT :PTR bar bar FREESOFT "
                            "\"x\" &f 1 bar ONSOFT }"),
              std::vector<std::string>{"fatal ERROR: Corrupt QelSoftKeys"});
}

TEST_F(SoftKeyWords, WhichBarIsActive)
{
    Build(std::string(":FCT main { SOFTGETM SOFTISACTIVE ") + kBar +
          "SOFTISACTIVE SHOWSOFT SOFTISACTIVE "
          "0 1 4 1 1 0 5 NEWSOFT :PTR other other SHOWSOFT other SOFTISACTIVE "
          // USESOFT with a number on top leaves no bar active and the number.
          "3 USESOFT SOFTGETM }");
    app->Run();
    EXPECT_EQ(Numbers(), (std::vector<long>{-1, 0, 1, 2, 2, 3, -1}));
    EXPECT_EQ(app->HookSettings().ActiveSoftKeys(), nullptr);
}

TEST_F(SoftKeyWords, ABarBelongsToTheProgramItsIdNamesOrToTheRunningOne)
{
    // No running program has id 99: the running program owns the bar, which
    // goes when the program ends.
    Build(":FCT main { 99 1 4 1 1 0 12 NEWSOFT }");
    app->Run();
    ASSERT_EQ(app->OwnedList().size(), 1u);
    const void* bar = app->OwnedList().front();
    app.reset();
    EXPECT_FALSE(OwnedObject::IsAlive(bar));
}

TEST_F(SoftKeyWords, AHookThatFreesTheInterruptedBarLeavesNoneActive)
{
    // The hook runs without the interrupted code's bar (GLOBALKEYS 0), frees
    // it through its handle and ends the idle; the bar is not put back.
    thread.keyPress(MakeKeyCode(KeyNumber::F1));
    Build(":PTR kp kp :FCT freer { kp FREESOFT 1 HALT } "
          ":FCT main { 0 GLOBALKEYS 0 1 4 1 1 0 5 NEWSOFT &kp PTRSET kp USESOFT \"Free\" &freer 1 kp ONSOFT "
          "IDLE SOFTGETM }");
    app->Run();
    for (const auto& report : reports)
        ADD_FAILURE() << report.front();
    EXPECT_EQ(Numbers(), (std::vector<long>{1, -1}));   // the hook's 1, then no bar
    EXPECT_TRUE(app->OwnedList().empty());
}

TEST_F(SoftKeyWords, AFunctionKeyPastSoftKey160RunsNothing)
{
    // Key 1 ends the idle; at level 32 f1 would be soft key 161, which has
    // no code: it must not run key 1's function. Escape then ends the idle
    // through the keyboard hook.
    thread.keyPress(MakeKeyCode(KeyNumber::F1));
    thread.keyPress(27);
    Build(":FCT one { 1 HALT } :FCT kbd { GETKEY HALT } "
          ":FCT main { 1 4 1 1 0 200 MAKESOFT \"One\" &one 1 ONSOFT &kbd ONKBD 32 SOFTSETM IDLE SOFTGETM }");
    app->Run();
    for (const auto& report : reports)
        ADD_FAILURE() << report.front();
    EXPECT_EQ(Numbers(), (std::vector<long>{27, 32}));
}

}  // namespace
