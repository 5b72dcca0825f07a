// Programs on the serial port, end to end: the driver bridges the simulated
// port to a pseudo-terminal, and the test plays the peer on its other side.

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "BlockTransferPeer.h"
#include "DriverSession.h"
#include "PseudoTerminal.h"

namespace {

// The bytes up to and including the text, within ms; what came when it did
// not come.
std::string ReadThrough(PseudoTerminal& line, const std::string& text, int ms)
{
    std::string got;
    while (got.size() < text.size() || got.compare(got.size() - text.size(), text.size(), text) != 0) {
        const int b = line.readByte(ms);
        if (b < 0)
            return got + "<time-out>";
        got += static_cast<char>(b);
    }
    return got;
}

// Bytes of every value, the protocol's own bytes (ENQ, ACK, GS) and line
// ends among them, in a pattern that does not repeat within a packet.
std::string TestBytes(size_t count, unsigned seed)
{
    std::string bytes;
    unsigned state = seed;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>((state >> 16) & 0xFF);
    }
    bytes.replace(0, 8, std::string("\x05\x06\x1d\r\n\0\xff\r", 8));
    return bytes;
}

class SerialPeer : public ::testing::Test {
protected:
    // The driver with the program as /Sys/autost (and more files), bridged
    // to the pseudo-terminal.
    void Start(const std::string& program, DriverSession::Files files = {})
    {
        ASSERT_TRUE(line.ok());
        files.emplace_back("/Sys/autost", program);
        driver = std::make_unique<DriverSession>(files, QStringList{"--serial", QString::fromStdString(line.slaveName())});
        ASSERT_EQ(driver->startError(), "");
    }

    PseudoTerminal line;
    std::unique_ptr<DriverSession> driver;
};

}  // namespace

// PRINT to COMM reaches the peer with the line end the serial path writes,
// and so do the bytes of a buffer that a background transfer moves to the
// port while the program idles; what the peer sends is read by ENTER and,
// once a transfer from the port into a queue runs, by the ONCOMM function on
// its character: it runs after that character reached the queue, and its
// nonzero answer ends both the draining and the program's IDLE.
TEST_F(SerialPeer, PrintEnterAndOnComm)
{
    Start(R"(:LONG n 0
:LONG done 0
:PTR qp qp
:PTR bp bp
:FCT onMark {
  "<ONCOMM>" PRINT
  1 &done =
  HALT
}
:FCT main {
  "hello\n" COMM PRINT
  LOOP COMM ISEMPTY NOT BREAKIF 20 SLEEP ENDLOOP
  &n "%d" COMM ENTER DROP
  n "ENTER: %d\n" PRINT
  0 OPEN_QUE DROP &qp PTRSET
  COMM qp 0 XFER
  '#' &onMark ONCOMM
  0 OPEN_BUFF DROP &bp PTRSET
  "in the background\n" bp PRINT
  bp COMM 0 XFER
  LOOP IDLE done BREAKIF ENDLOOP
  "\nqueue: " PRINT
  LOOP qp ISEMPTY BREAKIF qp GETCH "%c" PRINT ENDLOOP
  "|\n" PRINT
  GETKEY DROP
}
)");
    auto peer = std::async(std::launch::async, [this] {
        std::string log = ReadThrough(line, "hello\r\n", 20000);
        line.write("42;");
        log += ReadThrough(line, "background\r\n", 20000);
        line.write("ab#cd");
        return log;
    });
    ASSERT_EQ(driver->command("power on"), "OK");
    EXPECT_EQ(peer.get(), "hello\r\nin the background\r\n");
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    // ENTER left the ';' after the number; the mark reached the queue before
    // its function ran, and what came after it waits for the next service.
    EXPECT_EQ(driver->screen(), "ENTER: 42\n<ONCOMM>\nqueue: ;ab#|\n\n\n\n\n\n");
}

// BLKSEND of a 10000-byte file to the peer, whose first answer to packet 3
// claims a damaged block, and BLKREC of another 10000 bytes from the peer,
// whose first sending of packet 2 is damaged: both arrive byte-exact, the
// damaged block sent again. Each accepted packet and each refused one puts a
// progress dot on the display.
TEST_F(SerialPeer, BlockTransfersArriveByteExact)
{
    const std::string outgoing = TestBytes(10000, 7);
    const std::string incoming = TestBytes(10000, 11);
    Start(R"(:PTR fp fp
:FCT main {
  "" SETDFCIN "" SETDFCOUT
  "r" "/User/data.bin" OPEN_FILE DROP &fp PTRSET
  fp BLKSEND "\nBLKSEND: %d\n" PRINT
  fp CLOSE
  "w" "/User/recv.bin" OPEN_FILE DROP &fp PTRSET
  fp BLKREC "\nBLKREC: %d\n" PRINT
  fp CLOSE
  GETKEY DROP
}
)",
          {{"/User/data.bin", outgoing}});
    auto peer = std::async(std::launch::async, [this, &incoming] {
        const blockpeer::Received received = blockpeer::Receive(line, 3, 20000);
        const blockpeer::Sent sent = received.done ? blockpeer::Send(line, incoming, 2) : blockpeer::Sent{};
        return std::make_pair(received, sent);
    });
    ASSERT_EQ(driver->command("power on"), "OK");
    const auto [received, sent] = peer.get();
    ASSERT_TRUE(received.done) << received.failure;
    EXPECT_EQ(received.refused, 1);
    EXPECT_TRUE(received.data == outgoing) << received.data.size() << " bytes";
    ASSERT_TRUE(sent.done) << sent.failure;
    EXPECT_EQ(sent.answeredWrong, 1);

    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    EXPECT_TRUE(driver->fileSystem().read("User/recv.bin") == incoming);
    // 10 packets of data and the empty one; 10 of data and the damaged one.
    EXPECT_EQ(driver->screen(), std::string(11, '.') + "\nBLKSEND: 0\n" + std::string(11, '.') + "\nBLKREC: 0\n\n\n\n\n");
}

// A peer that never answers: BLKSEND asks six times, a second apart, and
// gives up with -1, showing "Timeout".
TEST_F(SerialPeer, BlockSendWithoutAnswerGivesUpAfterSixRequests)
{
    Start(R"(:FCT main {
  "" SETDFCOUT
  "r" "/User/data.bin" OPEN_FILE DROP BLKSEND "\nBLKSEND: %d\n" PRINT
  GETKEY DROP
}
)",
          {{"/User/data.bin", "data"}});
    auto peer = std::async(std::launch::async, [this] { return blockpeer::CountRequests(line, 20000, 2500); });
    ASSERT_EQ(driver->command("power on"), "OK");
    EXPECT_EQ(peer.get(), 6);
    ASSERT_EQ(driver->command("wait-idle 20000"), "OK");
    EXPECT_EQ(driver->screen(), "\nTimeout\nBLKSEND: -1\n\n\n\n\n\n");
}
