/*
 * Tests what happens when a running program raises an error: the text for its code, the lines of
 * the report, and whether control returns. A non-fatal error reports and returns; a fatal one
 * reports and then throws AppStop, even with no program or reporter present. The fixture catches
 * each report in a list and sets the clock to a known time. Function and module names in the
 * report come from searching the modules' symbols for the function's address.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ProgramFixture.h"
#include "compiler/Fct.h"
#include "compiler/InstructionInfo.h"
#include "io/BufferPath.h"
#include "program/ErrorReport.h"
#include "values/Module.h"
#include "values/RuntimeError.h"

TEST(FindError, TextsAndUnknownCodes)
{
    EXPECT_EQ(find_error(52), "Stack Empty");
    EXPECT_EQ(find_error(48), "Local Stack Overflow");
    EXPECT_EQ(find_error(49), "Stack Overflow");
    EXPECT_EQ(find_error(0), "Out of Memory");
    EXPECT_EQ(find_error(54), "Too much recursion");
    // 54 is the last code here with a text; codes without one are printed as their number,
    // negative ones too.
    EXPECT_EQ(find_error(55), "Error 55");
    EXPECT_EQ(find_error(-1), "Error -1");
}

class ErrorReport : public ProgramFixture {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because it provides the os object whose clock is
        // replaced next.
        ProgramFixture::SetUp();
        // Seconds since 1970 that fall on 13:04:05 in the process's time zone.
        os->Hooks().readClock = [] {
            std::tm t{};
            // Years count from 1900 and months from 0, so 2 means March.
            t.tm_year = 2024 - 1900;
            t.tm_mon = 2;
            t.tm_mday = 5;
            t.tm_hour = 13;
            t.tm_min = 4;
            t.tm_sec = 5;
            // With -1, mktime works out daylight saving itself; a fixed value could shift the hour
            // in some time zones.
            t.tm_isdst = -1;
            return static_cast<unsigned long>(std::mktime(&t));
        };
    }
};

TEST_F(ErrorReport, FatalErrorReportsAndUnwindsToTheRun)
{
    ExecCode dup;
    ASSERT_TRUE(os->FindToken("dup", &dup));
    app.SetCurrentCode(dup);
    // The stack is listed from the top, so the 2.5 pushed last becomes entry 0 and the 7 entry 1.
    stack().Push(7L);
    stack().Push(2.5);

    // The flag would turn true if the call came back without throwing, a case that the catch block
    // alone would not notice.
    bool returned = false;
    try {
        QELruntime_error(qeStackEmpty, rtFatal, "at the top");
        returned = true;
    } catch (const AppStop& stop) {
        EXPECT_EQ(stop.Message(), "QEL Program Halted");
    }
    EXPECT_FALSE(returned);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(types[0], rtFatal);
    const std::vector<std::string> expected = {
        "ERROR: Stack Empty",
        "Details: at the top",
        std::string("Command: ") + KeywordText(dup),
        "Function: <unknown>",
        "Module: <unknown>",
        "Time: 13:04:05",
        "Call Stack:",
        "QEL Stack:",
        "0: (StkDouble) < 2.500000 >",
        "1: (StkLong) < 7 >",
    };
    EXPECT_EQ(reports[0], expected);
}

TEST_F(ErrorReport, NonFatalErrorReturnsWithoutDetailsLine)
{
    QELruntime_error("Corrupt QelListBox", rtNotFatal);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(types[0], rtNotFatal);
    EXPECT_EQ(reports[0][0], "ERROR: Corrupt QelListBox");
    // With no details given, their line is left out and not printed empty, so the command moves up
    // to index 1.
    EXPECT_EQ(reports[0][1].rfind("Command: ", 0), 0u);
}

TEST_F(ErrorReport, ShortClockValuesAreDurations)
{
    // 90061 is 86400 + 3600 + 60 + 1; the report drops the whole day and shows 01:01:01.
    os->Hooks().readClock = [] { return 90061UL; };   // 1 day, 1:01:01
    JStrings lines;
    BuildErrorReport(lines, os.get(), "x", nullptr);
    EXPECT_EQ(lines.Strings(4), "Time: 01:01:01");
}

TEST_F(ErrorReport, WithoutAProgramTheReportIsEmptyAndFatalStillUnwinds)
{
    // With no active program the report still has its headings but no values under them, and the
    // halt message goes to the hook, since no run is there to take it.
    os->SetActiveSys(nullptr);
    std::vector<std::string> messages;
    os->Hooks().showMessage = [&](const std::string& m) { messages.push_back(m); };
    EXPECT_THROW(QELruntime_error(qeDivideByZero, rtFatal), AppStop);
    EXPECT_EQ(messages, std::vector<std::string>{"QEL Program Halted"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][1], "Command: ");
    EXPECT_EQ(reports[0].back(), "QEL Stack:");
}

TEST_F(ErrorReport, SavedReportHoldsOneLinePerLine)
{
    JStrings lines;
    BuildErrorReport(lines, os.get(), "Divide by zero", "x");
    BufferPath file;
    lines.SaveToPath(&file);
    const std::string text = file.MakeString();
    EXPECT_EQ(text.rfind("ERROR: Divide by zero\nDetails: x\nCommand: ", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');
    size_t newlines = 0;
    for (char c : text)
        newlines += c == '\n';
    // Equal numbers show that each line ends in a newline, the last one too, and that no line
    // contains one of its own.
    EXPECT_EQ(newlines, lines.Count());
}

TEST(RuntimeErrorWithoutOS, FatalErrorsStillNeverReturn)
{
    // The case depends on no reporter being installed, so a fixture that ran earlier must have
    // removed its own.
    ASSERT_EQ(GetRuntimeErrorSink(), nullptr);
    EXPECT_THROW(QELruntime_error(qeStackEmpty, rtFatal), AppStop);
    QELruntime_error(qeStackEmpty, rtNotFatal);   // returns
}

TEST_F(ErrorReport, FunctionModuleAndCallStackComeFromTheModules)
{
    // A program with one module holding two functions; the module is the
    // program's and goes with it.
    auto* module = new Module("Main", 1, nullptr);
    auto* work = new Fct("Work");
    auto* helper = new Fct("Helper");
    auto* stray = new Fct("Stray");
    // The module's allocation list takes the three functions, so the test deletes none of them.
    // Just two also get a symbol, one public and one static, to show that both tables are
    // searched; the third has no name to be found by.
    module->allocations.Add(QelPtr(qtFct, work));
    module->allocations.Add(QelPtr(qtFct, helper));
    module->allocations.Add(QelPtr(qtFct, stray));
    module->publicSyms.MakeNew("Work", QelPtr(qtFct, work), module);
    module->staticSyms.MakeNew("Helper", QelPtr(qtFct, helper), module);
    app.SetFirstModule(module);

    app.SetCurrentFct(helper);
    // The call list mixes a known function, a null and one without a symbol. Just the known one
    // gets a line, so the stack heading follows at once at index 7.
    app.CallList() = {work, nullptr, stray};
    JStrings lines;
    BuildErrorReport(lines, os.get(), "Divide by zero", nullptr);
    EXPECT_EQ(lines.Strings(2), "Function: Helper");
    EXPECT_EQ(lines.Strings(3), "Module: Main");
    EXPECT_EQ(lines.Strings(5), "Call Stack:");
    EXPECT_EQ(lines.Strings(6), work->Name() + " in Main");
    EXPECT_EQ(lines.Strings(7), "QEL Stack:");

    // A function that no symbol holds; the search goes on to the program
    // that started this one.
    app.SetCurrentFct(stray);
    // The same list is used again; the report starts it afresh, so the indexes count from the new
    // first line.
    BuildErrorReport(lines, os.get(), "x", nullptr);
    EXPECT_EQ(lines.Strings(2), "Function: <unknown>");
    EXPECT_EQ(lines.Strings(3), "Module: <unknown>");

    // The child has no modules of its own, so the name can be found just by following the link to
    // the program set as its next.
    QelApp child(os.get());
    child.SetNext(&app);
    std::string where;
    EXPECT_EQ(find_name_from_address(&child, work, where), "Work");
    EXPECT_EQ(where, "Main");
    where = "kept";
    // When nothing is found the place is left as it was, so a caller must go by the returned name
    // and not by the module text.
    EXPECT_EQ(find_name_from_address(&child, nullptr, where), "<unknown>");
    EXPECT_EQ(where, "kept");
}
