/*
 * Checks the OS object directly, with no key or screen input: finding programs by system level,
 * looking up keywords, and handling a fatal error with and without an active program. The OS
 * reaches programs through the pointer given to SetActiveSys and the links between them. A last
 * test covers the conversion strings and module numbers a program keeps.
 */
#include <gtest/gtest.h>

#include "values/AppStop.h"
#include "program/QelApp.h"
#include "os/QelOS.h"

TEST(QelOS, ProgramChainAndSystemLevels)
{
    QelOS os;
    QelApp first, second;
    first.SetSysLevel(1);
    second.SetSysLevel(2);
    second.SetNext(&first);
    EXPECT_EQ(os.GetThisSys(1), nullptr);
    os.SetActiveSys(&second);
    EXPECT_EQ(os.GetThisSys(1), &first);
    EXPECT_EQ(os.GetThisSys(2), &second);
    // No program has level 7, so the active one, second, is the answer; level 1 was found by
    // following its link to first.
    EXPECT_EQ(os.GetThisSys(7), &second);
    os.SetSysLevel(-3);
    EXPECT_EQ(os.GetSysLevel(), -3);
    // The programs go before the OS: it must no longer reach them.
    os.SetActiveSys(nullptr);
}

TEST(QelOS, KeywordLookupAndCurrentToken)
{
    QelOS os;
    // An arbitrary starting value, which failed lookups must leave untouched.
    ExecCode code = static_cast<ExecCode>(5);
    EXPECT_FALSE(os.FindToken("no-such-word", &code));
    EXPECT_EQ(code, static_cast<ExecCode>(5));
    EXPECT_FALSE(os.FindToken(nullptr, &code));
    // Case does not matter in the lookup; the name comes back below as SWAP.
    ASSERT_TRUE(os.FindToken("Swap", &code));
    EXPECT_EQ(os.FindCurrentToken(), nullptr);
    QelApp app(&os);
    app.SetCurrentCode(code);
    os.SetActiveSys(&app);
    EXPECT_STREQ(os.FindCurrentToken(), "SWAP");
}

TEST(QelOS, FatalErrorEndsTheActiveProgramOrShowsTheMessage)
{
    QelOS os;
    std::vector<std::string> shown;
    os.Hooks().showMessage = [&](const std::string& m) { shown.push_back(m); };
    os.fatal_error("nothing runs");
    EXPECT_EQ(shown, std::vector<std::string>{"nothing runs"});
    QelApp app(&os);
    os.SetActiveSys(&app);
    try {
        os.fatal_error("Stopped");
        FAIL() << "returned";
    } catch (const AppStop& stop) {
        EXPECT_EQ(stop.Message(), "Stopped");
    }
    // Still 1: with a program active the message travels in AppStop and the hook is not called.
    EXPECT_EQ(shown.size(), 1u);
}

TEST(QelApp, DefaultConversionStrings)
{
    QelApp app(nullptr);
    EXPECT_EQ(app.DFCin(), "e");
    app.SetDFCin("x");
    app.SetDFCout("y");
    EXPECT_EQ(app.DFCin(), "x");
    // Null brings back the default e and leaves the output string alone.
    app.SetDFCin(nullptr);
    EXPECT_EQ(app.DFCin(), "e");
    EXPECT_EQ(app.DFCout(), "y");
    EXPECT_EQ(app.NextModuleNumber(), 1);
    EXPECT_EQ(app.ModuleCounter(), 1);
}
