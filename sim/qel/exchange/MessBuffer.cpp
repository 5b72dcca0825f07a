/*
 * Turns received bytes into whole messages through a small state machine in Add. When the declared
 * length is reached, _RecordMessage files the payload and ResetIncoming readies the machine for
 * the next letter. The Next methods read the queues independently of a message still arriving.
 */
#include "exchange/MessBuffer.h"

#include <algorithm>
#include <cstring>

void MessBuffer::Add(unsigned char byte, uint32_t now)
{
    // This runs before lastByte_ is updated, or the measured gap would be zero.
    DropStale(now);
    lastByte_ = now;
    switch (state_) {
    case 0:
        // strchr also matches its string's terminating zero, so a zero byte is ruled out first.
        if (byte != 0 && std::strchr("KCXYZM", byte)) {
            type_ = static_cast<char>(byte);
            state_ = 1;
        }
        break;
    case 1:
        high_ = byte;
        state_ = 2;
        break;
    case 2:
        length_ = static_cast<uint32_t>(high_) * 256u + byte;
        payload_.clear();
        // An empty message completes here, because state 3 would consume one more byte before
        // comparing lengths.
        if (length_ == 0)
            _RecordMessage();
        else
            state_ = 3;
        break;
    default:
        payload_ += static_cast<char>(byte);
        if (payload_.size() >= length_)
            _RecordMessage();
        break;
    }
}

void MessBuffer::_RecordMessage()
{
    std::deque<uint8_t>* queue = nullptr;
    switch (type_) {
    case 'K':
        // Comparing i + 1 avoids size() - 1, which would wrap for an empty payload; 5 bytes give
        // two codes.
        for (std::size_t i = 0; i + 1 < payload_.size(); i += 2)
            keys_.push_back(static_cast<int16_t>((static_cast<uint8_t>(payload_[i]) << 8)
                                                 | static_cast<uint8_t>(payload_[i + 1])));
        break;
    case 'C':
        queue = &comm_;
        break;
    case 'X':
        queue = &fx_;
        break;
    case 'Y':
        queue = &fy_;
        break;
    case 'Z':
        queue = &fz_;
        break;
    default:
        queue = &chat_;
        break;
    }
    if (queue)
        queue->insert(queue->end(), payload_.begin(), payload_.end());
    ++messages_;
    ResetIncoming();
}

void MessBuffer::ResetIncoming()
{
    state_ = 0;
    high_ = 0;
    length_ = 0;
    type_ = 0;
    payload_.clear();
    payload_.shrink_to_fit();
}

void MessBuffer::BigReset()
{
    ResetIncoming();
    comm_.clear();
    keys_.clear();
    fx_.clear();
    fy_.clear();
    fz_.clear();
    chat_.clear();
    messages_ = 0;
}

bool MessBuffer::DropStale(uint32_t now)
{
    // Unsigned subtraction survives a clock wrap: from 0xFFFFFF00 to 0x00000100 counts as 512 ms.
    if (state_ == 0 || now - lastByte_ <= kPartialTimeoutMs)
        return false;
    ResetIncoming();
    return true;
}

int MessBuffer::NextChar(std::deque<uint8_t>& queue)
{
    if (queue.empty())
        return -1;
    const uint8_t c = queue.front();
    queue.pop_front();
    return c;
}

std::string MessBuffer::NextLine(std::deque<uint8_t>& queue)
{
    const auto end = std::find(queue.begin(), queue.end(), uint8_t('\n'));
    std::string line(queue.begin(), end);
    // Without an LF, end is already the queue's end and must not be advanced.
    queue.erase(queue.begin(), end == queue.end() ? end : end + 1);
    return line;
}

int MessBuffer::NextKey()
{
    if (keys_.empty())
        return -1;
    const int16_t key = keys_.front();
    keys_.pop_front();
    // Widening through uint16_t keeps the code 0xFFFF as 65535, distinct from the -1 for an empty
    // queue.
    return static_cast<uint16_t>(key);
}

bool MessBuffer::HasFYLine() const
{
    return std::find(fy_.begin(), fy_.end(), uint8_t('\n')) != fy_.end();
}
