// Programs built from source text and run on their stack, with no window
// and no OS start-up: the loader, the compiler and the interpreter together.
#include "InterpFixture.h"

#include <algorithm>
#include <cstring>

#include "compiler/InstructionInfo.h"
#include "io/BufferPath.h"
#include "program/DecodedCode.h"
#include "values/Module.h"

namespace {

// Fixture for programs given as source text. A test calls Build, may change the compiled code
// through Function and Patch, then calls Run and checks the operand stack, the reports and
// stopMessage. Run needs a successful Build, since it executes the main function that the build
// produced.
class SourceProgram : public InterpFixture {
protected:
    void SetUp() override
    {
        InterpFixture::SetUp();
        os->SetActiveSys(nullptr);   // the build makes the program active
        // Build errors are gathered as text here, so a failed assertion can print them. The cast
        // relies on the build handing over its errors in a BufferPath.
        os->Hooks().viewErrors = [this](IOPath* errors, QelApp*) {
            buildErrors += static_cast<BufferPath*>(errors)->MakeString();
        };
    }

    // Builds the source; the build must succeed.
    void Build(const std::string& text)
    {
        BufferPath source(text);
        // A failed ASSERT returns from this helper only, so the calling test still goes on to its
        // next statement.
        ASSERT_TRUE(app->Build("_main_", &source)) << buildErrors;
        ASSERT_NE(app->MainFct(), nullptr);
    }

    // Runs the main function as the running program; its Exec result, or -1
    // when the program was ended (the message then in stopMessage).
    int Run()
    {
        os->NowRunning(app.get());
        int result = -1;
        try {
            result = app->Exec(app->MainFct());
        } catch (const AppStop& stop) {
            stopMessage = stop.Message();
        }
        // Reached after a normal end and after an AppStop alike, because the catch above swallows
        // the stop; each NowRunning is thus paired with a NowStopping.
        os->NowStopping(app.get());
        return result;
    }

    // The function of that name.
    Fct* Function(const char* name)
    {
        // Null stands for both an unknown name and a name that holds something other than a
        // function, so callers check before patching.
        QelPtr value;
        if (!app->SearchPrivPub(name, value) || value.type != qtFct)
            return nullptr;
        return static_cast<Fct*>(value.ptr);
    }

    // Writes an instruction code over the function's code at the position.
    static void Patch(Fct* fct, unsigned short position, ExecCode code)
    {
        // The position counts bytes, not instructions. Exactly one code is replaced, so the
        // function keeps its length.
        fct->SetMarker(position);
        fct->Overwrite(&code, sizeof code);
    }

    std::string buildErrors;
    std::string stopMessage;
};

TEST_F(SourceProgram, NloopSkipsItsBodyForNoneOrNegativeCountsAndRunsItCountTimes)
{
    // The counts 0 and -1 leave no 7 behind, the count 3 leaves three 5s, and the 9 proves that
    // execution goes on after the last ENDLOOP.
    Build(":FCT main { 0 NLOOP 7 ENDLOOP -1 NLOOP 7 ENDLOOP 3 NLOOP 5 ENDLOOP 9 }");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Numbers(), (std::vector<long>{5, 5, 5, 9}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(SourceProgram, TwentyTwoNestedLoopsCorruptTheLoopIndex)
{
    std::string body;
    for (int i = 0; i < 22; ++i)
        body += "1 NLOOP ";
    body += "7 ";
    for (int i = 0; i < 22; ++i)
        body += "ENDLOOP ";
    Build(":FCT main { 8 " + body + "}");
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(stopMessage, "Corrupted fct - loop index");
    EXPECT_TRUE(reports.empty());   // no report window, only the message
}

TEST_F(SourceProgram, HaltThreeCallsDeepEndsThemAll)
{
    // Each function pushes its local before calling the next, giving 1, 2, 3, 4. The 40, 30, 20
    // and 10 placed after HALT and the calls must not appear, and the locals and call list must be
    // unwound although no function reached its end.
    Build(":FCT c { ::LONG x 4 x HALT 40 }\n"
          ":FCT b { ::LONG x 3 x c 30 }\n"
          ":FCT a { ::LONG x 2 x b 20 }\n"
          ":FCT main { 1 a 10 }");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(app->Locals().Size(), 0u);
    EXPECT_TRUE(app->CallList().Empty());
}

TEST_F(SourceProgram, AMissingReturnIsReportedOnce)
{
    Build(":FCT callee { 1 }\n:FCT main { ::LONG keep 6 callee keep 2 }");
    Fct* callee = Function("callee");
    ASSERT_NE(callee, nullptr);
    // Every compiled function ends with RETURN: take it away.
    Patch(callee, static_cast<unsigned short>(callee->GetSize() - sizeof(ExecCode)), ecTHEN);
    EXPECT_EQ(Run(), 0);
    // The report does not end the program: main continues after the call, and its local still
    // reads 6.
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 6, 2}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0], "ERROR: Unexpected fct termination");
}

