// The serial remote-control link, end to end: a program switches the echo
// on, the driver bridges the simulated port to a pseudo-terminal, and the
// test is the PC program, written from the protocol: it sends typed,
// length-prefixed messages and reads the instrument's frames (type letter,
// LF, 16-bit length, payload), unwrapping block transfers from X frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "BlockTransferPeer.h"
#include "DriverSession.h"
#include "PseudoTerminal.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Frame {
    char type = 0;
    std::string payload;
};

class SerialRemote : public ::testing::Test {
protected:
    void Start(const std::string& program, DriverSession::Files files = {})
    {
        ASSERT_TRUE(line.ok());
        files.emplace_back("/Sys/autost", program);
        driver = std::make_unique<DriverSession>(files, QStringList{"--serial", QString::fromStdString(line.slaveName())});
        ASSERT_EQ(driver->startError(), "");
        ASSERT_EQ(driver->command("power on"), "OK");
    }

    // The next frame within ms; type 0 on time-out.
    Frame Next(int ms)
    {
        Frame frame;
        const int type = line.readByte(ms);
        if (type < 0)
            return frame;
        const int lf = line.readByte(2000);
        const int high = line.readByte(2000);
        const int low = line.readByte(2000);
        EXPECT_EQ(lf, '\n') << "after " << char(type);
        if (high < 0 || low < 0)
            return frame;
        const size_t length = size_t(high) * 256 + size_t(low);
        for (size_t i = 0; i < length; ++i) {
            const int b = line.readByte(2000);
            if (b < 0)
                return frame;
            frame.payload += char(b);
        }
        frame.type = char(type);
        return frame;
    }
    // The next frame of the type within ms, others skipped (X frames are
    // kept for the transfer).
    Frame NextOf(char type, int ms = 10000)
    {
        const auto start = Clock::now();
        for (;;) {
            const int left = ms - int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
            if (left <= 0)
                return {};
            Frame frame = Next(left);
            if (frame.type == type)
                return frame;
            if (frame.type == 'X')
                fx += frame.payload;
        }
    }
    void Message(char type, const std::string& payload)
    {
        line.write(std::string{type, char(payload.size() >> 8), char(payload.size() & 0xFF)} + payload);
    }
    // The next byte of the block transfer inside X frames; -1 on time-out.
    int FxByte(int ms = 12000)
    {
        if (fx.empty()) {
            const Frame frame = NextOf('X', ms);
            if (frame.type != 'X')
                return -1;
            fx += frame.payload;
        }
        const int b = static_cast<unsigned char>(fx.front());
        fx.erase(0, 1);
        return b;
    }
    // Receives one block transfer inside X frames: ENQ, ACK, packets each
    // answered 0, until the empty one. The data, or "<failed>".
    std::string ReceiveTransfer()
    {
        return blockpeer::ReceiveFramed([this] { return FxByte(); },
                                        [this](char b) { Message('X', std::string(1, b)); });
    }

    PseudoTerminal line;
    std::unique_ptr<DriverSession> driver;
    std::string fx;
};

}  // namespace

