// A power off or a quit while a program waits in one of the calls that can
// hold it for long - a host command, a key or a dialog, the serial port, the
// network, a sleep - ends the wait at once, and what the program wrote to a
// file it still holds open is all in the file afterwards.

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <string>

#include "DriverSession.h"

namespace {

struct BlockingCall {
    const char* name;
    const char* code;  // QEL that waits far longer than the driver's stop wait
};

const BlockingCall kBlockingCalls[] = {
    {"host command", "\"sleep 30\" SYSTEM DROP"},
    {"key", "GETKEY DROP"},
    {"message box", "1 \"Waiting for you\" MESSBOX DROP"},
    {"serial block transfer", "0 OPEN_BUFF DROP &bp PTRSET bp BLKREC DROP"},
    {"serial character", "OPEN_COMM DROP &bp PTRSET LOOP bp GETCH DROP ENDLOOP"},
    {"deaf sleep", "-30000 SLEEP"},
    {"idle", "IDLE"},
};

// Writes 100 numbered lines to a file it keeps open, says so, then waits.
std::string Program(const char* wait)
{
    return std::string(":PTR fp 0\n:PTR bp bp\n:FCT main {\n"
                       "  \"w\" \"/User/stuck.txt\" OPEN_FILE DROP &fp PTRSET\n"
                       "  100 NLOOP \"a line the program wrote\\n\" fp PRINT ENDLOOP\n"
                       "  \"waiting\\n\" PRINT\n  ")
           + wait + "\n}\n";
}

std::string HundredLines()
{
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "a line the program wrote\n";
    return lines;
}

TEST(StopDuringBlockingCalls, PowerOffEndsTheWaitAndKeepsWhatWasWritten)
{
    for (const BlockingCall& call : kBlockingCalls) {
        SCOPED_TRACE(call.name);
        DriverSession driver({{"/Sys/autost", Program(call.code)}}, {});
        ASSERT_EQ(driver.startError(), "");
        ASSERT_EQ(driver.command("power on"), "OK");
        ASSERT_EQ(driver.command("wait-text 20000 waiting"), "OK");
        ASSERT_EQ(driver.command("sleep 200"), "OK");
        EXPECT_EQ(driver.command("power off"), "OK");
        EXPECT_EQ(driver.fileSystem().read("User/stuck.txt"), HundredLines());
    }
}

TEST(StopDuringBlockingCalls, QuittingDuringAHostCommandEndsItAndKeepsWhatWasWritten)
{
    DriverSession driver({{"/Sys/autost", Program("\"sleep 30; echo late > /dev/null\" SYSTEM DROP")}}, {});
    ASSERT_EQ(driver.startError(), "");
    ASSERT_EQ(driver.command("power on"), "OK");
    ASSERT_EQ(driver.command("wait-text 20000 waiting"), "OK");
    ASSERT_EQ(driver.command("sleep 200"), "OK");
    EXPECT_EQ(driver.command("quit"), "OK");
    EXPECT_EQ(driver.fileSystem().read("User/stuck.txt"), HundredLines());
}

}  // namespace