// Code that runs off its end after an instruction that does nothing (a
// THEN, a NOOP) names that instruction in the report, on both paths of the
// interpreter.
TEST_F(SourceProgram, CodeRunOffItsEndNamesItsLastInstructionOnBothPaths)
{
    // Puts the process-wide interpreter path back in its destructor, so that a failed ASSERT
    // leaving the test early cannot change the path for later tests.
    struct PathAfterwards {
        bool decoded = DecodedCode::Enabled();
        ~PathAfterwards() { DecodedCode::SetEnabled(decoded); }
    } restore;
    for (const ExecCode last : {ecTHEN, ecNOOP}) {
        for (const bool decoded : {false, true}) {
            DecodedCode::SetEnabled(decoded);
            reports.clear();
            // The previous round's build left its program active, and the next line destroys that
            // program, so it is deactivated first. Each round needs a new program because the
            // patch altered the old one.
            os->SetActiveSys(nullptr);
            app = std::make_unique<QelApp>(os.get());
            Build(":FCT callee { 1 2 + }\n:FCT main { callee 7 }");
            Fct* callee = Function("callee");
            ASSERT_NE(callee, nullptr);
            Patch(callee, static_cast<unsigned short>(callee->GetSize() - sizeof(ExecCode)), last);
            Run();
            ASSERT_EQ(reports.size(), 1u);
            const std::vector<std::string>& report = reports[0];
            EXPECT_EQ(report[0], "ERROR: Unexpected fct termination");
            const auto command = std::find_if(report.begin(), report.end(),
                                              [](const std::string& line) { return line.rfind("Command:", 0) == 0; });
            ASSERT_NE(command, report.end());
            EXPECT_EQ(*command, std::string("Command: ") + KeywordText(last)) << (decoded ? "decoded" : "byte loop");
            // The 3 comes from 1 2 + in the callee, the 7 from main after the call returned.
            EXPECT_EQ(Numbers(), (std::vector<long>{3, 7}));
        }
    }
}

TEST_F(SourceProgram, RecursionWithLocals)
{
    // Each call takes its argument off the stack into its own n, so only results remain: 10
    // recurses down to 1 and gives 3628800, while 1 goes straight to the ELSE branch.
    Build(":FCT fact { :LONG n n 1 > IF n n 1 - fact * ELSE 1 THEN }\n"
          ":FCT main { 10 fact 1 fact }");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Numbers(), (std::vector<long>{3628800, 1}));
    EXPECT_EQ(app->Locals().Size(), 0u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SourceProgram, RunawayRecursionIsARunTimeError)
{
    Build(":FCT down { ::LONG x 1 down }\n:FCT main { down }");
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(stopMessage, "QEL Program Halted");
    ASSERT_FALSE(reports.empty());
    // The stop message is general; the cause is found in the last report. Afterwards the locals
    // and the execution depth must be back at zero despite the abandoned calls.
    EXPECT_EQ(reports.back()[0], "ERROR: Stack Overflow");
    EXPECT_EQ(app->Locals().Size(), 0u);
    EXPECT_EQ(app->ExecDepth(), 0);
}

TEST_F(SourceProgram, SystemWords)
{
    Build(":FCT main { AINUM ISPC 4 DSKFORMAT }");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Numbers(), (std::vector<long>{8, 24, 5, 1, 4}));
}

TEST_F(SourceProgram, KeywordsOfTheManagerFamilies)
{
    // SETDFCIN consumes the text, so the 7 is alone on the stack.
    Build(":FCT main { \"xy\" SETDFCIN 7 }");
    EXPECT_EQ(Run(), 0) << (reports.empty() ? "" : reports[0][0]);
    EXPECT_EQ(app->DFCin(), "xy");
    EXPECT_EQ(Numbers(), std::vector<long>{7});
}

TEST_F(SourceProgram, TheUnassignedCodeIsAnUnknownFctCode)
{
    Build(":FCT main { 1 2 3 }");
    // Position 0 is the first instruction, so the program stops before anything else in main runs.
    Patch(app->MainFct(), 0, ecUnassigned);
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0], "ERROR: Unknown fct code");
    EXPECT_EQ(reports[0][1], "Details: 122");
    EXPECT_EQ(reports[0][2], "Command: ??");
    EXPECT_EQ(types[0], rtFatal);
}

TEST_F(SourceProgram, AFailedBuildShowsItsErrorsAndIsNotActiveAfterwards)
{
    BufferPath source(":FCT main { THEN }");
    EXPECT_FALSE(app->Build("_main_", &source));
    EXPECT_NE(buildErrors.find("THEN without an IF"), std::string::npos) << buildErrors;
    EXPECT_EQ(os->ActiveSys(), nullptr);
    // A null source makes the build return false too.
    EXPECT_FALSE(app->Build("_main_", nullptr));
}

}  // namespace
