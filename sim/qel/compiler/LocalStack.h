#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "values/Owners.h"
#include "values/QelPtr.h"

struct MakeInfo;

// The values of the local variables of every active call of every function
// of one program, in order of making. A call's values are made when it opens
// and destroyed together, by shrinking the stack, when it returns.
//
// The stack holds at most kCapacity values, and its storage is reserved
// whole when it is made and never moves: a handle or a view of a call's
// values stays valid while the call is open. Only the pages a program
// reaches are ever touched. Scalar and pointer values live in blocks kept
// by position: the value made at position i always takes block i, so that
// calling a function allocates nothing.
//
// The handles the stack keeps of its pooled values carry the stack's own
// identity (values/Owners.h), which lives as long as the program. A handle
// that leaves its call (ADR of a local, &x) carries an identity of that
// value's own instead (Escaping), which goes when the call returns: a
// handle kept after the return is refused, whichever call takes the value's
// place since.
class LocalStack {
public:
    // The most values the stack holds; callers check Room before a call,
    // and a call beyond it ends the program with "Local Stack Overflow".
    static constexpr std::size_t kCapacity = 65536;

    LocalStack();
    ~LocalStack();
    LocalStack(const LocalStack&) = delete;
    LocalStack& operator=(const LocalStack&) = delete;

    std::size_t Size() const { return size_; }
    // Whether n more values fit.
    bool Room(std::size_t n) const { return n <= kCapacity - size_; }
    // The values, oldest first, where they stay.
    const QelPtr* Values() const { return values_; }
    // Whether a value of the type is made in place (scalars and pointers).
    static bool Pooled(QelType type) { return type >= qtChar && type <= qtPtr; }

    // Makes a local's value: a copy of the template's object when it has one,
    // else a new value of the template's type from the request. The value is
    // kept on the stack and its handle returned; a full stack throws
    // std::bad_alloc. Scalars and pointers, the common locals, are made here
    // in place.
    QelPtr AddObject(const QelPtr& templ, const MakeInfo& request)
    {
        if (size_ == kCapacity) [[unlikely]]
            throw std::bad_alloc();
        if (!Pooled(templ.type)) [[unlikely]]
            return AddMade(templ, request);
        return AddPooled(templ);
    }
    // AddObject for a template of a pooled type, with room on the stack.
    QelPtr AddPooled(const QelPtr& templ)
    {
        const Start start = StartOf(templ);
        return *AddStarts(&start, 1);
    }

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
    // The values of n starts, in order, with room on the stack (a plain
    // call's, made in line by the interpreter's call path): each a copy of
    // its start's bytes in the block at its position. The first of them.
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    const QelPtr* AddStarts(const Start* starts, std::size_t n)
    {
        assert(Room(n));
        QelPtr* values = values_ + size_;
        Block* blocks = blocks_ + size_;
        const OwnerId own = identity_.Id();
        for (std::size_t i = 0; i < n; ++i) {
            std::memcpy(&blocks[i], starts[i].bytes, kBlockSize);
            values[i] = QelPtr(starts[i].type, &blocks[i], own);
        }
        size_ += n;
        return values;
    }

    // Destroys every value at index n and above, lowest first, and shortens
    // the stack to n. A size at or above the current one changes nothing.
    void Size(long n)
    {
        const std::size_t keep = n < 0 ? 0 : static_cast<std::size_t>(n);
        if (keep >= size_)
            return;
        if (escapedEnd_ > keep) [[unlikely]]
            RetireEscaped(keep);
        if (keep < madeEnd_) [[unlikely]] {
            for (std::size_t i = keep; i < size_; ++i)
                if (!Pooled(values_[i].type))
                    values_[i].Suicide();
            madeEnd_ = keep;
        }
        size_ = keep;
    }

    // Shortens the stack to n when every value from n on is pooled (a plain
    // call's, returning): nothing to destroy.
    void DropPooled(std::size_t n)
    {
        assert(n >= madeEnd_ && n <= size_);
        if (escapedEnd_ > n) [[unlikely]]
            RetireEscaped(n);
        size_ = n;
    }

    // The handle of a local's value as it leaves its call: a pooled value's
    // carries an identity of the value's own, until its call returns; any
    // other handle is given back as it is.
    QelPtr Escaping(const QelPtr& local);

    const QelPtr& operator[](std::size_t i) const { return values_[i]; }

private:
    // Storage of one scalar or pointer value (16 bytes, 16-aligned).
    struct alignas(16) Block {
        unsigned char bytes[sizeof(QelPtr)];
    };
    static constexpr std::size_t kBlockSize = sizeof(Block);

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
    // A value that is not pooled: a copy of the template's object or a new one.
    QelPtr AddMade(const QelPtr& templ, const MakeInfo& request);
    // Retires the identities of the values from position n on.
    void RetireEscaped(std::size_t n);

    // A pooled value whose handle left its call, by position, and the
    // identity it was given; in order of the calls they belong to.
    struct Escaped {
        std::size_t position;
        OwnerId id;
    };

    QelPtr* values_ = nullptr;   // kCapacity handles, the first size_ in use
    Block* blocks_ = nullptr;    // kCapacity blocks, by position
    std::size_t size_ = 0;
    std::size_t madeEnd_ = 0;   // every value from this index on is pooled
    OwnerIdentity identity_;
    std::vector<Escaped> escaped_;
    std::size_t escapedEnd_ = 0;   // past the last escaped value's position; 0: none
};
