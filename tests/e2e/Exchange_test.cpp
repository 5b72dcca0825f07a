// The PC exchange over TCP, end to end: the driver's exchange ports listen
// on loopback (moved by a port offset), and the test is the PC program,
// written from the protocol (ExchangePeer).

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "DriverSession.h"
#include "ExchangePeer.h"

namespace {

using Packet = ExchangePeer::Packet;

// Bytes of every value in a pattern that does not repeat within a packet.
std::string TestBytes(size_t count, unsigned seed)
{
    std::string bytes;
    unsigned state = seed;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char((state >> 16) & 0xFF);
    }
    return bytes;
}

// The 8 rows of a 40-column text plane, trailing blanks removed, each with a
// line end (the form DriverSession::screen gives).
std::string Rows(const std::string& plane)
{
    std::string rows;
    for (size_t row = 0; row < 8; ++row) {
        std::string text = plane.substr(row * 40, 40);
        for (char& c : text)
            if (c == '\0')
                c = ' ';
        const auto last = text.find_last_not_of(' ');
        rows += (last == std::string::npos ? std::string() : text.substr(0, last + 1)) + "\n";
    }
    return rows;
}

class TcpExchange : public ::testing::Test {
protected:
    void Start(DriverSession::Files files)
    {
        offset = ExchangePeer::FreeOffset();
        ASSERT_NE(offset, 0);
        driver = std::make_unique<DriverSession>(files, QStringList{"--port-offset", QString::number(offset)});
        ASSERT_EQ(driver->startError(), "");
        ASSERT_EQ(driver->command("power on"), "OK");
    }

    // A PC program connected to the remote-control port, past the soft keys
    // it is welcomed with.
    void Connect(ExchangePeer& pc)
    {
        ASSERT_TRUE(pc.Connect(7300 + offset));
        Packet soft;
        ASSERT_TRUE(pc.NextWith("SOFT", soft));
        EXPECT_EQ(soft.sequence, 0u);
    }

    // The FXFR answer to a back-channel command.
    Packet Ask(ExchangePeer& pc, const std::string& command, int ms = 10000)
    {
        pc.SendD(0, "FXTO", command);
        Packet reply;
        EXPECT_TRUE(pc.NextWith("FXFR", reply, ms)) << command;
        return reply;
    }

    // The screen once it begins with the text, or as it is after 20 s.
    std::string ScreenBeginningWith(const std::string& text)
    {
        std::string shown;
        for (int tries = 0; tries < 200; ++tries) {
            shown = driver->screen();
            if (shown.rfind(text, 0) == 0)
                break;
            driver->command("sleep 100");
        }
        return shown;
    }

    int offset = 0;
    std::unique_ptr<DriverSession> driver;
};

}  // namespace

// A new client is welcomed with the soft keys, then gets the text screen as
// numbered bundles: T, A and R sub-bundles of 320, 320 and 6 bytes, the text
// as the LCD shows it and the cursor record with host version 3 and level 2.
// Keys it sends reach the program at once, in order, unacknowledged, and
// drive the opening menu once the program has ended.
TEST_F(TcpExchange, BundlesMirrorTheScreenAndKeysDriveTheInstrument)
{
    Start({{"/Sys/autost", ":FCT main { \"Mirror me\\n\" PRINT GETKEY GETKEY \"%x %x\\n\" PRINT GETKEY DROP }"}});
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    ExchangePeer pc;
    Connect(pc);

    Packet first;
    ASSERT_TRUE(pc.NextWith("BNDL", first));
    EXPECT_EQ(first.raw.substr(0, 7), std::string("<D>\x00\x00\x02\x9D", 7));
    EXPECT_EQ(first.sequence, 1u);
    const auto parts = ExchangePeer::SubBundles(first.body);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts.at('T').size(), 320u);
    EXPECT_EQ(parts.at('A').size(), 320u);
    ASSERT_EQ(parts.at('R').size(), 6u);
    EXPECT_EQ(Rows(parts.at('T')), driver->screen());
    EXPECT_EQ(parts.at('R')[3], 3);
    EXPECT_EQ(parts.at('R')[4], 2);
    EXPECT_EQ(parts.at('R')[5], 0);
    Packet second;
    ASSERT_TRUE(pc.NextWith("BNDL", second));
    EXPECT_EQ(second.sequence, 2u);

    // Keys numbered 7, then a chat numbered 8: the first acknowledgement is
    // the chat's.
    pc.SendD(7, "KEYS", std::string("\x12\x34\x00\x41", 4));
    pc.SendD(8, "CHAT", "anyone?");
    Packet ack;
    ASSERT_TRUE(pc.NextWith("ACKN", ack));
    EXPECT_EQ(ack.body, std::string("\0\0\0\x08", 4));
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    EXPECT_EQ(driver->screen().substr(0, 20), "Mirror me\n41 1234\n\n\n");

    pc.SendD(0, "KEYS", std::string("\x00\x0D\x00\x45", 4));  // end the program, then E(dit)
    EXPECT_EQ(ScreenBeginningWith("Edit what file: ").substr(0, 16), "Edit what file: ");
}

// A chat numbered 7 is answered after it was handled by exactly one
// acknowledgement packet; numbered 0 it is not. Nobody else listening gets
// the sorry text; with a second client, that one gets "(id) text" and the
// sender nothing of its own.
TEST_F(TcpExchange, ChatIsAcknowledgedAndRelayed)
{
    Start({});
    ExchangePeer a;
    Connect(a);
    a.SendD(7, "CHAT", "hello?");
    Packet sorry;
    ASSERT_TRUE(a.NextWith("CHAT", sorry));
    EXPECT_EQ(sorry.body, "Sorry - no one listening.");
    Packet ack;
    ASSERT_TRUE(a.NextWith("ACKN", ack));
    EXPECT_EQ(ack.raw, std::string("\x3C\x44\x3E\x00\x00\x00\x0C\x00\x00\x00\x00\x41\x43\x4B\x4E\x00\x00\x00\x07", 19));

    ExchangePeer b;
    Connect(b);
    a.SendD(0, "CHAT", "hi b");
    Packet relayed;
    ASSERT_TRUE(b.NextWith("CHAT", relayed));
    EXPECT_TRUE(std::regex_match(relayed.body, std::regex("\\([0-9]+\\) hi b"))) << relayed.body;
    const std::string rest = a.Drain(1500);
    EXPECT_EQ(rest.find("ACKN"), std::string::npos);
    EXPECT_EQ(rest.find("CHAT"), std::string::npos);
}
