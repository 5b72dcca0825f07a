#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "values/Owners.h"
#include "values/QelType.h"

struct MakeInfo;

// The handle to any language value: a type code, the identity of the owner
// of the value's storage (values/Owners.h) and an untyped pointer to the
// storage. A handle owns nothing; copying and comparing it are shallow.
// Whoever holds the storage destroys it with Suicide().
//
// Every access through a handle asks first whether its owner lives and
// holds the address (an array's element may have moved with the array's
// storage, or lie past its size since it shrank).
struct QelPtr {
    QelType type : 8 = qtEmpty;
    OwnerId owner : 56 = kNoOwner;
    void* ptr = nullptr;

    QelPtr() = default;
    // A handle of storage a handler holds for one call (kTransient), or of
    // none.
    QelPtr(QelType t, void* p) : type(t), owner(p ? kTransient : kNoOwner), ptr(p) {}
    QelPtr(QelType t, void* p, OwnerId by) : type(t), owner(by), ptr(p) {}
    // A copy of the handle that a pointer variable's storage holds.
    explicit QelPtr(const QelPtr* held) : QelPtr(*held) {}

    bool operator==(const QelPtr& o) const { return type == o.type && ptr == o.ptr; }
    bool operator!=(const QelPtr& o) const { return !(*this == o); }

    bool IsEmpty() const { return type == qtEmpty; }
    const char* TypeName() const { return TypeNameOf(type); }
    bool IsSingleValueNumeric() const { return type >= qtStkLong && type <= qtDouble; }
    bool IsSingleValueFloat() const { return type == qtFloat || type == qtDouble; }

    // Numeric access to scalars; 0 for everything else.
    long LValue() const;
    double DValue() const;

    // Assignment. False when the value refuses; the value is then unchanged.
    bool SetValue(double v);
    bool SetValue(long v);
    bool SetValue(int v) { return SetValue(static_cast<long>(v)); }
    bool SetValue(const char* text);
    bool SetValue(const QelPtr& source);
    bool AppendValue(double v);
    bool AppendValue(long v);

    // Text forms.
    std::string SValue(bool braces) const;
    std::string ValueWithFormat(const char* format) const;

    // Element or field access (index counts from 0); the handle itself for
    // values without parts.
    QelPtr GetSub(long index) const;

    // Value comparison (not identity: that is operator==).
    bool Compare(const QelPtr& other) const;

    // Follows a pointer chain in place; gives the number of hops. More than
    // 100 hops is the fatal run-time error 54.
    short Resolve();
    QelPtr Resolved() const;

    // The handle brought up to where its storage lies now: an element's
    // moved along with its array's storage, the address dropped when the
    // owner is gone (every use then fails the way a missing value does),
    // and the fatal error 43 when an element lies past its array's size.
    void FollowElement()
    {
        if (ptr && !Owners().Holds(owner, ptr)) [[unlikely]]
            FollowElementNow();
    }
    // A copy for one access now: followed.
    QelPtr Current() const
    {
        QelPtr now(*this);
        now.FollowElement();
        return now;
    }

    // Storage: a new value of this handle's type, a copy, and destruction.
    QelPtr Make(const MakeInfo& request) const;
    QelPtr Clone() const;
    void Suicide() const;

private:
    void FollowElementNow();
    // The accessors' work on a handle in place, and on one that is not.
    long RawLValue() const;
    double RawDValue() const;
    bool RawSet(double v);
    bool RawSet(long v);
    static long FollowedLValue(const QelPtr& handle);
    static double FollowedDValue(const QelPtr& handle);
    template <typename Number> static bool FollowedSet(const QelPtr& handle, Number v);
};

static_assert(sizeof(QelPtr) == 16, "a value handle is 16 bytes");
static_assert(std::is_trivially_copyable_v<QelPtr>, "value handles are copied as plain data");

// Whether a kept handle designates storage that still exists: it has no
// address, or its owner lives (an element of a live array may lie elsewhere
// since: FollowElement brings it there).
[[gnu::always_inline]] inline bool IsLiveHandle(const QelPtr& handle)
{
    return !handle.ptr || OwnerLives(handle.owner);
}
