// A peer that does not read what the instrument sends it, on every port and
// for what the instrument answers as well as for what it pushes: the
// instrument's memory stays within a bound whatever the peer does. A PC
// whose replies wait is not served on (the host's flow control then holds
// it back); serial data for a peer that does not read is dropped beyond the
// bound, as a UART drops what nobody listens to, and the exchange log says
// so; a program's network path refuses a line such a client would not take
// (error 2).

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "DriverSession.h"
#include "ExchangePeer.h"
#include "ProcessMemory.h"
#include "PseudoTerminal.h"
#include "SocketFlood.h"

namespace {

using vell::test::kMemoryFiguresHold;
using vell::test::ProcessStatusKb;
using vell::test::SilentPeer;
using vell::test::SocketFlood;

// Far below what a driver that kept everything would grow by: the requests
// flooded ask for several times this in answers, and the programs push
// three times as much.
constexpr long kMarginKb = 16 * 1024;
// A peer held back stops long before this; the host's buffers on both
// sides take several megabytes first.
constexpr uint64_t kFloodBytes = 64ull << 20;
// The lines of 98 bytes the programs push: several times what the host's
// buffers take, and fewer in a sanitizer build, whose interpreter is many
// times slower.
constexpr int kLines = kMemoryFiguresHold ? 480000 : 100000;

std::string D(uint32_t sequence, const std::string& code, const std::string& body)
{
    return ExchangePeer::DPacket(sequence, code, body);
}

// Say "listening"; once a peer is there, "ready"; after a key push kLines
// lines to the port they name and say "done".
const char* const kWaitOnly = R"(:FCT main { "listening\nready\n" PRINT GETKEY DROP "done\n" PRINT GETKEY DROP })";
const std::string kPrintsToComm = R"(:FCT main {
  "listening\n" PRINT
  LOOP 7309 NTCLIENTS BREAKIF 20 SLEEP ENDLOOP
  "ready\n" PRINT GETKEY DROP
  )" + std::to_string(kLines) + R"( NLOOP "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456\n" COMM PRINT ENDLOOP
  "done\n" PRINT GETKEY DROP
}
)";
const std::string kPrintsToTheBridge = R"(:FCT main {
  "listening\nready\n" PRINT GETKEY DROP
  )" + std::to_string(kLines) + R"( NLOOP "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456\n" COMM PRINT ENDLOOP
  "done\n" PRINT GETKEY DROP
}
)";
const std::string kPrintsToItsService = R"(:PTR np np
:LONG refused 0
:FCT main {
  7400 NTOPENSRV DROP
  0 7400 OPEN_NET DROP &np PTRSET
  "listening\n" PRINT
  LOOP 7400 NTCLIENTS BREAKIF 20 SLEEP ENDLOOP
  "ready\n" PRINT GETKEY DROP
  )" + std::to_string(kLines) + R"( NLOOP
    "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456\n" np PRINT
    np IOERR 2 == IF refused 1 + &refused = np IOCLEAR THEN
  ENDLOOP
  refused 0 > IF "done, refused\n" PRINT ELSE "done\n" PRINT THEN GETKEY DROP
}
)";

struct UnreadCase {
    const char* name;
    int port;  // where the peer connects; 0: the serial bridge, a pseudo-terminal
    // What the peer sends, the prefix once and the unit again and again;
    // nothing (it only connects) when the unit is empty.
    std::string prefix;
    std::string unit;
    std::string program;
    const char* done;    // what the program says at its end
    const char* logged;  // what the exchange log then holds ("": nothing to look for)
};

void PrintTo(const UnreadCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnreadPeer : public ::testing::TestWithParam<UnreadCase> {};

}  // namespace

TEST_P(UnreadPeer, KeepsTheInstrumentWithinItsBound)
{
    const UnreadCase& c = GetParam();
    const int offset = ExchangePeer::FreeOffset(7400);
    ASSERT_NE(offset, 0);
    QStringList options{"--no-probe", "--port-offset", QString::number(offset)};
    PseudoTerminal pty;
    if (c.port == 0) {
        ASSERT_TRUE(pty.ok());
        options << "--serial" << QString::fromStdString(pty.slaveName());
    }
    DriverSession driver({{"/Sys/autost", c.program}}, options);
    ASSERT_EQ(driver.startError(), "");
    {
        // A file of 100 MB that takes no room on the disk, for the PC that
        // asks for it.
        QFile huge(QString::fromStdString(driver.fileSystem().path() + "/User/huge.dat"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(100 << 20));
    }
    ASSERT_EQ(driver.command("power on"), "OK");
    ASSERT_EQ(driver.command("wait-text 20000 listening"), "OK");
    const long before = ProcessStatusKb(driver.processId(), "VmRSS");
    ASSERT_GT(before, 0);

    std::unique_ptr<SocketFlood> flood;
    std::unique_ptr<SilentPeer> silent;
    if (!c.unit.empty())
        flood = std::make_unique<SocketFlood>(c.port + offset, c.prefix, c.unit, kFloodBytes);
    else if (c.port != 0)
        silent = std::make_unique<SilentPeer>(c.port + offset);
    ASSERT_EQ(driver.command("wait-text 20000 ready"), "OK");
    if (flood) {
        ASSERT_TRUE(flood->WaitUntilHeldOrDone());
        EXPECT_FALSE(flood->Done()) << "the peer was never held back";
    } else {
        ASSERT_EQ(driver.command("key 13"), "OK");
        ASSERT_EQ(driver.command(std::string("wait-text 110000 ") + c.done, 120000), "OK") << driver.screen();
    }
    if (kMemoryFiguresHold) {
        EXPECT_LT(ProcessStatusKb(driver.processId(), "VmHWM") - before, kMarginKb)
            << (flood ? "the peer sent " + std::to_string(flood->Sent()) + " bytes" : std::string());
    }
    if (*c.logged) {
        const std::string log = driver.fileSystem().read("dev/xchangelog");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ports, UnreadPeer,
    ::testing::Values(
        UnreadCase{"AcknowledgedRequests", 7300, "", D(1, "NOOP", ""), kWaitOnly, "", ""},
        UnreadCase{"FilePackets", 7300, D(0, "FXTO", "FILEFROMVell\n/User/huge.dat\n"), D(0, "FXTO", "NEXTPACKET\n"),
                   kWaitOnly, "", ""},
        UnreadCase{"SerialData", 7309, "", "", kPrintsToComm, "done", "does not read"},
        UnreadCase{"ProgramService", 7400, "", "", kPrintsToItsService, "done, refused", ""},
        UnreadCase{"SerialBridge", 0, "", "", kPrintsToTheBridge, "done", "bridge does not take"}),
    [](const ::testing::TestParamInfo<UnreadCase>& info) { return std::string(info.param.name); });
