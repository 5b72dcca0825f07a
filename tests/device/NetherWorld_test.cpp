#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "LanguageThreadFixture.h"
#include "device/link/NetFunctions.h"
#include "device/link/NetherWorld.h"
#include "device/link/QelEvent.h"
#include "editor/RecallBuffer.h"
#include "exchange/EthernetClient.h"
#include "exchange/RemoteManager.h"

namespace {

// A listening offset at which the two exchange ports are free on loopback,
// so that test processes running side by side do not meet.
int freeOffset()
{
    for (int offset = 10000 + int(getpid() * 37 % 40000), tries = 0; tries < 200; ++tries, offset += 23) {
        QTcpServer a, b;
        if (a.listen(QHostAddress::LocalHost, quint16(7300 + offset)) &&
            b.listen(QHostAddress::LocalHost, quint16(7309 + offset)))
            return offset;
    }
    return 0;
}

// The network world driven from the language thread: the session idles in
// short steps, runs the calls the test hands it and collects the simulator
// events it takes with HookNextEvent. The test's thread plays the GUI thread
// and the PC.
class Network : public LanguageThread {
protected:
    void SetUp() override
    {
        offset = freeOffset();
        ASSERT_NE(offset, 0);
        thread.netherWorld()->setListenPortOffset(offset);
        ASSERT_TRUE(powerOnWith([this] {
            // The exchange, when the test wants it, is served every pass as
            // the device OS serves it.
            std::unique_ptr<RemoteManager> manager;
            if (withExchange)
                manager = std::make_unique<RemoteManager>();
            exchange = manager.get();
            for (;;) {
                HookOS(5);
                std::deque<std::function<void()>> calls;
                {
                    QMutexLocker lock(&mutex);
                    calls.swap(pending);
                }
                for (auto& call : calls)
                    call();
                QelEvent event;
                while (takeEvents && HookNextEvent(event)) {
                    if (exchange && event.code == QelEvent::NewClient)
                        exchange->NewClient(event.client, event.port);
                    else if (exchange && event.code == QelEvent::ClientGone)
                        exchange->ClientGone(event.client, event.text);
                    else if (exchange && event.code == QelEvent::ClientMessage)
                        exchange->ClientMessage(event.client, event.text);
                    QMutexLocker lock(&mutex);
                    events.push_back(event);
                }
                if (exchange)
                    exchange->Process();
            }
        }));
    }

    // The session uses this fixture's members, which go before the base's
    // thread object: the language thread must end first.
    void TearDown() override { stopAndWait(); }

    // Runs the call on the language thread and gives its result.
    template <typename Call>
    auto onLanguageThread(Call call) -> decltype(call())
    {
        using Result = decltype(call());
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(call));
        std::future<Result> result = task->get_future();
        {
            QMutexLocker lock(&mutex);
            pending.push_back([task] { (*task)(); });
        }
        EXPECT_TRUE(waitFor([&result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            20000));
        return result.get();
    }

    // Waits until count events have come; gives them all.
    std::vector<QelEvent> eventsSoFar(size_t count, int ms = 20000)
    {
        waitFor(
            [this, count] {
                QMutexLocker lock(&mutex);
                return events.size() >= count;
            },
            ms);
        QMutexLocker lock(&mutex);
        return events;
    }

    // A PC connecting to a service port, through the listening offset.
    std::unique_ptr<QTcpSocket> connectClient(int port)
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, quint16(port + offset));
        EXPECT_TRUE(waitFor([&socket] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    }

    // Holds the client back, or reads it on.
    void hold(int client, bool on)
    {
        onLanguageThread([client, on] {
            net_holdclient(client, on);
            return 0;
        });
    }

    // The bytes of the client's messages taken so far, in order.
    std::string arrivedFrom(int client)
    {
        std::string bytes;
        for (const QelEvent& e : eventsSoFar(0, 0))
            if (e.code == QelEvent::ClientMessage && e.client == client)
                bytes += e.text;
        return bytes;
    }
    // Whether all the bytes the PC wrote arrive from the client, in order.
    bool allArrive(QTcpSocket& pc, int client, const std::string& bytes)
    {
        waitFor(
            [&] {
                pc.flush();
                return arrivedFrom(client).size() >= bytes.size();
            },
            10000);
        return arrivedFrom(client) == bytes;
    }
    bool goneEvent(int client)
    {
        for (const QelEvent& e : eventsSoFar(0, 0))
            if (e.code == QelEvent::ClientGone && e.client == client)
                return true;
        return false;
    }

    int offset = 0;
    bool withExchange = false;
    std::atomic<bool> takeEvents{true};  // the session takes the events
    RemoteManager* exchange = nullptr;  // the language thread's
    QMutex mutex;
    std::deque<std::function<void()>> pending;
    std::vector<QelEvent> events;
};

// The exchange on its two ports, served by the language thread.
class NetworkExchange : public Network {
protected:
    NetworkExchange() { withExchange = true; }

