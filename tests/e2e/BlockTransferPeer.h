#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class PseudoTerminal;

// The other end of a block transfer, written in the test suite from the
// protocol alone:
//   request ENQ (05), accept ACK (06);
//   packet: GS (1D), number (2), length = data + 2 (2), data (up to 1020),
//           CRC-16/CCITT-FALSE (2, high byte first) over number, length
//           and data; a packet without data ends the transfer;
//   answer after every packet: 0 accepted, 1 CRC wrong, 2 abort,
//           3 data incomplete, 4 out of sequence.
// Numbers are big-endian.
namespace blockpeer {

constexpr uint8_t kEnq = 0x05;
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kGs = 0x1D;

// CRC-16/CCITT-FALSE (polynomial 0x1021, bit by bit, high bit first).
uint16_t Crc16(const uint8_t* bytes, size_t count, uint16_t crc = 0xFFFF);

struct Received {
    bool done = false;      // the empty packet arrived and was accepted
    std::string data;
    int refused = 0;        // packets answered 1
    std::string failure;    // why it stopped early
};
// Waits up to waitMs for the request, accepts it and takes packets until the
// empty one. The first arrival of packet refuseOnce (0: none) is answered 1
// as if it had arrived damaged.
Received Receive(PseudoTerminal& line, int refuseOnce, int waitMs);

struct Sent {
    bool done = false;      // the empty packet was accepted
    int answeredWrong = 0;  // answers 1 or 3 that made a packet go again
    std::string failure;
};
// Asks up to six times, a second apart, then sends the data in packets of
// 1020 bytes and the empty packet. The first sending of packet corruptOnce
// (0: none) has one data byte changed after its CRC was taken.
Sent Send(PseudoTerminal& line, const std::string& data, int corruptOnce);

// Receives one block transfer carried inside another protocol's frames:
// nextByte gives the next byte of the transfer (-1 on time-out), answer
// sends one byte back. ENQ is accepted and every packet answered 0 until the
// empty one. The data, or "<failed>".
std::string ReceiveFramed(const std::function<int()>& nextByte, const std::function<void(char)>& answer);

// Listens without answering: the number of requests (ENQ) that came, the
// first within firstMs, until the line was quiet for quietMs.
int CountRequests(PseudoTerminal& line, int firstMs, int quietMs);

}  // namespace blockpeer
