/*
 * Cuts chunks of any size into tagged packets, keeping the parse state between calls so that a
 * frame may span several chunks. Add parses, _LockMessage queues a finished packet, and Drop
 * abandons a frame. NextMessage hands packets out oldest first and keeps queuedBytes_ in step.
 */
#include "exchange/NewMessBuffer.h"

#include <algorithm>

void NewMessBuffer::Add(const std::string& chunk, uint32_t now)
{
    if (chunk.empty())
        return;
    DropStale(now);
    lastByte_ = now;
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        const char byte = chunk[i];
        switch (state_) {
        case 0:
            tag_.clear();
            if (byte == '<') {
                state_ = 1;
                // A frame begun after a dropped one keeps the earlier start time, so dropping does
                // not restart the clock.
                if (!unfinished_) {
                    unfinished_ = true;
                    unfinishedSince_ = now;
                }
            }
            break;
        case 1:
            if (byte == '>') {
                state_ = 3;
                length_ = 0;
            } else if (tag_.size() < kMaxTag) {
                tag_ += byte;
            } else {
                Drop();
            }
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            length_ = (length_ << 8) | static_cast<uint8_t>(byte);
            // The increment also runs on the fourth length byte, moving state 6 to 7, the payload
            // state.
            if (state_++ < 6)
                break;
            payload_.clear();
            if (length_ > maxPayload_) {
                tooLong_ = true;
                Drop();
            }
            else if (length_ == 0)
                _LockMessage();
            break;
        default: {
            // The payload: take as much of the chunk as it still needs.
            const std::size_t take = std::min<std::size_t>(length_ - payload_.size(), chunk.size() - i);
            payload_.append(chunk, i, take);
            // The loop adds the last step itself: with 10 bytes declared, 4 held and 20 left in
            // the chunk, take is 6 and i moves by 5 here.
            i += take - 1;
            if (payload_.size() == length_)
                _LockMessage();
            break;
        }
        }
    }
}

void NewMessBuffer::_LockMessage()
{
    // The sizes are counted before the strings are moved from; NextMessage subtracts the same sum.
    queuedBytes_ += tag_.size() + payload_.size() + kCostPerPacket;
    packets_.emplace_back(std::move(tag_), std::move(payload_));
    tag_.clear();
    payload_.clear();
    state_ = 0;
    unfinished_ = false;
    tooLong_ = false;
}

// Leaves unfinished_, unfinishedSince_ and tooLong_ alone, since only a completed packet clears
// the flags.
void NewMessBuffer::Drop()
{
    tag_.clear();
    payload_.clear();
    payload_.shrink_to_fit();
    state_ = 0;
    ++dropped_;
}

bool NewMessBuffer::NextMessage(std::string& tag, std::string& payload)
{
    if (packets_.empty())
        return false;
    queuedBytes_ -= packets_.front().first.size() + packets_.front().second.size() + kCostPerPacket;
    tag = std::move(packets_.front().first);
    payload = std::move(packets_.front().second);
    packets_.pop_front();
    return true;
}

bool NewMessBuffer::DropStale(uint32_t now)
{
    if (state_ == 0 || now - lastByte_ <= kPartialTimeoutMs)
        return false;
    Drop();
    return true;
}

void NewMessBuffer::Resume(uint32_t now)
{
    lastByte_ = now;
    if (unfinished_)
        unfinishedSince_ = now;
}

unsigned NewMessBuffer::TakeDropped()
{
    const unsigned count = dropped_;
    dropped_ = 0;
    return count;
}
