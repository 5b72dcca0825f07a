/*
 * Replaces the global operator new and delete with versions that keep a running total of the bytes
 * held and the highest total reached. The throwing and nothrow forms of new both come down to
 * Take, and each form of delete to Give, so allocation and release are measured in the same unit.
 * Both counters are atomic, so threads may allocate while a test reads them.
 */
#include "CountingHeap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> now{0};
std::atomic<size_t> peak{0};

void* Take(size_t size, size_t alignment)
{
    void* block = nullptr;
    // Plain new passes 0 and so lands in malloc, which already aligns for max_align_t.
    if (alignment > alignof(std::max_align_t)) {
        if (posix_memalign(&block, alignment, size ? size : 1) != 0)
            block = nullptr;
    } else {
        block = std::malloc(size ? size : 1);
    }
    if (!block)
        return nullptr;
    // The usable size is counted, not the size asked for, because an unsized delete can find out
    // only that.
    const size_t held = now.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
    size_t top = peak.load();
    // A failed exchange reloads top, so the loop ends once this total is stored or another thread
    // has stored one as high.
    while (held > top && !peak.compare_exchange_weak(top, held)) {
    }
    return block;
}

void Give(void* block)
{
    if (!block)
        return;
    // The size must be read before free, while the block is still valid.
    now.fetch_sub(malloc_usable_size(block));
    std::free(block);
}

void* TakeOrThrow(size_t size, size_t alignment)
{
    void* block = Take(size, alignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

}  // namespace

size_t CountingHeap::Now()
{
    return now.load();
}

size_t CountingHeap::Peak()
{
    return peak.load();
}

void CountingHeap::ResetPeak()
{
    peak.store(now.load());
}

void* operator new(size_t size)
{
    return TakeOrThrow(size, 0);
}

void* operator new[](size_t size)
{
    return TakeOrThrow(size, 0);
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return TakeOrThrow(size, static_cast<size_t>(alignment));
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return TakeOrThrow(size, static_cast<size_t>(alignment));
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Take(size, 0);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Take(size, 0);
}

void operator delete(void* block) noexcept
{
    Give(block);
}

void operator delete[](void* block) noexcept
{
    Give(block);
}

void operator delete(void* block, size_t) noexcept
{
    Give(block);
}

void operator delete[](void* block, size_t) noexcept
{
    Give(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    Give(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    Give(block);
}

void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    Give(block);
}

void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    Give(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Give(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Give(block);
}
