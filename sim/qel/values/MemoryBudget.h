#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The memory the running programs may hold in values: array and string
// storage (MAKE, array keywords, copies) and operand-stack growth. It keeps a
// program from exhausting the host: a growth past the budget is the fatal
// run-time error "Out of Memory" of the running program, and nothing is
// allocated for it. The budget is far above what the instrument had; MEM
// does not report it.
namespace MemoryBudget {

constexpr uint64_t kDefaultBytes = 512ull << 20;

// Any thread; takes effect for the next growth.
void SetLimit(uint64_t bytes);
uint64_t Limit();
// The bytes charged now, by every holder.
uint64_t Used();

// What a text holds on the heap beyond the string object itself: nothing
// while it fits in the object, else its capacity and the end mark.
inline size_t HeapTextBytes(const std::string& text)
{
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

// What a growth past the budget throws while a Refusal lives on its thread.
struct Refused {};

// While one lives on this thread, a growth the budget cannot hold throws
// Refused in place of the fatal "Out of Memory": the keywords whose
// failure result a program can test (MAKE, MAKE4, COMPILE) catch it and
// give that result. Scopes nest.
class Refusal {
public:
    Refusal();
    ~Refusal();
    Refusal(const Refusal&) = delete;
    Refusal& operator=(const Refusal&) = delete;

private:
    const bool outer_;
};

}  // namespace MemoryBudget

// The bytes one holder (an array's storage, a stack's items) has charged.
// A copy starts with no charge of its own; the holder sets its charge when
// its storage is made or changes size, and the charge is given back when the
// holder is destroyed.
class MemoryCharge {
public:
    MemoryCharge() = default;
    MemoryCharge(const MemoryCharge&) noexcept {}
    MemoryCharge& operator=(const MemoryCharge&) noexcept { return *this; }
    ~MemoryCharge();

    // Makes the charge bytes. A growth the budget cannot hold changes
    // nothing and raises "Out of Memory" (a fatal run-time error, which does
    // not return), or throws MemoryBudget::Refused within a Refusal.
    void Set(uint64_t bytes);
    // The same without the error: false, changing nothing, when the budget
    // cannot hold the growth.
    bool TrySet(uint64_t bytes);
    uint64_t Bytes() const { return bytes_; }

private:
    uint64_t bytes_ = 0;
};
