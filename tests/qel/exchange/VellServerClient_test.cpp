// The link to another instrument's server on its own: its greeting, the
// server's answers, what it holds back until accepted, its deadman on the
// device clock, its end and its reconnection waits. What it writes on its
// connection is kept instead of sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExchangeClientFixture.h"
#include "device/clock/ClockFunctions.h"
#include "device/link/NetherWorld.h"
#include "device/link/QelEvent.h"
#include "editor/RecallBuffer.h"
#include "exchange/VellServerClient.h"
#include "io/BufferPath.h"

namespace {

class KeptServerLink : public VellServerClient {
public:
    KeptServerLink(RemoteManager& manager, const std::string& remote, const std::string& local,
                   IOPath* log = nullptr)
        : VellServerClient(manager, 9, "lab2", remote, local, log)
    {
    }

    // The bytes written since the last call.
    std::string Take()
    {
        std::string bytes;
        bytes.swap(sent);
        return bytes;
    }
    // A packet from the server.
    void Receive(const std::string& tag, const std::string& payload) { Incoming(Bundle("<" + tag + ">", payload)); }

    std::string sent;

protected:
    void SendOnConnection(const std::string& bytes) override { sent += bytes; }
};

class ServerLinkClient : public ExchangeClientFixture {
protected:
    void TearDown() override
    {
        // The device clock as the host's again.
        set_timedate(static_cast<unsigned long>(time(nullptr)));
        ExchangeClientFixture::TearDown();
    }

    std::string LastLog() const
    {
        const auto& entries = os->GetRemoteMgr().Log().Entries();
        return entries.empty() ? std::string() : entries.back().substr(18);
    }
};

const std::string kHello("<A>\0\0\0\x0Anear:far-1", 17);

}  // namespace

// Two texts: "<A>" with both and their lengths plus one; state 1, logged.
// One text empty: "<I>" with the texts joined, and the link may die from the
// start, so a lost connection is not opened again.
TEST_F(ServerLinkClient, TheGreetingCarriesBothTexts)
{
    KeptServerLink link(exchange(), "far-1", "near");
    EXPECT_EQ(link.State(), VellServerClient::kIdle);
    EXPECT_EQ(link.theType(), _BaseClient::kServerLink);
    EXPECT_EQ(link.Service(), 7300);
    link.Activate(12);
    EXPECT_EQ(link.Take(), kHello);
    EXPECT_EQ(link.State(), VellServerClient::kHelloSent);
    EXPECT_EQ(link.localPort(), 12);
    EXPECT_FALSE(link.OkToDie());
    EXPECT_EQ(LastLog(), "Activate(12) local=near, remote=far-1");

    KeptServerLink lone(exchange(), "", "near");
    lone.Activate(13);
    EXPECT_EQ(lone.Take(), std::string("<I>\0\0\0\x04near", 11));
    EXPECT_TRUE(lone.OkToDie());
    EXPECT_TRUE(lone.DeleteOnClose());
    EXPECT_EQ(LastLog(), "VellServerClient::DeleteOnClose(), state=1 remote= local=near _oktodie=1 ");
}

// Before the server accepts, mirrors, chat and soft keys send nothing (the
// bundle numbers still advance); "OK" in any case accepts and sends the soft
// keys; later R packets are ignored. The status line ends with the state and
// both texts.
TEST_F(ServerLinkClient, NothingButTheGreetingUntilAccepted)
{
    KeptServerLink link(exchange(), "far-1", "near");
    link.Activate(12);
    link.Take();
    std::vector<char> text(320, 'x'), attributes(320, 0), cursor(6, 0);
    link.SendText(text, attributes, cursor);
    EXPECT_FALSE(link.SendChat("hi"));
    link.SendWelcomeMessage();
    link.SendSoftKeys("F1");
    EXPECT_EQ(link.Take(), "");

    link.Receive("R", "Ok");
    EXPECT_FALSE(link.Process());
    EXPECT_EQ(link.State(), VellServerClient::kAccepted);
    const std::string soft = link.Take();
    EXPECT_EQ(soft.substr(0, 3), "<D>");
    EXPECT_EQ(soft.substr(11, 4), "SOFT");
    link.SendText(text, attributes, cursor);
    EXPECT_EQ(EthernetClient::UnsignedFromString(link.Take().substr(7, 4)), 2u);
    EXPECT_TRUE(link.SendChat("hi"));
    link.Take();

    link.Receive("R", "timeout");
    link.Process();
    EXPECT_EQ(link.State(), VellServerClient::kAccepted);
    EXPECT_EQ(link.Status(), "12\t4\tlab2\t7300\t2\tfar-1\tnear");
}

