#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "values/QelType.h"

struct MakeInfo;

// The handle to any language value: a type code and an untyped pointer to
// the value's storage. A handle owns nothing; copying and comparing it are
// shallow. Whoever holds the storage destroys it with Suicide().
//
// The handle of an array's element also carries the array's number, so
// that it is known when the array is gone or has shrunk since
// (values/ListedValues.h): every access through the handle asks first.
struct QelPtr {
    QelType type = qtEmpty;
    // The number of the array whose element this is; 0 for any other value.
    uint32_t elementOf = 0;
    void* ptr = nullptr;

    QelPtr() = default;
    QelPtr(QelType t, void* p) : type(t), ptr(p) {}
    QelPtr(QelType t, void* p, uint32_t array) : type(t), elementOf(array), ptr(p) {}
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

    // An element handle brought up to where its element lies now: moved
    // along with its array's storage, its address dropped when the array is
    // gone (every use then fails the way a missing value does), and the
    // fatal error 43 when the element lies past the array's size. Other
    // handles are left as they are.
    void FollowElement()
    {
        if (elementOf) [[unlikely]]
            FollowElementNow();
    }
    // A copy for one access now: followed, and no longer an element handle.
    QelPtr Current() const
    {
        QelPtr now(*this);
        now.FollowElement();
        now.elementOf = 0;
        return now;
    }

    // Storage: a new value of this handle's type, a copy, and destruction.
    QelPtr Make(const MakeInfo& request) const;
    QelPtr Clone() const;
    void Suicide() const;

private:
    void FollowElementNow();
};

static_assert(sizeof(QelPtr) == 16, "a value handle is 16 bytes");
static_assert(std::is_trivially_copyable_v<QelPtr>, "value handles are copied as plain data");
