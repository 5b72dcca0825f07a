#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "values/QelPtr.h"

struct MakeInfo;

// The values of the local variables of every active call of every function
// of one program, in order of making. A call's values are made when it opens
// and destroyed together, by shrinking the stack, when it returns.
//
// Scalar and pointer values live in blocks kept by position on the stack:
// the value made at position i always takes block i, and a block stays
// allocated for the next value made there, so that calling a function
// allocates nothing once the program has been as deep before.
class LocalStack {
public:
    LocalStack() = default;
    ~LocalStack();
    LocalStack(const LocalStack&) = delete;
    LocalStack& operator=(const LocalStack&) = delete;

    std::size_t Size() const { return values_.size(); }
    // The values, oldest first. The vector stays; its storage moves as it grows.
    const std::vector<QelPtr>& Values() const { return values_; }
    // Where the values are stored: equal marks mean the storage has not
    // moved (it moves only to grow, to a larger capacity).
    struct StorageMark {
        const QelPtr* data = nullptr;
        std::size_t capacity = 0;
        bool operator==(const StorageMark&) const = default;
    };
    StorageMark Storage() const { return {values_.data(), values_.capacity()}; }
    // Whether a value of the type is made in place (scalars and pointers).
    static bool Pooled(QelType type) { return type >= qtChar && type <= qtPtr; }

    // Makes a local's value: a copy of the template's object when it has one,
    // else a new value of the template's type from the request. The value is
    // kept on the stack and its handle returned.
    // Scalars and pointers, the common locals, are made here in place.
    QelPtr AddObject(const QelPtr& templ, const MakeInfo& request)
    {
        if (!Pooled(templ.type)) [[unlikely]]
            return AddMade(templ, request);
        return AddPooled(templ);
    }
    // AddObject for a template of a pooled type.
    QelPtr AddPooled(const QelPtr& templ) { return AddStarted(StartOf(templ)); }

    // A pooled value as each call makes it: its type and the bytes of its
    // block (a copy of the template's value, or zeros).
    struct Start {
        QelType type = qtEmpty;
        alignas(16) unsigned char bytes[sizeof(QelPtr)] = {};
    };
    static Start StartOf(const QelPtr& templ)
    {
        Start start;
        start.type = templ.type;
        if (templ.ptr)
            CopyScalar(start.bytes, templ);
        return start;
    }
    // AddPooled from the template's start; in line, as the interpreter's
    // call path makes its locals with it.
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    QelPtr AddStarted(const Start& start)
    {
        void* block = BlockAt(values_.size());
        std::memcpy(block, start.bytes, kBlockSize);
        const QelPtr value(start.type, block);
        values_.push_back(value);
        return value;
    }

    // Destroys every value at index n and above, lowest first, and shortens
    // the stack to n. A size at or above the current one changes nothing.
    void Size(long n)
    {
        const std::size_t keep = n < 0 ? 0 : static_cast<std::size_t>(n);
        if (keep >= values_.size())
            return;
        if (keep < madeEnd_) [[unlikely]] {
            for (std::size_t i = keep; i < values_.size(); ++i)
                if (!Pooled(values_[i].type))
                    values_[i].Suicide();
            madeEnd_ = keep;
        }
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(keep), values_.end());
    }

    // Size(n) in line, for a size that is not negative: the interpreter's
    // return drops a call's values with it.
    void ShrinkTo(std::size_t n)
    {
        if (n >= values_.size())
            return;
        if (n < madeEnd_) [[unlikely]] {
            Size(static_cast<long>(n));
            return;
        }
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(n), values_.end());
    }

    const QelPtr& operator[](std::size_t i) const { return values_[i]; }

private:
    // Storage of one scalar or pointer value (16 bytes, 16-aligned).
    struct alignas(16) Block {
        unsigned char bytes[sizeof(QelPtr)];
    };
    static constexpr std::size_t kBlockSize = sizeof(Block);
    // Blocks are allocated this many at a time; a chunk never moves.
    static constexpr std::size_t kChunkShift = 8;
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift;

    // The template's value into a block, in copies of fixed sizes.
    static void CopyScalar(void* block, const QelPtr& templ)
    {
        switch (templ.type) {
        case qtChar: std::memcpy(block, templ.ptr, 1); break;
        case qtInt: std::memcpy(block, templ.ptr, 2); break;
        case qtFloat: std::memcpy(block, templ.ptr, 4); break;
        case qtLong:
        case qtDouble: std::memcpy(block, templ.ptr, 8); break;
        case qtPtr: std::memcpy(block, templ.ptr, sizeof(QelPtr)); break;
        default: std::memcpy(block, templ.ptr, ScalarByteSize(templ.type)); break;
        }
    }
    void* BlockAt(std::size_t position)
    {
        const std::size_t chunk = position >> kChunkShift;
        if (chunk >= chunks_.size()) [[unlikely]]
            AddChunks(chunk);
        return &chunks_[chunk][position & (kChunkSize - 1)];
    }
    // Allocates chunks up to and including the one at index last.
    void AddChunks(std::size_t last);
    // A value that is not pooled: a copy of the template's object or a new one.
    QelPtr AddMade(const QelPtr& templ, const MakeInfo& request);

    std::vector<QelPtr> values_;
    std::size_t madeEnd_ = 0;   // every value from this index on is pooled
    std::vector<std::unique_ptr<Block[]>> chunks_;   // the blocks by position
};
