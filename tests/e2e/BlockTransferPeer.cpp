/*
 * Plays the far end of a block transfer, receiving from or sending to the instrument. A transfer
 * opens with kEnq answered by kAck; then each packet is kGs, a two-byte number, a two-byte length,
 * the data and a CRC, high bytes first. The receiver answers 0 to move on or 1 to get the same
 * packet again, and a packet without data ends the transfer. Receive can refuse and Send can
 * corrupt one chosen packet to bring about a repeat.
 */
#include "BlockTransferPeer.h"

#include <chrono>

#include "PseudoTerminal.h"

namespace blockpeer {
namespace {

constexpr int kAnswerMs = 12000;   // the instrument's 10 s, and some room
constexpr size_t kMaxData = 1020;

using Clock = std::chrono::steady_clock;

int MsSince(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The next byte equal to wanted within ms, others skipped; false on time-out.
bool WaitFor(PseudoTerminal& line, uint8_t wanted, int ms)
{
    // The time left is worked out again after each byte, so a stream of unwanted bytes cannot keep
    // restarting the wait.
    const auto start = Clock::now();
    for (int left = ms; left > 0; left = ms - MsSince(start))
        if (line.readByte(left) == wanted)
            return true;
    return false;
}

}  // namespace

// Bitwise CRC, top bit first. Byte 0x01 from a start of 0 gives 0x0100, seven shifts make it
// 0x8000, and the eighth leaves 0x1021. Run over a packet followed by its own CRC, high byte
// first, it gives 0, which both receivers test for.
uint16_t Crc16(const uint8_t* bytes, size_t count, uint16_t crc)
{
    for (size_t i = 0; i < count; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

Received Receive(PseudoTerminal& line, int refuseOnce, int waitMs)
{
    Received out;
    if (!WaitFor(line, kEnq, waitMs)) {
        out.failure = "no request";
        return out;
    }
    line.write(std::string(1, static_cast<char>(kAck)));
    int expected = 1;
    bool refusedYet = false;
    for (;;) {
        if (!WaitFor(line, kGs, kAnswerMs)) {
            out.failure = "no packet " + std::to_string(expected);
            return out;
        }
        // Number, length, then length bytes: data and the CRC.
        std::string packet;
        for (int i = 0; i < 4; ++i) {
            const int b = line.readByte(kAnswerMs);
            if (b < 0) {
                out.failure = "header cut";
                return out;
            }
            packet += static_cast<char>(b);
        }
        // Number and length are taken out before more bytes are appended, as appending may move
        // the string's buffer and leave head dangling.
        const auto* head = reinterpret_cast<const uint8_t*>(packet.data());
        const int number = head[0] << 8 | head[1];
        const int length = head[2] << 8 | head[3];
        for (int i = 0; i < length; ++i) {
            const int b = line.readByte(kAnswerMs);
            if (b < 0) {
                out.failure = "data cut";
                return out;
            }
            packet += static_cast<char>(b);
        }
        const bool intact =
            length >= 2 && Crc16(reinterpret_cast<const uint8_t*>(packet.data()), packet.size()) == 0;
        // A packet damaged on the line also uses up the forced refusal if it has that number. The
        // expected number stays as it is, so the same packet must come again.
        if (!intact || (number == refuseOnce && !refusedYet)) {
            refusedYet = refusedYet || number == refuseOnce;
            ++out.refused;
            line.write(std::string(1, '\1'));
            continue;
        }
        if (number != expected) {
            line.write(std::string(1, '\4'));
            out.failure = "packet " + std::to_string(number) + " out of sequence";
            return out;
        }
        // Built from a count, since a string made from the literal "\0" would be empty.
        line.write(std::string(1, '\0'));
        ++expected;
        if (length == 2) {
            out.done = true;
            return out;
        }
        out.data += packet.substr(4, static_cast<size_t>(length) - 2);
    }
}

Sent Send(PseudoTerminal& line, const std::string& data, int corruptOnce)
{
    Sent out;
    bool accepted = false;
    for (int tries = 0; tries < 6 && !accepted; ++tries) {
        line.write(std::string(1, static_cast<char>(kEnq)));
        accepted = WaitFor(line, kAck, 1000);
    }
    if (!accepted) {
        out.failure = "request not accepted";
        return out;
    }
    bool corruptedYet = false;
    size_t at = 0;
    for (int number = 1;; ++number) {
        // Once the data is used up, at equals data.size() and substr gives an empty chunk, the end
        // packet. 2040 bytes go as packets 1 and 2 with 1020 each, then 3 empty.
        const std::string chunk = data.substr(at, kMaxData);
        std::string packet;
        packet += static_cast<char>(number >> 8);
        packet += static_cast<char>(number & 0xFF);
        const size_t length = chunk.size() + 2;
        packet += static_cast<char>(length >> 8);
        packet += static_cast<char>(length & 0xFF);
        packet += chunk;
        const uint16_t crc = Crc16(reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
        packet += static_cast<char>(crc >> 8);
        packet += static_cast<char>(crc & 0xFF);
        for (int sendings = 0;; ++sendings) {
            if (sendings == 6) {
                out.failure = "packet " + std::to_string(number) + " refused six times";
                return out;
            }
            std::string wire = packet;
            // Flips one bit of the first data byte in a copy, after the CRC was made, so the
            // repeat goes out intact. In an empty packet index 4 would be the CRC.
            if (number == corruptOnce && !corruptedYet && !chunk.empty()) {
                wire[4] = static_cast<char>(wire[4] ^ 0x40);
                corruptedYet = true;
            }
            line.write(std::string(1, static_cast<char>(kGs)) + wire);
            const int answer = line.readByte(kAnswerMs);
            if (answer == 0)
                break;
            if (answer == 1 || answer == 3) {
                ++out.answeredWrong;
                continue;
            }
            out.failure = "packet " + std::to_string(number) + " answered " + std::to_string(answer);
            return out;
        }
        if (chunk.empty()) {
            out.done = true;
            return out;
        }
        at += chunk.size();
    }
}

// Other bytes are not counted but still restart the quiet wait; quietMs of silence ends the count.
int CountRequests(PseudoTerminal& line, int firstMs, int quietMs)
{
    int requests = 0;
    for (int b = line.readByte(firstMs); b >= 0; b = line.readByte(quietMs))
        if (b == kEnq)
            ++requests;
    return requests;
}

// The receiving side over callbacks, but strict: nothing is skipped or asked for again, and the
// first unexpected byte or wrong CRC ends it. The packet number is covered by the CRC but not
// compared.
std::string ReceiveFramed(const std::function<int()>& nextByte, const std::function<void(char)>& answer)
{
    if (nextByte() != kEnq)
        return "<failed>";
    answer(char(kAck));
    std::string data;
    for (;;) {
        if (nextByte() != kGs)
            return "<failed>";
        std::string packet;
        for (int i = 0; i < 4; ++i)
            packet += char(nextByte());
        // Without the uint8_t casts a length byte of 0x80 or more would turn negative where char
        // is signed.
        const size_t length = (size_t(uint8_t(packet[2])) << 8) | uint8_t(packet[3]);
        for (size_t i = 0; i < length; ++i)
            packet += char(nextByte());
        if (Crc16(reinterpret_cast<const uint8_t*>(packet.data()), packet.size()) != 0)
            return "<failed>";
        answer('\0');
        if (length == 2)
            return data;
        data += packet.substr(4, length - 2);
    }
}

}  // namespace blockpeer
