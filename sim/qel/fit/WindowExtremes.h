#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The smallest and largest value of a sliding window, in constant time a
// sample (amortised): two queues of slots, oldest first, whose values fall
// (for the maximum) or rise (for the minimum), so that each queue's front is
// its extreme. Samples are named by their slots in the owner's store, which
// the owner passes at every call; a slot names one live sample at a time.
// Samples leave oldest first. Every value pushed is a number.
class WindowExtremes {
public:
    void Clear();
    // The newest sample.
    void Push(uint32_t slot, const std::vector<double>& values);
    // The oldest sample, before its slot is written again.
    void Drop(uint32_t slot);
    bool Empty() const { return max_.Empty(); }
    double Max(const std::vector<double>& values) const { return values[max_.Front()]; }
    double Min(const std::vector<double>& values) const { return values[min_.Front()]; }
    // The room its queues take.
    size_t Bytes() const { return max_.Bytes() + min_.Bytes(); }

private:
    // A double-ended queue of slots in a ring that grows by doubling and
    // never shrinks, so a full window allocates nothing.
    class SlotQueue {
    public:
        void Clear() { head_ = count_ = 0; }
        bool Empty() const { return count_ == 0; }
        uint32_t Front() const { return ring_[head_]; }
        uint32_t Back() const { return ring_[(head_ + count_ - 1) & (ring_.size() - 1)]; }
        void PopFront();
        void PopBack() { --count_; }
        void PushBack(uint32_t slot);
        size_t Bytes() const { return ring_.capacity() * sizeof(uint32_t); }

    private:
        std::vector<uint32_t> ring_;   // a power of two long
        size_t head_ = 0;
        size_t count_ = 0;
    };

    SlotQueue max_;
    SlotQueue min_;
};
