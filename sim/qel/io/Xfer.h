#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IOPath;
class TimedCommLink;

// The block transfer: a byte stream crosses the comm link in numbered
// packets protected by a CRC-16, each answered by one byte.
//
//   sender: ENQ; receiver: ACK
//   packet: GS, number (2), length = data + 2 (2), data (0..1020), CRC (2)
//   answer: 0 accepted, 1 CRC wrong, 2 abort, 3 data incomplete, 4 out of
//           sequence
//
// Numbers are big-endian; the CRC (start 0xFFFF) covers number, length and
// data. A packet without data ends the transfer. Send and Receive are
// written once here; subclasses supply the bytes (Source) and take them
// (Dest) and decide whether progress and errors are shown.
//
// Results: 0 done, -1 time-out, -2 and -3 aborted, -4 too noisy (a packet
// refused six times), -5 a packet dropped or repeated.
class Xfer {
public:
    static constexpr uint8_t ENQ = 0x05;
    static constexpr uint8_t ACK = 0x06;
    static constexpr uint8_t GS = 0x1D;

    // display: where progress dots and error texts go (none: nowhere).
    Xfer(bool reportErrors, bool reportProgress, TimedCommLink& link, IOPath* display = nullptr);
    virtual ~Xfer() = default;
    Xfer(const Xfer&) = delete;
    Xfer& operator=(const Xfer&) = delete;

    // "\n" and the error text to the display.
    virtual void ReportError();
    // "." to the display.
    virtual void ReportProgress(unsigned short packet, unsigned short length);
    // One character of the link within ms: 0..255, -1 time-out, -2 aborted.
    virtual short GetChar(long ms);
    // One character to the link within ms: 0 sent, -1 time-out, -2 aborted.
    virtual short SendChar(short ch, long ms);
    // A string at once through the exchange's string output: 0.
    virtual short SendString(const std::string& text);
    // The next byte to send, -1 when there is none.
    virtual short Source() = 0;
    // Takes one received byte; -1 when refused.
    virtual short Dest(char ch) = 0;

    int32_t Send();
    int32_t Receive();

    int32_t Result() const { return result; }
    std::string ErrorText() const;
    // -1 and -2 stay; every other value becomes 0.
    static short ConvertError(short code);

    // Settings, public so that callers (and tests) can see them.
    bool report_errors;
    bool report_progress;
    long long_timeout = 10000;
    long short_timeout = 1000;

protected:
    // Writes the 4-byte header (number, length) into the buffer.
    void BuildHeader(short number, short length);
    // Sends one packet whose data are in the buffer after the header, until
    // it is accepted; true on failure (result set).
    bool SendPacket(uint16_t number, uint16_t dataLength);
    // A character within the time left until deadline (clock ms).
    short GetCharBefore(long deadline);
    // Reports the failure when errors are shown; true.
    bool Fail();
    // Sets the result, reports it and gives it.
    int32_t SendFailed(int32_t code);

    int32_t result = 0;
    int16_t max_enq_retries = 5;
    uint16_t block_size = 1024;
    uint16_t max_resends = 5;
    int16_t crc_size = 2;
    int16_t header_size = 4;
    std::vector<uint8_t> buffer;
    uint16_t crc_start = 0xFFFF;

    TimedCommLink& link;
    IOPath* display;
};
