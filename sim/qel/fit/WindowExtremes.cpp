/*
 * Push trims from the back of each queue the slots the new value beats and Drop retires the front,
 * leaving just the slots that can still become an extreme.
 */
#include "fit/WindowExtremes.h"

void WindowExtremes::Clear()
{
    max_.Clear();
    min_.Clear();
}

void WindowExtremes::Push(uint32_t slot, const std::vector<double>& values)
{
    const double v = values[slot];
    // An equal older value goes: the newer one outlives it.
    while (!max_.Empty() && values[max_.Back()] <= v)
        max_.PopBack();
    max_.PushBack(slot);
    while (!min_.Empty() && values[min_.Back()] >= v)
        min_.PopBack();
    min_.PushBack(slot);
}

void WindowExtremes::Drop(uint32_t slot)
{
    // A mismatch means a later sample already displaced this slot, so nothing is due.
    if (!max_.Empty() && max_.Front() == slot)
        max_.PopFront();
    if (!min_.Empty() && min_.Front() == slot)
        min_.PopFront();
}

void WindowExtremes::SlotQueue::PopFront()
{
    head_ = (head_ + 1) & (ring_.size() - 1);
    --count_;
}

void WindowExtremes::SlotQueue::PushBack(uint32_t slot)
{
    if (count_ == ring_.size()) {
        std::vector<uint32_t> grown(ring_.empty() ? 16 : 2 * ring_.size());
        // Unrolled from head_, so the oldest slot lands at index 0.
        for (size_t i = 0; i < count_; ++i)
            grown[i] = ring_[(head_ + i) & (ring_.size() - 1)];
        ring_.swap(grown);
        head_ = 0;
    }
    ring_[(head_ + count_) & (ring_.size() - 1)] = slot;
    ++count_;
}