    // Opens both exchange ports as the OS does at start-up.
    void OpenExchange(uint32_t unfinishedLimitMs = RemoteManager::kUnfinishedLimitMs)
    {
        thread.netherWorld()->setClock([this] { return clockMs.load(); });
        ASSERT_EQ(onLanguageThread([this, unfinishedLimitMs] {
                      exchange->SetUnfinishedLimit(unfinishedLimitMs);
                      return exchange->AddLocalServer(7309) + exchange->AddLocalServer(7300);
                  }),
                  0);
    }

    // A numbered D packet as a PC sends it.
    static std::string DPacket(uint32_t sequence, const std::string& code, const std::string& body)
    {
        return EthernetClient::Bundle("<D>", EthernetClient::FourByteValue(sequence) + code + body);
    }

    // Whether the PC is answered: a numbered packet is acknowledged.
    static bool Answered(QTcpSocket& pc)
    {
        const QByteArray ack = QByteArray::fromStdString(EthernetClient::FourByteValue(0) + "ACKN"
                                                         + EthernetClient::FourByteValue(1));
        pc.write(QByteArray::fromStdString(DPacket(1, "NOOP", "")));
        QByteArray got;
        waitFor([&] {
            got += pc.readAll();
            return got.contains(ack);
        });
        return got.contains(ack);
    }

    static bool Closed(QTcpSocket& pc, int ms)
    {
        return waitFor([&pc] { return pc.state() == QAbstractSocket::UnconnectedState; }, ms);
    }

    // The network world's clock, which the test moves on.
    std::atomic<qint64> clockMs{0};
};

}  // namespace