// Keys in K messages reach the program (a stray byte before the first is
// skipped, an odd last byte dropped); the level-1 mirror is T, A and R
// frames with the level in the cursor record; FILEFROMVell with the ID
// letter L is announced by an X frame holding "L" and arrives as a block
// transfer inside X frames; an abort letter L empties the packets waiting;
// VERSION 3 raises the level the cursor record shows.
TEST_F(SerialRemote, KeysMirrorAndCommands)
{
    std::string file;
    for (int i = 0; i < 300; ++i)
        file += char(i * 7);
    Start(":FCT main { 1 ECHO GETKEY \"%x \" PRINT GETKEY \"%x\\n\" PRINT GETKEY DROP }", {{"/User/f.dat", file}});

    const Frame text = NextOf('T');
    ASSERT_EQ(text.payload.size(), 320u);
    const Frame attributes = Next(5000);
    EXPECT_EQ(attributes.type, 'A');
    EXPECT_EQ(attributes.payload.size(), 320u);
    const Frame cursor = Next(5000);
    ASSERT_EQ(cursor.type, 'R');
    ASSERT_EQ(cursor.payload.size(), 6u);
    EXPECT_EQ(cursor.payload[3], 3);
    EXPECT_EQ(cursor.payload[4], 1);

    line.write(std::string("q\x00K\x00\x02\x12\x34", 8));
    line.write(std::string("K\x00\x03\x01\x41\x7F", 6));
    std::string shown;
    for (int tries = 0; tries < 100 && shown.rfind("1234 141\n", 0) != 0; ++tries) {
        driver->command("sleep 100");
        shown = driver->screen();
    }
    EXPECT_EQ(shown.substr(0, 9), "1234 141\n");

    Message('Y', "ID:L\nFILEFROMVell\n/User/f.dat\n");
    EXPECT_EQ(NextOf('X').payload, "L");
    const std::string first = ReceiveTransfer();
    EXPECT_EQ(first.rfind("ID:L\nFILEFROMVell\n\"/User/f.dat\"", 0), 0u) << first;
    ASSERT_GE(first.size(), file.size());
    EXPECT_TRUE(first.substr(first.size() - file.size()) == file);

    // The end packet waits in the local queue; the abort letter drops it.
    Message('Z', "L");
    Message('Y', "ID:L\nNEXTPACKET\n");
    EXPECT_EQ(NextOf('X', 2500).type, 0);

    Message('Y', "ID:R\nVERSION\n3\n");
    Frame raised;
    for (int i = 0; i < 10 && (raised.payload.size() != 6 || raised.payload[4] != 3); ++i)
        raised = NextOf('R');
    ASSERT_EQ(raised.payload.size(), 6u);
    EXPECT_EQ(raised.payload[4], 3);
}

// The status requests answer over the serial link as over TCP, each a block
// transfer announced by the ID letter: one line per digital port (port, pin
// count, levels), and the D/A header with the 20 channels.
TEST_F(SerialRemote, StatusRequestsCarryTheReports)
{
    Start(":FCT main { 1 0x0407 DIOSET 1 ECHO GETKEY DROP }");
    ASSERT_EQ(NextOf('T').payload.size(), 320u);

    Message('Y', "ID:R\nDIGSTATUS\n");
    EXPECT_EQ(NextOf('X').payload, "R");
    EXPECT_EQ(ReceiveTransfer(), "ID:R\nDIGSTATUS\n0\t8\t0\n1\t8\t31\n2\t4\t15\n3\t4\t0\n4\t8\t128\n");

    Message('Y', "ID:R\nD2ASTATUS\n");
    EXPECT_EQ(NextOf('X').payload, "R");
    const std::string d2a = ReceiveTransfer();
    EXPECT_EQ(d2a.rfind("ID:R\nD2ASTATUS\nPort\tValue\tTime\n0\t0.0\t", 0), 0u) << d2a;
    EXPECT_EQ(std::count(d2a.begin(), d2a.end(), '\n'), 23) << d2a;
}

// After VERSION 3 the PC is sent the soft keys: when a soft key of the bar
// a running program shows runs its function, the bar reaches the PC as an S
// frame with the keys' labels.
TEST_F(SerialRemote, SoftKeysReachThePcAfterVersion3)
{
    Start(":FCT said { \"ran\" PRINT 1 HALT }\n:FCT main { 1 ECHO GETKEY DROP 1 4 1 1 0 5 MAKESOFT "
          "\"Run\" &said 2 ONSOFT \"Quit\" &said 5 ONSOFT SHOWSOFT IDLE GETKEY DROP }");
    ASSERT_EQ(NextOf('T').payload.size(), 320u);
    Message('Y', "ID:R\nVERSION\n3\n");
    Frame raised;
    for (int i = 0; i < 10 && (raised.payload.size() != 6 || raised.payload[4] != 3); ++i)
        raised = NextOf('R');
    ASSERT_EQ(raised.payload.size(), 6u);
    ASSERT_EQ(raised.payload[4], 3);

    line.write(std::string("K\x00\x02\x00\x41", 5));  // the bar is shown
    ASSERT_EQ(driver->command("wait-text 10000 Run"), "OK");
    line.write(std::string("K\x00\x02\x61\x00", 5));  // its second key
    const Frame soft = NextOf('S');
    ASSERT_EQ(soft.type, 'S');
    EXPECT_NE(soft.payload.find("Run"), std::string::npos) << soft.payload;
    EXPECT_NE(soft.payload.find("Quit"), std::string::npos) << soft.payload;
    ASSERT_EQ(driver->command("wait-text 10000 ran"), "OK");
}
