// The link a program opens to another instrument's exchange server, end to
// end: the driver may connect to other hosts (its connections moved by an
// offset to the test's port), and the test plays the other instrument's
// server on loopback, written from the protocol (ExchangePeer).

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "DriverSession.h"
#include "ExchangePeer.h"

namespace {

using Packet = ExchangePeer::Packet;

// A server that hands its connections over as descriptors.
class LinkServer : public QTcpServer {
public:
    // The next connection within ms, adopted by the peer.
    bool AcceptInto(ExchangePeer& peer, int ms = 20000)
    {
        if (handles_.empty() && !waitForNewConnection(ms))
            return false;
        if (handles_.empty())
            return false;
        const qintptr handle = handles_.front();
        handles_.pop_front();
        return peer.Adopt(handle);
    }

protected:
    void incomingConnection(qintptr handle) override { handles_.push_back(handle); }

private:
    std::deque<qintptr> handles_;
};

std::string Tagged(const std::string& tag, const std::string& payload)
{
    return "<" + tag + ">" + ExchangePeer::U32(uint32_t(payload.size())) + payload;
}

// Keys: v publishes the variables, d moves the device clock 200 s on; any
// other key is shown; Escape ends.
const char* const kProgram = R"(:DOUBLE temp 0.5
:PTR reg reg
:FCT main {
  0 "Leaf" RMTNEW &reg PTRSET
  "%.2f" "Temp" 1 &temp reg RMTADD
  "far" "near" 7300 "127.0.0.1" NTOPENCLT 0 < "refused %d\n" PRINT
  LOOP
    GETKEY
    DUP 27 == BREAKIF
    DUP 118 == IF 2 reg RMTSIGNAL THEN
    DUP 100 == IF GETTDS 200 + SETTDS THEN
    "key %x\n" PRINT
  ENDLOOP
  DROP
  GETKEY DROP
}
)";

class ServerLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        const int offset = ExchangePeer::FreeOffset();
        ASSERT_NE(offset, 0);
        driver = std::make_unique<DriverSession>(
            DriverSession::Files{{"/Sys/autost", kProgram}, {"/User/note.txt", "from the far side\n"}},
            QStringList{"--port-offset", QString::number(offset), "--connect-offset",
                        QString::number(int(server.serverPort()) - 7300)});
        ASSERT_EQ(driver->startError(), "");
        ASSERT_EQ(driver->command("power on"), "OK");
    }

    // The server's next packet that is not a D packet.
    bool NextControl(ExchangePeer& peer, Packet& packet, int ms = 10000)
    {
        while (peer.Next(packet, ms))
            if (packet.tag != "D")
                return true;
        return false;
    }

    LinkServer server;
    std::unique_ptr<DriverSession> driver;
};

}  // namespace

// The link greets the server with "<A>", the length and "local:remote", and
// sends nothing more until the server answers ok (in any case). Then it acts
// as a remote-control client: the soft keys, screen bundles (whose numbers
// went on while they were held back), keys that reach the program, its
// published variables, and files asked for on the back channel.
TEST_F(ServerLink, GreetsThenMirrorsOnceAccepted)
{
    ExchangePeer peer;
    ASSERT_TRUE(server.AcceptInto(peer));
    Packet hello;
    ASSERT_TRUE(peer.Next(hello));
    EXPECT_EQ(hello.raw, std::string("<A>\0\0\0\x08near:far", 15));
    EXPECT_EQ(peer.Drain(1200), "");

    peer.Send(Tagged("R", "OK"));
    Packet soft;
    ASSERT_TRUE(peer.NextWith("SOFT", soft));
    Packet bundle;
    ASSERT_TRUE(peer.NextWith("BNDL", bundle));
    EXPECT_GT(bundle.sequence, 1u);
    EXPECT_EQ(ExchangePeer::SubBundles(bundle.body).at('T').substr(0, 9), "refused 0");

    peer.SendD(0, "KEYS", std::string("\x00\x41", 2));
    ASSERT_EQ(driver->command("wait-text 10000 key 41"), "OK");

    peer.SendD(0, "KEYS", std::string("\x00\x76", 2));
    Packet vars;
    ASSERT_TRUE(peer.NextWith("VARS", vars));
    EXPECT_EQ(vars.body, "Leaf\t2\n1\tTemp\t0.50\n");

    peer.SendD(3, "FXTO", "FILEFROMVell\n/User/note.txt\n");
    Packet file;
    ASSERT_TRUE(peer.NextWith("FXFR", file));
    EXPECT_EQ(file.body.rfind("ID:RMT\nFILEFROMVell\n\"/User/note.txt\"", 0), 0u) << file.body;
    EXPECT_NE(file.body.find("from the far side\n"), std::string::npos);
}

// Two minutes of silence on the device clock make the link greet again and
// hold its mirror until a new answer; garbage from the server is skipped
// without harm; a server that goes and comes back is reconnected to and
// greeted again.
TEST_F(ServerLink, DeadmanGarbageAndReconnection)
{
    ExchangePeer peer;
    ASSERT_TRUE(server.AcceptInto(peer));
    Packet packet;
    ASSERT_TRUE(peer.Next(packet));
    peer.Send(Tagged("R", "ok"));
    ASSERT_TRUE(peer.NextWith("BNDL", packet));

    peer.SendD(0, "KEYS", std::string("\x00\x64", 2));  // the clock 200 s on
    ASSERT_TRUE(NextControl(peer, packet));
    EXPECT_EQ(packet.raw, std::string("<A>\0\0\0\x08near:far", 15));
    peer.Drain(300);
    EXPECT_EQ(peer.Drain(1200), "");

    std::string garbage(3000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 37 + 11) % 256 == '<' ? 'x' : (i * 37 + 11) % 256);
    peer.Send(garbage);
    peer.Send("<R>" + ExchangePeer::U32(0x7FFFFFF0) + "ok");
    peer.Send(Tagged("R", "ok"));
    ASSERT_TRUE(peer.NextWith("SOFT", packet));
    peer.SendD(0, "KEYS", std::string("\x00\x42", 2));
    ASSERT_EQ(driver->command("wait-text 10000 key 42"), "OK");

    // The server goes, and listens again a second later.
    const quint16 port = server.serverPort();
    server.close();
    peer.Abort();
    driver->command("sleep 1000");
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    ExchangePeer again;
    ASSERT_TRUE(server.AcceptInto(again, 40000));
    ASSERT_TRUE(again.Next(packet));
    EXPECT_EQ(packet.raw, std::string("<A>\0\0\0\x08near:far", 15));
    again.Send(Tagged("R", "ok"));
    ASSERT_TRUE(again.NextWith("BNDL", packet));
    EXPECT_EQ(ExchangePeer::SubBundles(packet.body).at('T').substr(0, 9), "refused 0");
}
