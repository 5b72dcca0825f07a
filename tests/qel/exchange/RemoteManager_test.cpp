#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "exchange/RemoteManager.h"
#include "io/NetPath.h"

namespace {

class Exchange : public ProgramFixture {
protected:
    RemoteManager& exchange() { return os->GetRemoteMgr(); }
};

}  // namespace

// A connection on a service a program opened makes a path client, which
// hands what arrives to the network paths of that service; the exchange's
// own ports get no client until the exchange installs its kinds.
TEST_F(Exchange, AConnectionOnAProgramsServiceIsAPathClient)
{
    NetPath path(0, 7400);
    exchange().NewClient(3, 7400);
    exchange().NewClient(4, 7300);
    exchange().NewClient(5, 7309);

    std::string status;
    EXPECT_EQ(exchange().GetClientStatus(0, 32, status), 1);
    EXPECT_EQ(status, "3\t32\tunknown\t7400");
    EXPECT_EQ(exchange().ClientCount(0), 1);

    exchange().ClientMessage(3, "hello");
    EXPECT_EQ(path.BytesReady(), 5);

    exchange().ClientGone(3);
    EXPECT_EQ(exchange().ClientCount(0), 0);
    exchange().ClientMessage(3, "late");   // no client: nothing
    EXPECT_EQ(path.BytesReady(), 5);
}

// Without the serial link's client the echo is a flag that ECHO sets and
// clears.
TEST_F(Exchange, TheEchoIsAFlagWithoutTheSerialClient)
{
    EXPECT_FALSE(exchange().IsEchoActive());
    exchange().EnableEcho();
    EXPECT_TRUE(exchange().IsEchoActive());
    exchange().DisableEcho();
    EXPECT_FALSE(exchange().IsEchoActive());
}

// Connecting to another host is refused by the simulated network: no client
// is made, and nothing waits pending.
TEST_F(Exchange, ConnectionsToOtherHostsAreRefused)
{
    EXPECT_EQ(exchange().RequestConnection("example.com", 80), -1);
    EXPECT_EQ(exchange().RequestConnectionToVellServer("example.com", 7300, "r", "l", nullptr), -1);
    EXPECT_EQ(exchange().ClientCount(0), 0);
}