// "timeout" anywhere in any case refuses and stops graphs; any other reply
// goes to the log path in lower case (and nowhere once the path is gone);
// X from the server idles the link, which then sends no chat.
TEST_F(ServerLinkClient, RepliesRefuseLogOrEnd)
{
    BufferPath replies;
    auto* gone = new BufferPath;
    KeptServerLink link(exchange(), "far-1", "near", &replies);
    link.Activate(12);
    link.Receive("R", "Busy, Try Later");
    link.Receive("R", "Connection TIMEOUT");
    link.Receive("R", "ok");
    link.Process();
    EXPECT_EQ(link.State(), VellServerClient::kRefused);
    EXPECT_FALSE(link.WantsGraphs());
    EXPECT_EQ(replies.MakeString(), "busy, try later");
    EXPECT_EQ(link.Take(), kHello);

    KeptServerLink orphan(exchange(), "far-1", "near", gone);
    delete gone;
    orphan.Activate(14);
    orphan.Receive("R", "anything");
    orphan.Process();  // the path was destroyed: the reply is dropped
    EXPECT_EQ(orphan.State(), VellServerClient::kHelloSent);

    link.Activate(12);
    link.Receive("R", "ok");
    link.Receive("X", "");
    link.Process();
    EXPECT_EQ(link.State(), VellServerClient::kIdle);
    EXPECT_FALSE(link.SendChat("hi"));
}

// D packets are all handled in one poll (keys do not stop it) and the poll
// says keys came; garbage around them is skipped.
TEST_F(ServerLinkClient, KeysAndChatFromTheServer)
{
    KeptServerLink link(exchange(), "far-1", "near");
    link.Activate(12);
    link.Receive("R", "ok");
    link.Incoming(std::string("junk>>\xFF\x00", 8));
    link.Receive("D", EthernetClient::FourByteValue(0) + "KEYS" + std::string("\x00\x41", 2));
    link.Receive("D", EthernetClient::FourByteValue(5) + "COMI" + "xy");
    EXPECT_TRUE(link.Process());
    std::deque<uint8_t> queue;
    EXPECT_TRUE(link.FromCommIn(queue));
    EXPECT_EQ(std::string(queue.begin(), queue.end()), "xy");
    const std::string sent = link.Take();
    EXPECT_NE(sent.find("ACKN" + EthernetClient::FourByteValue(5)), std::string::npos);
}

// More than 120 s of silence on the device clock greets again (state 1,
// logged); 120 s do not. A clock set back counts as a long silence.
TEST_F(ServerLinkClient, TheDeadmanGreetsAgainAfterSilence)
{
    unsigned long now = 0;
    read_timedate(now);
    set_timedate(now);
    KeptServerLink link(exchange(), "far-1", "near");
    link.Activate(12);
    link.Receive("R", "ok");
    link.Process();
    link.Take();

    set_timedate(now + 60);
    link.Process();
    EXPECT_EQ(link.Take(), "");
    set_timedate(now + 200);
    link.Process();
    EXPECT_EQ(link.Take(), kHello);
    EXPECT_EQ(link.State(), VellServerClient::kHelloSent);
    const auto& entries = os->GetRemoteMgr().Log().Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2].substr(18), "Deadman timeout. Retrying to connect");

    set_timedate(now + 100);
    link.Process();
    EXPECT_EQ(link.Take(), kHello);
}