TEST_F(Network, AClientGivesNewClientThenItsMessagesThenGone)
{
    ASSERT_EQ(onLanguageThread([] { return net_openservice(7300); }), 0);
    auto pc = connectClient(7300);
    std::vector<QelEvent> seen = eventsSoFar(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, QelEvent::NewClient);
    EXPECT_EQ(seen[0].port, 7300);
    const int id = seen[0].client;
    EXPECT_NE(id, 0);

    // Any byte values, zero bytes included, arrive unchanged (perhaps split).
    const std::string message("\x00\x01hello\xFF", 8);
    pc->write(message.data(), qint64(message.size()));
    std::string arrived;
    waitFor([&] {
        arrived.clear();
        for (const QelEvent& e : eventsSoFar(0, 0))
            if (e.code == QelEvent::ClientMessage && e.client == id && e.port == 7300)
                arrived += e.text;
        return arrived.size() >= message.size();
    });
    EXPECT_EQ(arrived, message);
    EXPECT_EQ(eventsSoFar(0, 0).at(1).code, QelEvent::ClientMessage);

    // A reply to the client and to everyone on the service port.
    onLanguageThread([id] { net_sendclientmessage(id, "one;"); return 0; });
    onLanguageThread([] { return net_sendmessage(7300, "two;"); });
    QByteArray reply;
    waitFor([&] {
        reply += pc->readAll();
        return reply.size() >= 8;
    });
    EXPECT_EQ(reply, "one;two;");

    // Closing it: 0, then the gone event; a second close: -1.
    EXPECT_EQ(onLanguageThread([id] { return net_serverdisconnect(id); }), 0);
    EXPECT_EQ(onLanguageThread([id] { return net_serverdisconnect(id); }), -1);
    seen = eventsSoFar(3);
    EXPECT_EQ(seen.back().code, QelEvent::ClientGone);
    EXPECT_EQ(seen.back().client, id);
    EXPECT_EQ(seen.back().port, 0);
    EXPECT_TRUE(waitFor([&pc] { return pc->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(Network, APcThatHangsUpIsGone)
{
    ASSERT_EQ(onLanguageThread([] { return net_openservice(7309); }), 0);
    auto pc = connectClient(7309);
    const int id = eventsSoFar(1).at(0).client;
    EXPECT_EQ(eventsSoFar(1).at(0).port, 7309);
    pc->disconnectFromHost();
    const std::vector<QelEvent> seen = eventsSoFar(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].code, QelEvent::ClientGone);
    EXPECT_EQ(seen[1].client, id);
    EXPECT_EQ(onLanguageThread([id] { return net_serverdisconnect(id); }), -1);
}

TEST_F(Network, ServicesAreListedOnceInOrder)
{
    EXPECT_EQ(onLanguageThread([] { return net_openservice(7309); }), 0);
    EXPECT_EQ(onLanguageThread([] { return net_openservice(7300); }), 0);
    // Opening a port again replaces its server.
    EXPECT_EQ(onLanguageThread([] { return net_openservice(7300); }), 0);
    std::vector<int> ports{99};
    EXPECT_EQ(onLanguageThread([&ports] { return net_getservices(ports); }), 2);
    EXPECT_EQ(ports, (std::vector<int>{7300, 7309}));
    // The replacing server still answers.
    auto pc = connectClient(7300);
    EXPECT_EQ(eventsSoFar(1).at(0).code, QelEvent::NewClient);

    EXPECT_EQ(onLanguageThread([] { return net_closeservice(7309); }), 0);
    EXPECT_EQ(onLanguageThread([] { return net_closeservice(7309); }), 0);
    EXPECT_EQ(onLanguageThread([&ports] { return net_getservices(ports); }), 1);
    EXPECT_EQ(ports, std::vector<int>{7300});
    // A client outlives the service it came through.
    EXPECT_EQ(onLanguageThread([] { return net_closeservice(7300); }), 0);
    const int id = eventsSoFar(1).at(0).client;
    pc->write("still here");
    std::string arrived;
    waitFor([&] {
        arrived.clear();
        for (const QelEvent& e : eventsSoFar(0, 0))
            if (e.code == QelEvent::ClientMessage && e.client == id)
                arrived += e.text;
        return arrived == "still here";
    });
    EXPECT_EQ(arrived, "still here");
}

TEST_F(Network, APortTakenByAnotherProgramCannotBeOpened)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, quint16(7300 + offset)));
    EXPECT_EQ(onLanguageThread([] { return net_openservice(7300); }), -1);
    std::vector<int> ports;
    EXPECT_EQ(onLanguageThread([&ports] { return net_getservices(ports); }), 0);
    for (int port : {0, -1, 65536})
        EXPECT_EQ(onLanguageThread([port] { return net_openservice(port); }), -1) << port;
    EXPECT_EQ(onLanguageThread([&ports] { return net_getservices(ports); }), 0);
}

