/*
 * Drives block transfer senders and receivers over a scripted link and checks the bytes sent, the
 * result codes and the progress text. The engine reads what is queued in the peer's inbox; what it
 * writes is recorded and passed to a hook, through which a receiving peer can answer. A transfer
 * opens with ENQ answered by ACK, then runs through numbered packets with one answer byte each,
 * and closes with a packet that has no data.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "io/BufferPath.h"
#include "io/CommChannel.h"
#include "io/Crc16.h"
#include "io/XferKinds.h"

namespace {

// The far end of the comm link, scripted, on a clock that only moves while
// the engine idles: time-outs pass at once.
class ScriptedPeer : public CommChannel {
public:
    short TakeByte() override
    {
        // Here -1 means that nothing is waiting now; the engine then has to idle, and that moves
        // the clock towards its time-out.
        if (inbox.empty())
            return -1;
        const uint8_t b = inbox.front();
        inbox.pop_front();
        return b;
    }
    bool PutByte(uint8_t byte) override
    {
        // The byte is recorded before the hook runs, and the hook may queue an answer that the
        // engine finds at its next TakeByte().
        sent.push_back(byte);
        if (onByte)
            onByte(byte);
        return true;
    }
    bool Aborted() override { return abortAfterMs >= 0 && now >= abortAfterMs; }
    void Idle(long ms) override { now += ms; }

    void Queue(const std::vector<uint8_t>& bytes) { inbox.insert(inbox.end(), bytes.begin(), bytes.end()); }

    std::deque<uint8_t> inbox;
    std::vector<uint8_t> sent;
    std::function<void(uint8_t)> onByte;
    long now = 0;
    long abortAfterMs = -1;
};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

uint16_t CrcOf(const std::vector<uint8_t>& bytes)
{
    TCrc16 crc(0xFFFF);
    for (uint8_t b : bytes)
        crc += b;
    return crc;
}

// A packet on the wire: GS, number, length field, data, CRC.
std::vector<uint8_t> Packet(uint16_t number, const std::string& data, int lengthField = -1)
{
    // The length field counts the data and the two CRC bytes: "abc" gives 5 and an empty packet 2.
    // A lengthField of 0 or more replaces it, so a test can send a wrong length.
    const uint16_t length = lengthField >= 0 ? static_cast<uint16_t>(lengthField)
                                             : static_cast<uint16_t>(data.size() + 2);
    std::vector<uint8_t> body = {xHIBYTE(number), xLOBYTE(number), xHIBYTE(length), xLOBYTE(length)};
    for (char c : data)
        body.push_back(static_cast<uint8_t>(c));
    // The CRC covers number, length and data but not GS, which is put in front afterwards. It is
    // appended high byte first, so that a CRC run over the body and its own CRC ends at 0.
    const uint16_t crc = CrcOf(body);
    body.push_back(xHIBYTE(crc));
    body.push_back(xLOBYTE(crc));
    body.insert(body.begin(), Xfer::GS);
    return body;
}

// A receiver as the sender meets it: it accepts the request and answers
// each complete packet from a list (0 once the list is used up).
struct ReceivingPeer {
    struct Seen {
        uint16_t number;
        uint16_t length;
        std::string data;
        bool intact;
    };

    explicit ReceivingPeer(ScriptedPeer& peer) : peer(peer)
    {
        // The hook keeps a pointer to this object, so the receiver must stay where it was built
        // and live as long as bytes are sent to the peer.
        peer.onByte = [this](uint8_t b) { Take(b); };
    }
    void Take(uint8_t b)
    {
        // ENQ is a request only between packets. Inside one, the same value is a plain data or
        // header byte and must be collected.
        if (collecting.empty() && b == Xfer::ENQ) {
            ++requests;
            if (acceptRequest)
                peer.inbox.push_back(Xfer::ACK);
            return;
        }
        if (collecting.empty() && b != Xfer::GS)
            return;
        collecting.push_back(b);
        // Five bytes are GS, the number and the length field; before that the length cannot be
        // read.
        if (collecting.size() < 5)
            return;
        const size_t length = static_cast<size_t>(collecting[3] << 8 | collecting[4]);
        // The field already includes the CRC, so a packet with "abc" is complete at 5 + 5 = 10
        // bytes.
        if (collecting.size() < 5 + length)
            return;
        const std::vector<uint8_t> body(collecting.begin() + 1, collecting.end());
        packets.push_back({static_cast<uint16_t>(collecting[1] << 8 | collecting[2]), static_cast<uint16_t>(length),
                           std::string(body.begin() + 4, body.end() - 2), CrcOf(body) == 0});
        // Emptied before the answer goes out, so that the next byte counts as the start of a new
        // request or packet.
        collecting.clear();
        uint8_t answer = 0;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (answer != 0xFF)   // 0xFF: no answer at all
            peer.inbox.push_back(answer);
    }

    ScriptedPeer& peer;
    bool acceptRequest = true;
    int requests = 0;
    std::deque<uint8_t> answers;
    std::vector<uint8_t> collecting;
    std::vector<Seen> packets;
};

class BlockTransfer : public ::testing::Test {
protected:
    ScriptedPeer peer;
    // Declared after peer because members are built in order and the link is handed the peer,
    // whose counter is also its clock.
    TimedCommLink link{peer, [this] { return peer.now; }};
    BufferPath display{0u};
};

TEST(Crc16, CheckValueAndSelfCheck)
{
    EXPECT_EQ(CrcOf(Bytes("123456789")), 0x29B1);
    std::vector<uint8_t> message = {0x00, 0x01, 0x00, 0x05, 'x', 'y', 'z'};
    const uint16_t crc = CrcOf(message);
    message.push_back(xHIBYTE(crc));
    message.push_back(xLOBYTE(crc));
    // A message followed by its own CRC gives 0, which is what ReceivingPeer relies on to call a
    // packet intact.
    EXPECT_EQ(CrcOf(message), 0);
}

TEST_F(BlockTransfer, EmptySourceSendsOneEmptyPacket)
{
    ReceivingPeer receiver(peer);
    BufferPath source(0u);
    PathXfer xfer(link, &display);
    EXPECT_EQ(xfer.Send(&source), 0);
    EXPECT_EQ(peer.sent.front(), Xfer::ENQ);
    // With no data the closing packet is also the first one: number 1, length 2 for the CRC alone,
    // and one dot of progress.
    ASSERT_EQ(receiver.packets.size(), 1u);
    EXPECT_EQ(receiver.packets[0].number, 1);
    EXPECT_EQ(receiver.packets[0].length, 2);
    EXPECT_TRUE(receiver.packets[0].intact);
    EXPECT_EQ(display.MakeString(), ".");
}

TEST_F(BlockTransfer, SourcesSplitIntoFullPackets)
{
    // 1020 data bytes fill a packet exactly, giving the length 1022. One byte more goes into a
    // second packet of length 3, and in both cases the empty packet of length 2 follows.
    for (size_t size : {1020u, 1021u}) {
        ScriptedPeer p;
        TimedCommLink l(p, [&p] { return p.now; });
        ReceivingPeer receiver(p);
        StringBGXfer xfer(true, true, l);
        EXPECT_EQ(xfer.Send(std::string(size, 'q')), 0);
        std::vector<uint16_t> lengths;
        for (const auto& packet : receiver.packets) {
            EXPECT_TRUE(packet.intact);
            lengths.push_back(packet.length);
        }
        if (size == 1020)
            EXPECT_EQ(lengths, (std::vector<uint16_t>{1022, 2}));
        else
            EXPECT_EQ(lengths, (std::vector<uint16_t>{1022, 3, 2}));
        // Numbers start at 1 and rise by one, so the last number equals the count of packets.
        EXPECT_EQ(receiver.packets.back().number, lengths.size());
    }
}

TEST_F(BlockTransfer, SenderFailures)
{
    // Answers 1 and 3 make the sender repeat the packet, 2 aborts, and 4 or an unknown value
    // counts as a dropped packet. The sixth request to repeat ends the transfer with -4, while
    // five followed by 0 still succeed.
    const struct {
        std::deque<uint8_t> answers;
        int32_t result;
        const char* text;
    } cases[] = {
        {{1, 1, 1, 1, 1, 1}, -4, "\nToo Noisy"},
        {{3, 1, 3, 1, 3, 0}, 0, "."},   // five resends are still allowed
        {{2}, -3, "\nAbort"},
        {{4}, -5, "\nDropped Packet"},
        {{9}, -5, "\nDropped Packet"},
        {{0xFF}, -1, "\nTimeout"},
    };
    for (const auto& c : cases) {
        ScriptedPeer p;
        TimedCommLink l(p, [&p] { return p.now; });
        ReceivingPeer receiver(p);
        receiver.answers = c.answers;
        BufferPath out(0u);
        PathXfer xfer(l, &out);
        BufferPath source(std::string("abc"));
        const int32_t result = xfer.Send(&source);
        EXPECT_EQ(result, c.result);
        // A successful run shows two dots, one for the data packet and one for the empty packet;
        // the resends add none.
        if (result == 0)
            EXPECT_EQ(out.MakeString(), "..");
        else
            EXPECT_EQ(out.MakeString(), c.text);
    }
}

TEST_F(BlockTransfer, UnansweredRequestsGiveUpAfterSixTries)
{
    ReceivingPeer receiver(peer);
    receiver.acceptRequest = false;
    // A chattering line does not keep the sender waiting.
    peer.onByte = [&](uint8_t b) {
        receiver.Take(b);
        peer.inbox.push_back('?');
    };
    StringBGXfer xfer(true, true, link);
    EXPECT_EQ(xfer.Send("x"), -1);
    EXPECT_EQ(receiver.requests, 6);
    // A '?' arrives after each byte sent, yet the elapsed time must be six short time-outs
    // exactly: wrong bytes neither extend a wait nor cut it short.
    EXPECT_EQ(peer.now, 6 * xfer.short_timeout);
    EXPECT_EQ(xfer.ErrorText(), "Timeout");
}

TEST_F(BlockTransfer, AbortDuringTheRequest)
{
    // No receiver is attached, so the request stays unanswered until the clock reaches 500 ms. The
    // result must be -2 for the abort and not -1 for a time-out.
    peer.abortAfterMs = 500;
    StringBGXfer xfer(true, true, link);
    EXPECT_EQ(xfer.Send("x"), -2);
}

TEST_F(BlockTransfer, ReceiverTakesPacketsInSequence)
{
    peer.Queue({'z', Xfer::ENQ});
    peer.Queue(Packet(1, "hello "));
    peer.Queue({'?'});   // noise before a packet start is ignored
    peer.Queue(Packet(2, "world"));
    peer.Queue(Packet(3, ""));
    BufferPath into(0u);
    PathXfer xfer(link, &display);
    EXPECT_EQ(xfer.Receive(&into), 0);
    EXPECT_EQ(into.MakeString(), "hello world");
    // The 'z' before ENQ draws no answer. After the ACK comes one 0 for each packet, the empty one
    // included, though only the two with data add a dot.
    EXPECT_EQ(peer.sent, (std::vector<uint8_t>{Xfer::ACK, 0, 0, 0}));
    EXPECT_EQ(display.MakeString(), "..");
}

TEST_F(BlockTransfer, ReceiverRefusesRepeatedAndDamagedPackets)
{
    // A repeated packet is out of sequence.
    peer.Queue({Xfer::ENQ});
    peer.Queue(Packet(1, "a"));
    peer.Queue(Packet(2, "b"));
    // Number 3 is due here, so the second packet 2 is answered 4 and ends the transfer; what was
    // accepted before stays in the destination.
    peer.Queue(Packet(2, "b"));
    BufferPath into(0u);
    PathXfer xfer(link, &display);
    EXPECT_EQ(xfer.Receive(&into), -5);
    EXPECT_EQ(peer.sent, (std::vector<uint8_t>{Xfer::ACK, 0, 0, 4}));
    EXPECT_EQ(display.MakeString(), "..\nDropped Packet");
    EXPECT_EQ(into.MakeString(), "ab");

    // Length fields 0, 1 and beyond the block are answered 1 and nothing
    // reaches the destination; a bad CRC too; then the sender's silence
    // ends the transfer after the long time-out.
    for (int length : {0, 1, 1025}) {
        ScriptedPeer p;
        TimedCommLink l(p, [&p] { return p.now; });
        p.Queue({Xfer::ENQ});
        // The CRC is computed over the wrong length field itself, so the length alone is the
        // reason for refusing the packet. For 1025 the packet really carries 1023 data bytes.
        std::vector<uint8_t> packet = Packet(1, std::string(length > 1 ? length - 2 : 0, 'd'), length);
        p.Queue(packet);
        std::vector<uint8_t> corrupt = Packet(1, "ok");
        // Index 6 is the second data byte, after GS and four header bytes, so 'k' becomes 'K' and
        // the CRC no longer fits.
        corrupt[6] ^= 0x20;
        p.Queue(corrupt);
        std::string received;
        StringBGXfer quiet(true, true, l);
        EXPECT_EQ(quiet.Receive(received), -1) << length;
        EXPECT_EQ(p.sent, (std::vector<uint8_t>{Xfer::ACK, 1, 1})) << length;
        EXPECT_EQ(received, "") << length;
    }
}

TEST_F(BlockTransfer, ReceiverAsksAgainForIncompleteData)
{
    // The sender pauses inside the data: answer 3, then the packet again.
    std::vector<uint8_t> full = Packet(1, "data");
    peer.Queue({Xfer::ENQ});
    // Seven bytes are GS, the header and "da"; the other half of the data and the CRC do not come.
    peer.Queue(std::vector<uint8_t>(full.begin(), full.begin() + 7));
    int answers = 0;
    peer.onByte = [&](uint8_t b) {
        // The first byte the receiver sends is the ACK and the second its answer to the broken
        // packet. Queuing the full packet only then lets the time-out inside the data happen
        // first.
        if (++answers == 2 && b == 3) {
            peer.Queue(full);
            peer.Queue(Packet(2, ""));
        }
    };
    BufferPath into(0u);
    PathXfer xfer(link, &display);
    EXPECT_EQ(xfer.Receive(&into), 0);
    EXPECT_EQ(peer.sent, (std::vector<uint8_t>{Xfer::ACK, 3, 0, 0}));
    EXPECT_EQ(into.MakeString(), "data");
    EXPECT_EQ(display.MakeString(), "..");   // the answer 3 and the accepted packet
}

TEST_F(BlockTransfer, ReceiverEndsOnAbortAndRefusedBytes)
{
    peer.abortAfterMs = 5000;
    std::string received;
    StringBGXfer waiting(true, true, link);
    // Nothing was queued, so the receiver is still waiting for ENQ when the abort comes; a
    // receiver reports that as -3.
    EXPECT_EQ(waiting.Receive(received), -3);

    // The destination refuses: the answer 0 is followed by 2.
    ScriptedPeer p;
    TimedCommLink l(p, [&p] { return p.now; });
    p.Queue({Xfer::ENQ});
    p.Queue(Packet(1, "xyz"));
    BufferPath tiny(0u);
    // Dest() takes the received data byte by byte. The packet has already been answered 0 when it
    // refuses, so the sender can only be told by a further byte, the 2.
    class RefusingXfer : public PathBGXfer {
    public:
        using PathBGXfer::PathBGXfer;
        short Dest(char) override { return -1; }
    } refusing(true, true, l);
    EXPECT_EQ(refusing.Receive(&tiny), -3);
    EXPECT_EQ(p.sent, (std::vector<uint8_t>{Xfer::ACK, 0, 2}));
}

TEST_F(BlockTransfer, SendAndReceiveMeetThroughTheWire)
{
    std::string text;
    // As 7 is odd, i * 7 runs through all 256 byte values, among them those of ENQ, ACK and GS,
    // which must pass as data. 3000 bytes make packets of 1020, 1020 and 960, then the empty one.
    for (int i = 0; i < 3000; ++i)
        text += static_cast<char>(i * 7);
    ReceivingPeer receiver(peer);
    StringBGXfer sender(true, true, link);
    ASSERT_EQ(sender.Send(text), 0);

    // The bytes the sender wrote, replayed to a receiver.
    ScriptedPeer p;
    TimedCommLink l(p, [&p] { return p.now; });
    // This works without a dialogue because the first receiver accepted everything at once: the
    // recording holds one ENQ and each packet once, in order.
    p.Queue(std::vector<uint8_t>(peer.sent.begin(), peer.sent.end()));
    std::string received;
    StringBGXfer into(true, true, l);
    EXPECT_EQ(into.Receive(received), 0);
    EXPECT_EQ(received, text);
}

TEST_F(BlockTransfer, WithEchoAPacketGoesOutAsOneString)
{
    class EchoingPeer : public ScriptedPeer {
    public:
        bool IsEchoActive() override { return true; }
        void Process() override { ++polls; }
        short SendString(const std::string& text) override
        {
            strings.push_back(text);
            // Passed on to the base class so that the bytes still reach the hook and the receiving
            // peer can answer.
            return ScriptedPeer::SendString(text);
        }
        std::vector<std::string> strings;
        int polls = 0;
    } p;
    TimedCommLink l(p, [&p] { return p.now; });
    ReceivingPeer receiver(p);
    StringBGXfer xfer(true, true, l);
    EXPECT_EQ(xfer.Send("abc"), 0);
    ASSERT_EQ(p.strings.size(), 2u);   // header, data and CRC of each packet; GS apart
    EXPECT_EQ(p.strings[0].size(), 4u + 3u + 2u);
    // One poll for each of the two packets, the data packet and the empty one.
    EXPECT_EQ(p.polls, 2);
    ASSERT_EQ(receiver.packets.size(), 2u);
    EXPECT_TRUE(receiver.packets[0].intact);
    EXPECT_EQ(receiver.packets[0].data, "abc");
}

}  // namespace