// A link that may not die asks for a new connection when its connection
// goes, waiting longer before each one until a link is accepted again; when
// the network refuses, it is deleted. The end is announced with an empty X
// packet, after which no reconnection follows.
TEST_F(ServerLinkClient, ReconnectionWaitsAndTheEnd)
{
    KeptServerLink link(exchange(), "far-1", "near");
    link.Activate(12);
    link.Take();
    EXPECT_TRUE(link.DeleteOnClose());  // this network makes no connections
    EXPECT_EQ(LastLog(), "VellServerClient::DeleteOnClose(), state=1 remote=far-1 local=near _oktodie=0 newPort=-1 ");

    // Connections to port 1 of this host, which nobody serves; the attempts
    // never start, as nothing here runs the event loop.
    thread.netherWorld()->setOutgoingConnections(true, 1 - 7300);
    std::vector<int> waits;
    for (int i = 0; i < 9; ++i) {
        waits.push_back(link.RetryDelayMs());
        ASSERT_FALSE(link.DeleteOnClose());
    }
    EXPECT_EQ(waits, (std::vector<int>{0, 500, 1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    EXPECT_GE(link.localPort(), 1 << 20);
    link.Activate(link.localPort());
    link.Receive("R", "ok");
    link.Process();
    EXPECT_EQ(link.RetryDelayMs(), 0);

    link.Take();
    link.WillDisconnect();
    EXPECT_EQ(link.Take(), std::string("<X>\0\0\0\0", 7));
    EXPECT_TRUE(link.OkToDie());
    EXPECT_EQ(LastLog(), "VellServerClient::WillDisconnect(), state=2 remote=far-1 local=near ");
    EXPECT_TRUE(link.DeleteOnClose());
    thread.netherWorld()->setOutgoingConnections(false);
}

// Where the network lets programs connect, a server link waits pending until
// its connection is reported, then joins the clients as kind 4 with its
// state and texts. A lost connection leaves it pending under the new id it
// asked for, also when that connection cannot be made; once told to end, a
// failed connection deletes it. A path client whose connection fails is
// deleted.
TEST_F(ServerLinkClient, AServerLinkWaitsPendingAndAsksAgainWhenItsConnectionGoes)
{
    // Port 1 of this host, which nobody serves; no attempt starts, as
    // nothing here runs the event loop.
    thread.netherWorld()->setOutgoingConnections(true, 1 - 7300);
    const int id = exchange().RequestConnectionToVellServer("127.0.0.1", 7300, "far", "near", nullptr);
    ASSERT_GT(id, 0);
    EXPECT_EQ(exchange().ClientCount(0), 0);

    exchange().NewClientForServer(QelEvent(QelEvent::NewClientForServer, id, 7300, {}));
    std::string status;
    EXPECT_EQ(exchange().GetClientStatus(0, 4, status), 1);
    EXPECT_EQ(status, std::to_string(id) + "\t4\t127.0.0.1\t7300\t1\tfar\tnear");

    exchange().ClientGone(id);
    EXPECT_EQ(exchange().ClientCount(0), 0);
    exchange().NewClientForServer(QelEvent(QelEvent::NewClientForServer, id, 7300, {}));
    EXPECT_EQ(exchange().ClientCount(0), 0);  // pending under another id now
    const int second = id + 1;
    exchange().ClientGone(second);            // that connection failed
    exchange().NewClientForServer(QelEvent(QelEvent::NewClientForServer, second + 1, 7300, {}));
    EXPECT_EQ(exchange().GetClientStatus(0, 4, status), 1);
    EXPECT_EQ(status.substr(0, status.find('\t')), std::to_string(second + 1));

    exchange().ClientWillDisconnect(second + 1);
    exchange().ClientGone(second + 1);
    exchange().NewClientForServer(QelEvent(QelEvent::NewClientForServer, second + 2, 7300, {}));
    EXPECT_EQ(exchange().ClientCount(0), 0);

    const int path = exchange().RequestConnection("127.0.0.1", 7400);
    ASSERT_GT(path, 0);
    exchange().ClientGone(path);
    exchange().NewClientForServer(QelEvent(QelEvent::NewClientForServer, path, 7400, {}));
    EXPECT_EQ(exchange().ClientCount(0), 0);
    thread.netherWorld()->setOutgoingConnections(false);
}
