#pragma once

#include <cstdint>
#include <deque>
#include <string>

// Reassembles the serial link's incoming byte stream into messages: a type
// letter ("K", "C", "X", "Y", "Z" or "M"), a 16-bit big-endian payload
// length and the payload; bytes where a type letter is awaited and that are
// none are discarded. Each completed message's payload is sorted into its
// type's queue: K into key codes (two bytes each, high byte first, an odd
// last byte dropped), C into the comm queue, X, Y and Z into the FX, FY and
// FZ queues, M into the chat queue.
//
// A message left incomplete for kPartialTimeoutMs after its last byte is
// dropped by DropStale, so that one lost byte does not swallow the messages
// after it for good.
class MessBuffer {
public:
    static constexpr uint32_t kPartialTimeoutMs = 3000;

    MessBuffer() { BigReset(); }

    // Feeds one received byte; now is the millisecond clock.
    void Add(unsigned char byte, uint32_t now = 0);
    // Back to awaiting a type letter, the message begun forgotten.
    void ResetIncoming();
    // ResetIncoming, every queue emptied and the message count zeroed.
    void BigReset();
    // Drops a message begun but left incomplete since more than the
    // time-out before now; true when it did.
    bool DropStale(uint32_t now);
    // Whether a message is begun and not complete.
    bool InMessage() const { return state_ != 0; }

    // The next byte of a queue, 0 to 255, or -1 when it is empty.
    static int NextChar(std::deque<uint8_t>& queue);
    int NextCommChar() { return NextChar(comm_); }
    int NextFXChar() { return NextChar(fx_); }
    int NextFZChar() { return NextChar(fz_); }
    // Removes the bytes up to and including the next LF and returns them
    // without it; without an LF, everything left.
    static std::string NextLine(std::deque<uint8_t>& queue);
    std::string NextFYLine() { return NextLine(fy_); }
    std::string getChat() { return NextLine(chat_); }
    // The next key code, or -1.
    int NextKey();

    bool HasComm() const { return !comm_.empty(); }
    bool HasFX() const { return !fx_.empty(); }
    bool HasFY() const { return !fy_.empty(); }
    bool HasFZ() const { return !fz_.empty(); }
    bool HasChat() const { return !chat_.empty(); }
    bool HasKBD() const { return !keys_.empty(); }
    // Whether the FY queue holds a whole line.
    bool HasFYLine() const;
    std::size_t CommCount() const { return comm_.size(); }
    // Messages completed since the last BigReset.
    uint32_t PacketCount() const { return messages_; }

private:
    void _RecordMessage();

    int state_ = 0;  // 0 type letter, 1 length high byte, 2 low byte, 3 payload
    uint8_t high_ = 0;
    uint32_t length_ = 0;
    char type_ = 0;
    std::string payload_;
    uint32_t lastByte_ = 0;
    std::deque<uint8_t> comm_;
    std::deque<int16_t> keys_;
    std::deque<uint8_t> fx_;
    std::deque<uint8_t> fy_;
    std::deque<uint8_t> fz_;
    std::deque<uint8_t> chat_;
    uint32_t messages_ = 0;
};
