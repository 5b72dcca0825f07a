#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QElapsedTimer>
#include <QThread>

#include <fstream>
#include <string>

#include "TestEnvironment.h"
#include "device/HostServices.h"

namespace {

struct GaveUp {};

// Whether the process is gone (or only waits to be collected by whoever
// inherited it), within ms.
bool ProcessEnds(long pid, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string field;
        std::string name;
        std::string state;
        if (!(stat >> field >> name >> state) || state == "Z")
            return true;
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
}

TEST(HostCommand, TheStatusIsTheShellsAsTheHostsShellCallGivesIt)
{
    int status = SystemCall("exit 3");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    status = SystemCall("kill -9 $$");
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), 9);
    status = SystemCall("/nonexistent/command 2>/dev/null");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 127);
}

TEST(HostCommand, AWaitGivenUpEndsTheCommandAndWhatItStarted)
{
    // The shell and its background job both ignore the request to end, so
    // that only the kill after the grace ends them.
    vell::test::TempFolder folder;
    const std::string started = folder.path() + "/started";
    const std::string command = "trap '' TERM; sleep 30 & echo $! > " + started + "; wait";
    int polls = 0;
    QElapsedTimer sinceGivenUp;
    EXPECT_THROW(SystemCall(command.c_str(),
                            [&] {
                                ++polls;
                                if (std::ifstream(started).peek() != std::ifstream::traits_type::eof()) {
                                    sinceGivenUp.start();
                                    throw GaveUp{};
                                }
                            }),
                 GaveUp);
    EXPECT_GE(polls, 1);
    // Within the grace and a wide margin, far short of the command's 30 s.
    EXPECT_LT(sinceGivenUp.elapsed(), 10000);
    long job = 0;
    std::ifstream(started) >> job;
    ASSERT_GT(job, 0);
    EXPECT_TRUE(ProcessEnds(job, 10000));
}

}  // namespace
