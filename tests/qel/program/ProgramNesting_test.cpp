// Programs started inside programs: the nesting limit, and the proof that the
// language thread's stack holds the deepest nesting the limits allow.
#include "RunFixture.h"

#include <QThread>

#include <cstdint>
#include <cstdio>

#include "program/RunQEL.h"

namespace {

using ProgramNesting = RunFixture;

std::uintptr_t FrameAddress()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

TEST_F(ProgramNesting, AProgramThatRunsItselfEndsAtTheLimitWithARunTimeError)
{
    fs.write("User/again.q", ":FCT main { 1 STKSHARE SYSID \"/User/again.q\" RUN }");
    Build(":FCT main { 1 STKSHARE \"/User/again.q\" RUN }");
    AnswerMessage();
    app->Run();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0], "ERROR: Too much recursion");
    EXPECT_EQ(types[0], rtFatal);
    // The innermost program halted at its RUN; every other one ended
    // normally, each handing its stack to its parent.
    const std::vector<long> levels = Numbers();
    ASSERT_EQ(levels.size(), size_t(kMaxProgramNesting));
    EXPECT_EQ(levels.front(), 2);
    EXPECT_EQ(levels.back(), kMaxProgramNesting + 1);
    EXPECT_EQ(os->ActiveSys(), nullptr);
    EXPECT_EQ(::ProgramNesting(), 0);
}

// The worst case: every program nested as deep as RUN allows, each of them
// at the deepest call nesting, run on a thread with the language thread's
// stack size. It must end with the nesting error, not a crash, and leave a
// quarter of the stack unused.
TEST_F(ProgramNesting, TheLanguageThreadsStackHoldsTheDeepestNesting)
{
#ifdef __SANITIZE_ADDRESS__
    // The proof is about the product's frames; the sanitizer's are several
    // times larger and its own stack checks cover this build.
    GTEST_SKIP() << "frame sizes of the sanitizer build";
#endif
    const char* source = ":FCT down { DUP IF 1 - down ELSE DROP \"/User/worst.q\" RUN THEN }\n"
                         ":FCT main { 998 down }";
    fs.write("User/worst.q", source);
    std::uintptr_t top = 0;
    std::uintptr_t deepest = 0;
    auto report = os->Hooks().showErrorReport;
    os->Hooks().showErrorReport = [&](const JStrings& lines, RuntimeErrorType type) {
        deepest = FrameAddress();
        report(lines, type);
    };
    AnswerMessage();
    std::unique_ptr<QThread> runner(QThread::create([&] {
        top = FrameAddress();
        RunQELFile(os.get(), "/User/worst.q");
    }));
    runner->setStackSize(qel_thread::kStackBytes);
    runner->start();
    ASSERT_TRUE(runner->wait(QDeadlineTimer(60000)));

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0], "ERROR: Too much recursion");
    ASSERT_GT(top, deepest);
    const std::uintptr_t used = top - deepest;
    std::printf("stack used: %zu bytes in all, %zu per program of %d calls\n", size_t(used),
                size_t(used / kMaxProgramNesting), QelApp::kMaxCallDepth);
    EXPECT_LT(used, std::uintptr_t(qel_thread::kStackBytes) / 4 * 3);
}

}  // namespace