TEST_F(Network, ServersListenOnLoopbackUnlessOtherHostsAreAllowed)
{
    ASSERT_EQ(onLanguageThread([] { return net_openservice(7300); }), 0);
    // A server on every address would keep this loopback-only bind of
    // another address off the port; one on loopback only does not.
    QTcpServer probe;
    const QHostAddress other(QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(probe.listen(other, quint16(7300 + offset)));
    probe.close();

    thread.netherWorld()->setAllowOtherHosts(true);
    ASSERT_EQ(onLanguageThread([] { return net_openservice(7309); }), 0);
    EXPECT_FALSE(probe.listen(other, quint16(7309 + offset)));
}

TEST_F(Network, PowerOffClosesServersAndClientsAndDropsEvents)
{
    ASSERT_EQ(onLanguageThread([] { return net_openservice(7300); }), 0);
    auto pc = connectClient(7300);
    eventsSoFar(1);
    ASSERT_TRUE(stopAndWait());
    EXPECT_TRUE(thread.netherWorld()->currentServers().empty());
    QelEvent event;
    EXPECT_FALSE(thread.netherWorld()->nextEvent(event));
    EXPECT_TRUE(waitFor([&pc] { return pc->state() == QAbstractSocket::UnconnectedState; }));
    // The port is free again for the next power on.
    QTcpServer again;
    EXPECT_TRUE(again.listen(QHostAddress::LocalHost, quint16(7300 + offset)));
}

TEST_F(Network, AServiceWithAClientLimitClosesFurtherConnectionsAtOnce)
{
    onLanguageThread([this] {
        thread.netherWorld()->setClientLimit(7300, 2);
        return net_openservice(7300);
    });
    auto first = connectClient(7300);
    auto second = connectClient(7300);
    ASSERT_EQ(eventsSoFar(2).size(), 2u);
    // The third is accepted by the host and closed by the world, unseen.
    auto third = std::make_unique<QTcpSocket>();
    third->connectToHost(QHostAddress::LocalHost, quint16(7300 + offset));
    EXPECT_TRUE(waitFor([&third] { return third->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(eventsSoFar(3, 300).size(), 2u);
    // A place that comes free is taken again.
    first->disconnectFromHost();
    ASSERT_EQ(eventsSoFar(3).at(2).code, QelEvent::ClientGone);
    auto fourth = connectClient(7300);
    const std::vector<QelEvent> seen = eventsSoFar(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].code, QelEvent::NewClient);
}

TEST_F(Network, AFloodIsTakenInBoundedPiecesWithNothingLost)
{
    ASSERT_EQ(onLanguageThread([] { return net_openservice(7309); }), 0);
    auto pc = connectClient(7309);
    const int id = eventsSoFar(1).at(0).client;
    std::string flood(1500 * 1000, 'x');
    for (size_t i = 0; i < flood.size(); i += 997)
        flood[i] = char('a' + i % 26);
    pc->write(flood.data(), qint64(flood.size()));
    std::string arrived;
    size_t largest = 0;
    waitFor(
        [&] {
            pc->flush();
            arrived.clear();
            largest = 0;
            for (const QelEvent& e : eventsSoFar(0, 0))
                if (e.code == QelEvent::ClientMessage && e.client == id) {
                    arrived += e.text;
                    largest = std::max(largest, e.text.size());
                }
            return arrived.size() >= flood.size();
        },
        10000);
    EXPECT_TRUE(arrived == flood);
    EXPECT_LE(largest, size_t(NetherWorld::kReadPerPass));
}

// Bytes of every value in an order that does not repeat soon.
std::string FloodBytes(size_t count)
{
    std::string bytes(count, '\0');
    uint32_t state = 7;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 16);
    }
    return bytes;
}

// A held client is left unread: what it sends waits with the host, also
// after its peer has gone. Released, every byte arrives in order, and only
// then its departure.
TEST_F(Network, AHeldClientIsReadOnWhenReleasedAndLosesNothing)
{
    ASSERT_EQ(onLanguageThread([] { return net_openservice(7309); }), 0);
    auto pc = connectClient(7309);
    const int id = eventsSoFar(1).at(0).client;
    hold(id, true);
    const std::string flood = FloodBytes(3 * 1000 * 1000);
    pc->write(flood.data(), qint64(flood.size()));
    // Some of it reaches the host's buffers; none is taken.
    waitFor([&pc] { return pc->bytesToWrite() < qint64(2 * 1000 * 1000); }, 3000);
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(arrivedFrom(id).empty());

    hold(id, false);
    EXPECT_TRUE(allArrive(*pc, id, flood));
    EXPECT_FALSE(goneEvent(id));

    // Its peer goes while it is held with bytes unread: they still arrive,
    // then its departure. A client connecting meanwhile (the host may give
    // it the same descriptor) has an id of its own.
    hold(id, true);
    const std::string last = FloodBytes(500 * 1000);
    pc->write(last.data(), qint64(last.size()));
    waitFor([&pc] { return pc->bytesToWrite() == 0; }, 3000);
    pc->disconnectFromHost();
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(goneEvent(id));
    auto other = connectClient(7309);
    ASSERT_TRUE(waitFor([&] { return eventsSoFar(0, 0).back().code == QelEvent::NewClient; }));
    const int otherId = eventsSoFar(0, 0).back().client;
    EXPECT_NE(otherId, id);
    other->write("hi");
    EXPECT_TRUE(waitFor([&] {
        other->flush();
        return arrivedFrom(otherId) == "hi";
    }));
    hold(id, false);
    EXPECT_TRUE(waitFor([&] { return goneEvent(id); }, 10000));
    EXPECT_TRUE(arrivedFrom(id) == flood + last);
}

// While the device OS takes no events, a client's messages in the queue
// stay within a bound, and reading goes on once they are taken.
TEST_F(Network, AClientsQueuedMessagesStayWithinABound)
{
    ASSERT_EQ(onLanguageThread([] { return net_openservice(7309); }), 0);
    auto pc = connectClient(7309);
    const int id = eventsSoFar(1).at(0).client;
    takeEvents = false;
    const std::string flood = FloodBytes(3 * 1000 * 1000);
    pc->write(flood.data(), qint64(flood.size()));
    // The queue fills as fast as the machine lets it: wait until it is full
    // (or long enough that it never will), then give reading a moment to
    // overrun the bound if it would.
    waitFor([this, id] { return thread.netherWorld()->queuedBytes(id) >= NetherWorld::kQueuedPerClient; }, 20000);
    waitFor([] { return false; }, 300);
    const qint64 queued = thread.netherWorld()->queuedBytes(id);
    EXPECT_GE(queued, NetherWorld::kQueuedPerClient);
    EXPECT_LT(queued, NetherWorld::kQueuedPerClient + NetherWorld::kReadPerPass);
    takeEvents = true;
    EXPECT_TRUE(allArrive(*pc, id, flood));
}

// On a full port a newcomer takes the place of a client whose peer has gone
// while what it sent waited unread (those bytes are dropped).
TEST_F(Network, ANewcomerTakesThePlaceOfAGonePeersUnreadBytes)
{
    onLanguageThread([this] {
        thread.netherWorld()->setClientLimit(7309, 1);
        return net_openservice(7309);
    });
    auto gone = connectClient(7309);
    const int id = eventsSoFar(1).at(0).client;
    const std::string address = "127.0.0.1:" + std::to_string(gone->localPort());
    hold(id, true);
    gone->write(FloodBytes(1000).data(), 1000);
    waitFor([&gone] { return gone->bytesToWrite() == 0; }, 3000);
    gone->disconnectFromHost();
    waitFor([] { return false; }, 300);
    ASSERT_FALSE(goneEvent(id));

    auto newcomer = connectClient(7309);
    ASSERT_TRUE(waitFor([&] { return goneEvent(id); }));
    std::string named;
    for (const QelEvent& e : eventsSoFar(0, 0))
        if (e.code == QelEvent::ClientGone && e.client == id)
            named = e.text;
    EXPECT_EQ(named, address);
    EXPECT_TRUE(arrivedFrom(id).empty());
    EXPECT_EQ(newcomer->state(), QAbstractSocket::ConnectedState);
}

TEST(NetworkWorld, TheEventQueueIsFirstInFirstOut)
{
    NetherWorld world;
    QelEvent event(QelEvent::Message, 3, 4, "kept");
    EXPECT_FALSE(world.nextEvent(event));
    EXPECT_EQ(event.text, "kept");   // untouched
    world.postEvent(QelEvent(QelEvent::NewClient, 11, 7300, {}));
    world.postEvent(QelEvent(QelEvent::ClientMessage, 11, 7300, std::string("a\0b", 3)));
    ASSERT_TRUE(world.nextEvent(event));
    EXPECT_EQ(event.code, 6);
    ASSERT_TRUE(world.nextEvent(event));
    EXPECT_EQ(event.code, 10);
    EXPECT_EQ(event.text, std::string("a\0b", 3));
    EXPECT_FALSE(world.nextEvent(event));
    EXPECT_FALSE(world.myIPAddress().isEmpty());
}

TEST_F(LanguageThread, NetworkIdentity)
{
    std::string text;
    EXPECT_EQ(net_gethostname(text), 0);
    EXPECT_EQ(text, "simulator");
    EXPECT_EQ(net_sethostname("lab1"), 0);
    net_gethostname(text);
    EXPECT_EQ(text, "lab1");
    net_sethostname("simulator");
    net_getusername(text);
    EXPECT_EQ(text, "qel");
    EXPECT_EQ(net_setusername("someone"), 0);
    net_getusername(text);
    EXPECT_EQ(text, "qel");
    EXPECT_EQ(net_setpassword("secret"), 0);
    EXPECT_EQ(net_serverconnect("127.0.0.1", 7300), -1);
    net_state(text);
    EXPECT_EQ(QString::fromStdString(text), thread.netherWorld()->myIPAddress());

    EXPECT_EQ(net_state(), -1);   // the standard edition has no network
    thread.setQx(true);
    EXPECT_EQ(net_state(), 0);
}

// Connections to other hosts are refused until allowed. Allowed, one gives
// its id at once, then NewClientForServer with the port asked for, the
// server's bytes as messages, and ServerClientGone when the server hangs up;
// it is no client of the service of the same port. One to a port nobody
// serves gives ServerClientGone alone.
TEST_F(Network, OutgoingConnectionsWhenAllowed)
{
    EXPECT_EQ(onLanguageThread([] { return net_serverconnect("127.0.0.1", 7300); }), -1);
    QTcpServer far;
    ASSERT_TRUE(far.listen(QHostAddress::LocalHost, 0));
    thread.netherWorld()->setOutgoingConnections(true, int(far.serverPort()) - 7300);
    ASSERT_EQ(onLanguageThread([] { return net_openservice(7300); }), 0);

    const int id = onLanguageThread([] { return net_serverconnect("127.0.0.1", 7300); });
    ASSERT_GT(id, 0);
    // The waits above run this thread's events, which may have accepted it
    // already.
    ASSERT_TRUE(far.hasPendingConnections() || far.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> server(far.nextPendingConnection());
    std::vector<QelEvent> seen = eventsSoFar(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, QelEvent::NewClientForServer);
    EXPECT_EQ(seen[0].client, id);
    EXPECT_EQ(seen[0].port, 7300);

    onLanguageThread([id] { net_sendclientmessage(id, "hello"); return net_sendmessage(7300, "not you"); });
    QByteArray got;
    waitFor([&] {
        got += server->readAll();
        return got.size() >= 5;
    });
    server->waitForReadyRead(200);
    got += server->readAll();
    EXPECT_EQ(got, "hello");
    server->write("back");
    seen = eventsSoFar(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].code, QelEvent::ClientMessage);
    EXPECT_EQ(seen[1].client, id);
    EXPECT_EQ(seen[1].text, "back");
    server->disconnectFromHost();
    seen = eventsSoFar(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].code, QelEvent::ServerClientGone);
    EXPECT_EQ(seen[2].client, id);

    far.close();
    const int refused = onLanguageThread([] { return net_serverconnect("127.0.0.1", 7300); });
    ASSERT_GT(refused, 0);
    seen = eventsSoFar(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].code, QelEvent::ServerClientGone);
    EXPECT_EQ(seen[3].client, refused);
    EXPECT_EQ(onLanguageThread([refused] { return net_serverdisconnect(refused); }), -1);
    thread.netherWorld()->setOutgoingConnections(false);
}

