#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "device/link/NetherWorld.h"
#include "device/QelThread.h"
#include "exchange/RemoteManager.h"
#include "editor/RecallBuffer.h"
#include "exchange/NetPath.h"

namespace {

class Exchange : public ProgramFixture {
protected:
    RemoteManager& exchange() { return os->GetRemoteMgr(); }
};

// With the thread object, whose network the servers listen on and whose
// signals reach the front ends.
class ExchangeServers : public Exchange {
protected:
    qel_thread thread;
};

}  // namespace

// A connection makes the client of its service port: a TCP remote-control
// client on 7300, a comm-only client on 7309 and a path client on a service
// a program opened, which hands what arrives to the network paths of that
// service. The status lines give id, kind, name and port.
TEST_F(Exchange, EachServicePortMakesItsKindOfClient)
{
    NetPath path(&exchange(), 0, 7400);
    exchange().NewClient(3, 7400);
    exchange().NewClient(4, 7300);
    exchange().NewClient(5, 7309);

    std::string status;
    EXPECT_EQ(exchange().GetClientStatus(0, 0xFF, status), 3);
    EXPECT_EQ(status, "3\t32\tunknown\t7400\n4\t2\tunknown\t7300\n5\t8\tunknown\t7309");
    EXPECT_EQ(exchange().GetClientStatus(0, 8, status), 1);
    EXPECT_EQ(status, "5\t8\tunknown\t7309");
    EXPECT_EQ(exchange().GetClientStatus(2, 9, status), 0);
    EXPECT_EQ(status, "");

    exchange().ClientMessage(3, "hello");
    EXPECT_EQ(path.BytesReady(), 5);

    exchange().ClientGone(3);
    EXPECT_EQ(exchange().ClientCount(0), 2);
    exchange().ClientMessage(3, "late");   // no client: nothing
    EXPECT_EQ(path.BytesReady(), 5);
}

// The echo makes the serial remote-control client under id -1, once, and
// switching it off frees it.
TEST_F(Exchange, TheEchoMakesAndFreesTheSerialClient)
{
    EXPECT_FALSE(exchange().IsEchoActive());
    exchange().EnableEcho();
    exchange().EnableEcho();
    EXPECT_TRUE(exchange().IsEchoActive());
    std::string status;
    EXPECT_EQ(exchange().GetClientStatus(0, 0xFF, status), 1);
    EXPECT_EQ(status, "-1\t1\tCOMM Port\t7300");
    exchange().DisableEcho();
    EXPECT_FALSE(exchange().IsEchoActive());
    EXPECT_EQ(exchange().ClientCount(0), 0);
}

// Connecting to another host is refused by the simulated network: no client
// is made, and nothing waits pending.
TEST_F(Exchange, ConnectionsToOtherHostsAreRefused)
{
    EXPECT_EQ(exchange().RequestConnection("example.com", 80), -1);
    EXPECT_EQ(exchange().RequestConnectionToVellServer("example.com", 7300, "r", "l", nullptr), -1);
    EXPECT_EQ(exchange().ClientCount(0), 0);
}

// An exchange port that another program holds (a second simulator, say)
// cannot be listened on: the log and the front ends are told, naming the
// service port and, under a listening offset, the host port. A free port
// says nothing.
TEST_F(ExchangeServers, AnExchangePortThatIsTakenIsReported)
{
    std::vector<std::string> told;
    QObject::connect(&thread, &qel_thread::exchangeProblem, [&told](const QString& text) {
        told.push_back(text.toStdString());
    });
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    const int held = holder.serverPort();
    for (int port : {7309, 7300}) {
        told.clear();
        thread.netherWorld()->setListenPortOffset(held - port);
        EXPECT_EQ(exchange().AddLocalServer(port), -1);
        const std::string said = "No PC exchange on port " + std::to_string(port) + " (host port "
                                 + std::to_string(held) + "): the port is in use or not allowed";
        ASSERT_EQ(told.size(), 1u) << port;
        EXPECT_EQ(told[0], said);
        ASSERT_FALSE(exchange().Log().Entries().empty());
        EXPECT_NE(exchange().Log().Entries().back().find(said), std::string::npos);
    }

    told.clear();
    holder.close();
    EXPECT_EQ(exchange().AddLocalServer(7300), 0);
    EXPECT_TRUE(told.empty());
    exchange().RemoveLocalServer(7300);
}
