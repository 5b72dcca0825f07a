// Bytes that a peer floods into a port no program reads yet: the serial-data
// port 7309 and a service a program opened. The driver takes in no more
// than it keeps within a bound (the host's flow control holds the peer
// back), and a program that then reads the port receives every byte in
// order.

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>

#include "DriverSession.h"
#include "ProcessMemory.h"
#include "SocketFlood.h"

namespace {

using vell::test::HoldsFloodPattern;
using vell::test::kMemoryFiguresHold;
using vell::test::ProcessStatusKb;
using vell::test::SocketFlood;

// Twice the margin: a driver that kept every byte would pass it by far (the
// benchmark floods 200 MB). A smaller flood passes every bound as well where
// the memory figures say nothing (a sanitizer build), and keeps that run
// short.
constexpr uint64_t kFloodBytes = kMemoryFiguresHold ? 128ull << 20 : 24ull << 20;
constexpr long kMarginKb = 64 * 1024;

// An offset at which the exchange's ports and the program's service are
// free.
int FloodOffset()
{
    for (int offset = 22000 + int(getpid() * 41 % 28000), tries = 0; tries < 200; ++tries, offset += 29) {
        QTcpServer a, b, c;
        if (a.listen(QHostAddress::LocalHost, quint16(7300 + offset))
            && b.listen(QHostAddress::LocalHost, quint16(7309 + offset))
            && c.listen(QHostAddress::LocalHost, quint16(7400 + offset)))
            return offset;
    }
    return 0;
}

struct FloodCase {
    const char* name;
    int port;
    // Says "listening", then "ready" once the peer is connected, waits for
    // a key, copies what comes in to /User/got.dat until the peer has gone
    // and nothing is left, and says "done".
    const char* program;
};

class FloodedPort : public ::testing::TestWithParam<FloodCase> {};

}  // namespace

TEST_P(FloodedPort, KeepsWithinItsBoundAndLosesNothing)
{
    const FloodCase& c = GetParam();
    const int offset = FloodOffset();
    ASSERT_NE(offset, 0);
    DriverSession driver({{"/Sys/autost", c.program}}, {"--port-offset", QString::number(offset)});
    ASSERT_EQ(driver.startError(), "");
    ASSERT_EQ(driver.command("power on"), "OK");
    ASSERT_EQ(driver.command("wait-text 20000 listening"), "OK");
    const long before = ProcessStatusKb(driver.processId(), "VmRSS");
    ASSERT_GT(before, 0);

    const uint32_t seed = 0x5eed0000u + uint32_t(c.port);
    SocketFlood flood(c.port + offset, seed, kFloodBytes);
    ASSERT_EQ(driver.command("wait-text 20000 ready"), "OK");
    ASSERT_TRUE(flood.WaitUntilHeldOrDone());
    if (kMemoryFiguresHold) {
        EXPECT_LT(ProcessStatusKb(driver.processId(), "VmHWM") - before, kMarginKb)
            << "the driver took in " << flood.Sent() << " bytes";
    }

    ASSERT_EQ(driver.command("key 13"), "OK");
    ASSERT_EQ(driver.command("wait-text 100000 done", 110000), "OK") << flood.Sent();
    EXPECT_TRUE(flood.Done());
    if (kMemoryFiguresHold) {
        EXPECT_LT(ProcessStatusKb(driver.processId(), "VmHWM") - before, kMarginKb);
    }
    std::string why;
    EXPECT_TRUE(HoldsFloodPattern(driver.fileSystem().path() + "/User/got.dat", seed, kFloodBytes, why)) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Ports, FloodedPort,
    ::testing::Values(FloodCase{"SerialData", 7309, R"(:PTR f f
:FCT main {
  "W" "/User/got.dat" OPEN_FILE DROP &f PTRSET
  "" f CONVERTIN
  "listening\n" PRINT
  LOOP 7309 NTCLIENTS BREAKIF 20 SLEEP ENDLOOP
  "ready\n" PRINT GETKEY DROP
  COMM f XFER
  LOOP 7309 NTCLIENTS NOT COMM ISEMPTY AND BREAKIF 1 TIDLE ENDLOOP
  f CLOSE
  "done\n" PRINT GETKEY DROP
}
)"},
                      FloodCase{"ProgramService", 7400, R"(:PTR np np
:PTR f f
:FCT main {
  7400 NTOPENSRV DROP
  0 7400 OPEN_NET DROP &np PTRSET
  "W" "/User/got.dat" OPEN_FILE DROP &f PTRSET
  "" f CONVERTIN
  "listening\n" PRINT
  LOOP 7400 NTCLIENTS BREAKIF 20 SLEEP ENDLOOP
  "ready\n" PRINT GETKEY DROP
  LOOP np f XFER 7400 NTCLIENTS NOT np ISEMPTY AND BREAKIF 1 SLEEP ENDLOOP
  f CLOSE
  "done\n" PRINT GETKEY DROP
}
)"}),
    [](const ::testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.name); });
