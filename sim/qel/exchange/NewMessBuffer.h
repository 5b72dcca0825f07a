#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

// Reassembles a TCP byte stream into tagged packets: "<", a tag, ">", a
// 4-byte big-endian payload length and the payload. Bytes outside a packet
// are skipped up to the next "<".
//
// A tag longer than kMaxTag or a declared length beyond the buffer's limit
// drops the frame at once, and a frame left incomplete for
// kPartialTimeoutMs after its last byte is dropped by DropStale: the
// reading starts again at the next "<", so garbage costs neither memory nor
// the packets that follow it.
//
// The buffer also keeps whether the peer has left a packet unfinished: from
// the "<" that began a frame until a packet is complete again, whether or
// not the frame was dropped meanwhile, and whether such a frame declared a
// length beyond the limit. Silence between complete packets is not that.
class NewMessBuffer {
public:
    static constexpr std::size_t kMaxTag = 16;
    // Well above the largest message a PC program sends (a file packet of
    // 4096 bytes with its header lines).
    static constexpr uint32_t kMaxPayload = 65536;
    static constexpr uint32_t kPartialTimeoutMs = 3000;

    explicit NewMessBuffer(uint32_t maxPayload = kMaxPayload) : maxPayload_(maxPayload) {}

    // Feeds every byte of a received chunk; now is the millisecond clock.
    void Add(const std::string& chunk, uint32_t now = 0);
    // Takes the oldest complete packet; false when there is none.
    bool NextMessage(std::string& tag, std::string& payload);
    // Whether a complete packet waits.
    bool HasMessage() const { return !packets_.empty(); }
    // What the complete packets waiting and the frame begun hold, each
    // packet counted with what keeping it costs beyond its bytes.
    std::size_t QueuedBytes() const { return queuedBytes_ + payload_.size(); }
    static constexpr std::size_t kCostPerPacket = 96;
    // Drops a frame begun but left incomplete since more than the time-out
    // before now; true when it did.
    bool DropStale(uint32_t now);
    // Whether a frame is begun and not complete.
    bool InFrame() const { return state_ != 0; }
    // Frames dropped since the last call.
    unsigned TakeDropped();
    // True while a packet is left unfinished, with the time its frame began.
    bool UnfinishedSince(uint32_t& since) const
    {
        since = unfinishedSince_;
        return unfinished_;
    }
    // Whether a frame declared a payload longer than the limit since the
    // last complete packet.
    bool DeclaredTooLong() const { return tooLong_; }
    // The peer was held back, unread, until now: a frame it left incomplete
    // is timed from now, as is a packet left unfinished.
    void Resume(uint32_t now);

private:
    void _LockMessage();
    void Drop();

    std::deque<std::pair<std::string, std::string>> packets_;
    std::size_t queuedBytes_ = 0;  // the complete packets', with their cost
    int state_ = 0;  // 0 before "<", 1 tag, 3 to 6 length bytes, 7 payload
    std::string tag_;
    std::string payload_;
    uint32_t length_ = 0;
    uint32_t maxPayload_;
    uint32_t lastByte_ = 0;
    unsigned dropped_ = 0;
    bool unfinished_ = false;
    uint32_t unfinishedSince_ = 0;
    bool tooLong_ = false;
};
