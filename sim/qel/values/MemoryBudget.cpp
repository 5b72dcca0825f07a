/*
 * Keeps a process-wide limit and count of charged bytes. A holder's charge moves that count only
 * by the difference between its old and new size, so the count stays the sum of all charges. Set
 * goes through TrySet and turns a refusal into an exception or a fatal error, depending on a flag
 * of the calling thread.
 */
#include "values/MemoryBudget.h"

#include <atomic>

#include "values/RuntimeError.h"

namespace {

std::atomic<uint64_t> limit{MemoryBudget::kDefaultBytes};
std::atomic<uint64_t> used{0};

// Whether a Refusal lives on this thread.
thread_local bool refusing = false;

}  // namespace

MemoryBudget::Refusal::Refusal() : outer_(refusing)
{
    refusing = true;
}

MemoryBudget::Refusal::~Refusal()
{
    refusing = outer_;
}

void MemoryBudget::SetLimit(uint64_t bytes)
{
    limit.store(bytes, std::memory_order_relaxed);
}

uint64_t MemoryBudget::Limit()
{
    return limit.load(std::memory_order_relaxed);
}

uint64_t MemoryBudget::Used()
{
    return used.load(std::memory_order_relaxed);
}

MemoryCharge::~MemoryCharge()
{
    used.fetch_sub(bytes_, std::memory_order_relaxed);
}

void MemoryCharge::Set(uint64_t bytes)
{
    if (TrySet(bytes))
        return;
    if (refusing)
        throw MemoryBudget::Refused();
    QELfatal_error(qeOutOfMemory);
}

bool MemoryCharge::TrySet(uint64_t bytes)
{
    if (bytes <= bytes_) {
        used.fetch_sub(bytes_ - bytes, std::memory_order_relaxed);
        bytes_ = bytes;
        return true;
    }
    const uint64_t growth = bytes - bytes_;
    const uint64_t cap = limit.load(std::memory_order_relaxed);
    uint64_t now = used.load(std::memory_order_relaxed);
    do {
        // Subtracting avoids overflow: with cap 100, growth 30 and now 80, 80 > 70 refuses. A
        // failed exchange reloads now, so the test runs again.
        if (growth > cap || now > cap - growth)
            return false;
    } while (!used.compare_exchange_weak(now, now + growth, std::memory_order_relaxed));
    bytes_ = bytes;
    return true;
}