// Sixteen PCs each leaving a packet unfinished fill the remote-control port;
// a newcomer takes the place of the one unfinished longest, never that of a
// PC silent after complete packets, and is served.
TEST_F(NetworkExchange, ANewcomerTakesThePlaceOfTheLongestUnfinishedPacket)
{
    OpenExchange();
    auto quiet = connectClient(7300);
    ASSERT_TRUE(Answered(*quiet));
    std::vector<std::unique_ptr<QTcpSocket>> holders;
    for (int i = 0; i < 15; ++i) {
        holders.push_back(connectClient(7300));
        const std::string part = i == 0 ? "<D>" + EthernetClient::FourByteValue(0x80000000u) + "x"
                                        : "<D>" + EthernetClient::FourByteValue(100) + "abc";
        holders.back()->write(QByteArray::fromStdString(part));
        holders.back()->flush();
        waitFor([] { return false; }, 20);
    }
    waitFor([] { return false; }, 200);

    // The one that declared a length no packet has goes first, then the one
    // unfinished longest.
    auto pc = connectClient(7300);
    EXPECT_TRUE(Answered(*pc));
    EXPECT_TRUE(Closed(*holders[0], 20000));
    auto second = connectClient(7300);
    EXPECT_TRUE(Answered(*second));
    EXPECT_TRUE(Closed(*holders[1], 20000));
    for (size_t i = 2; i < holders.size(); ++i)
        EXPECT_EQ(holders[i]->state(), QAbstractSocket::ConnectedState) << i;
    EXPECT_EQ(quiet->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(Answered(*quiet));
}

// A PC that leaves a packet unfinished past the limit is closed; one silent
// after complete packets, and a serial-data client that never sent a byte,
// stay (the limit is made short here).
TEST_F(NetworkExchange, OnlyAPacketLeftUnfinishedTooLongClosesTheConnection)
{
    OpenExchange(300);
    auto quiet = connectClient(7300);
    ASSERT_TRUE(Answered(*quiet));
    auto listener = connectClient(7309);
    auto stuck = connectClient(7300);
    stuck->write(QByteArray::fromStdString("<D>" + EthernetClient::FourByteValue(100) + "abc"));
    stuck->flush();

    EXPECT_TRUE(Closed(*stuck, 20000));
    waitFor([] { return false; }, 600);
    EXPECT_FALSE(Closed(*quiet, 300));
    EXPECT_FALSE(Closed(*listener, 1));
    EXPECT_TRUE(Answered(*quiet));
}

// Who gives up a place of the full remote-control port to a newcomer. One
// PC holds a place after a complete packet; the other fifteen either sent
// nothing (connecting 1 ms apart on the world's clock, the first at 0) or
// completed a packet too. A newcomer takes the place of the one connected
// longest among those that never sent a byte, once that is 30 s or more;
// otherwise it is closed at once. The exchange log names the client closed.
struct SilentCase {
    const char* name;
    bool holdersSpeak;  // the fifteen completed a packet
    qint64 newcomerAt;  // the clock when the newcomer connects
    bool admitted;
};

class SilentPlaces : public NetworkExchange, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentPlaces, ANewcomerTakesThePlaceOfTheLongestSilentAfterThirtySeconds)
{
    const SilentCase& c = GetParam();
    OpenExchange();
    auto quiet = connectClient(7300);
    ASSERT_TRUE(Answered(*quiet));
    const auto accepted = [this] {
        size_t count = 0;
        for (const QelEvent& e : eventsSoFar(0, 0))
            count += e.code == QelEvent::NewClient ? 1 : 0;
        return count;
    };
    std::vector<std::unique_ptr<QTcpSocket>> holders;
    for (size_t i = 0; i < 15; ++i) {
        holders.push_back(connectClient(7300));
        // Accepted on the language thread before the clock moves on.
        ASSERT_TRUE(waitFor([&] { return accepted() == i + 2; }));
        clockMs += 1;
        if (c.holdersSpeak) {
            ASSERT_TRUE(Answered(*holders.back()));
        }
    }
    clockMs = c.newcomerAt;
    const std::string firstAddress = "127.0.0.1:" + std::to_string(holders[0]->localPort());

    auto newcomer = std::make_unique<QTcpSocket>();
    newcomer->connectToHost(QHostAddress::LocalHost, quint16(7300 + offset));
    if (c.admitted) {
        ASSERT_TRUE(waitFor([&] { return newcomer->state() == QAbstractSocket::ConnectedState; }));
        EXPECT_TRUE(Answered(*newcomer));
        EXPECT_TRUE(Closed(*holders[0], 3000));
        const std::string expected = "Closed " + firstAddress + " on port 7300 for a newcomer: it sent nothing";
        std::string logged;
        EXPECT_TRUE(waitFor([&] {
            logged = onLanguageThread([this] {
                const auto& lines = exchange->Log().Entries();
                return lines.empty() ? std::string() : lines.back();
            });
            return logged.find(expected) != std::string::npos;
        })) << logged;
    } else {
        EXPECT_TRUE(Closed(*newcomer, 3000));
    }
    for (size_t i = c.admitted ? 1 : 0; i < holders.size(); ++i)
        EXPECT_EQ(holders[i]->state(), QAbstractSocket::ConnectedState) << i;
    EXPECT_TRUE(Answered(*quiet));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentPlaces,
    ::testing::Values(SilentCase{"SilentFor29999Ms", false, 29999, false},
                      SilentCase{"SilentFor30000Ms", false, 30000, true},
                      SilentCase{"SpokenForAMinute", true, 60000, false}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });
