#include "values/QelPtr.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "values/CheckedFormat.h"
#include "values/TextUtils.h"
#include "values/ComplexObject.h"
#include "values/NumberConversion.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/ValueKinds.h"

namespace {

// Pointer chains and values that hold themselves (a pointer array holding
// itself, a STRUCT reached through its own member) stop at this depth with
// run-time error 54 instead of recursing without end.
constexpr int kMaxHops = 100;

// Nesting depth of compound values in the text forms and comparisons under
// way on this thread.
thread_local int nestingDepth = 0;

class NestingGuard {
public:
    NestingGuard()
    {
        if (++nestingDepth > kMaxHops) {
            nestingDepth = 0;
            QELfatal_error(qeTooMuchRecursion);
        }
    }
    ~NestingGuard()
    {
        if (nestingDepth > 0)
            --nestingDepth;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// The handle that a pointer variable holds, one hop further; hops counts
// them and raises error 54 past the limit. False when the pointer has no
// storage of its own (the handle is then left as it was).
bool FollowPointer(QelPtr& handle, int& hops)
{
    handle.FollowElement();
    if (!handle.ptr)
        return false;
    handle = *static_cast<const QelPtr*>(handle.ptr);
    if (++hops > kMaxHops)
        QELfatal_error(qeTooMuchRecursion);
    handle.FollowElement();
    return true;
}

ComplexObject* AsCompound(QelPtr& h)
{
    return static_cast<ComplexObject*>(h.ptr);
}

std::string NameInBraces(QelType type)
{
    return std::string("{ ") + TypeNameOf(type) + " }";
}

}  // namespace

void QelPtr::FollowElementNow()
{
    const OwnerEntry* entry = Owners().Find(owner);
    if (!entry || !entry->moving) {
        ptr = nullptr;
        return;
    }
    const void* now = ptr;
    switch (entry->moving->Where(now)) {
    case ElementPlace::Inside: ptr = const_cast<void*>(now); return;
    case ElementPlace::Gone: ptr = nullptr; return;
    case ElementPlace::Outside: break;
    }
    // As PICK reports an index past the size.
    std::size_t position = 0;
    std::size_t size = 0;
    entry->moving->Position(now, position, size);
    char details[64];
    std::snprintf(details, sizeof details, "[%zu], but max is %zu", position, size);
    QELfatal_error(qeValueOutOfRange, details);
}

// The accessors on a handle whose storage is not in place: followed first,
// then read or written there; a handle of nothing reads 0 and takes
// nothing. Out of line: in line, they gave every access a stack frame.
long QelPtr::FollowedLValue(const QelPtr& handle)
{
    const QelPtr now = handle.Current();
    return now.ptr ? now.RawLValue() : 0;
}

double QelPtr::FollowedDValue(const QelPtr& handle)
{
    const QelPtr now = handle.Current();
    return now.ptr ? now.RawDValue() : 0;
}

template <typename Number>
bool QelPtr::FollowedSet(const QelPtr& handle, Number v)
{
    QelPtr now = handle.Current();
    return now.ptr && now.RawSet(v);
}

long QelPtr::LValue() const
{
    if (!InPlace(ptr, owner)) [[unlikely]]
        return FollowedLValue(*this);
    return RawLValue();
}

long QelPtr::RawLValue() const
{
    switch (type) {
    case qtChar: return *static_cast<const int8_t*>(ptr);
    case qtInt: return *static_cast<const int16_t*>(ptr);
    case qtLong: return *static_cast<const int64_t*>(ptr);
    case qtFloat: return TruncToLong(*static_cast<const float*>(ptr));
    case qtDouble: return TruncToLong(*static_cast<const double*>(ptr));
    default: return 0;
    }
}

double QelPtr::DValue() const
{
    if (!InPlace(ptr, owner)) [[unlikely]]
        return FollowedDValue(*this);
    return RawDValue();
}

double QelPtr::RawDValue() const
{
    switch (type) {
    case qtChar: return *static_cast<const int8_t*>(ptr);
    case qtInt: return *static_cast<const int16_t*>(ptr);
    case qtLong: return static_cast<double>(*static_cast<const int64_t*>(ptr));
    case qtFloat: return *static_cast<const float*>(ptr);
    case qtDouble: return *static_cast<const double*>(ptr);
    default: return 0;
    }
}

bool QelPtr::SetValue(double v)
{
    if (!InPlace(ptr, owner)) [[unlikely]]
        return FollowedSet(*this, v);
    return RawSet(v);
}

bool QelPtr::RawSet(double v)
{
    if (IsNumericArrayType(type)) {
        IsArray(*this)->SetAll(v);
        return true;
    }
    switch (type) {
    case qtChar: *static_cast<int8_t*>(ptr) = LowByte(TruncToInt32(v)); return true;
    case qtInt: *static_cast<int16_t*>(ptr) = LowShort(TruncToInt32(v)); return true;
    case qtLong: *static_cast<int64_t*>(ptr) = TruncToLong(v); return true;
    case qtFloat: *static_cast<float*>(ptr) = ToFloat(v); return true;
    case qtDouble: *static_cast<double*>(ptr) = v; return true;
    default: return false;
    }
}

bool QelPtr::SetValue(long v)
{
    if (!InPlace(ptr, owner)) [[unlikely]]
        return FollowedSet(*this, v);
    return RawSet(v);
}

bool QelPtr::RawSet(long v)
{
    if (IsNumericArrayType(type)) {
        IsArray(*this)->SetAll(v);
        return true;
    }
    switch (type) {
    case qtChar: *static_cast<int8_t*>(ptr) = LowByte(v); return true;
    case qtInt: *static_cast<int16_t*>(ptr) = LowShort(v); return true;
    case qtLong: *static_cast<int64_t*>(ptr) = v; return true;
    case qtFloat: *static_cast<float*>(ptr) = static_cast<float>(v); return true;
    case qtDouble: *static_cast<double*>(ptr) = static_cast<double>(v); return true;
    default: return false;
    }
}

bool QelPtr::AppendValue(double v)
{
    if (IsNumericArrayType(type)) {
        QelArray* array = IsArray(Current());
        return array && array->AppendDouble(v) != -1;
    }
    return IsScalarType(type) && SetValue(v);
}

bool QelPtr::AppendValue(long v)
{
    if (IsNumericArrayType(type)) {
        QelArray* array = IsArray(Current());
        return array && array->AppendLong(v) != -1;
    }
    return IsScalarType(type) && SetValue(v);
}

QelPtr QelPtr::GetSub(long index) const
{
    if (!IsLiveHandle(*this))
        return QelPtr(type, nullptr);
    if (QelArray* array = IsArray(*this))
        return array->GetPtr(static_cast<uint32_t>(index));
    const ValueKind& kind = ValueKindOf(type);
    if (kind.sub && ptr)
        return kind.sub(*this, index);
    return *this;
}

short QelPtr::Resolve()
{
    int hops = 0;
    // A handle kept in a pointer may point where an array's elements were
    // (the stacks' items have moved along).
    while (type == qtPtr && ptr) {
        FollowElement();
        if (!ptr)
            break;
        const QelPtr held = *static_cast<const QelPtr*>(ptr);
        if (held.type == qtEmpty)
            break;
        *this = held;
        if (++hops > kMaxHops)
            QELfatal_error(qeTooMuchRecursion);
    }
    // A value freed while this handle was kept: the handle keeps its type
    // and loses its address, so every use of it fails the way a missing
    // value does.
    FollowElement();
    return static_cast<short>(hops);
}

QelPtr QelPtr::Resolved() const
{
    QelPtr copy(*this);
    copy.Resolve();
    return copy;
}

std::string QelPtr::SValue(bool braces) const
{
    QelPtr value = Current();
    int hops = 0;
    while (value.type == qtPtr) {
        if (!FollowPointer(value, hops))
            return "0";
    }
    if (IsScalarType(value.type) && value.ptr) {
        switch (value.type) {
        case qtChar: return std::string(1, static_cast<char>(*static_cast<const int8_t*>(value.ptr)));
        case qtInt: return Printed("%d", static_cast<int>(*static_cast<const int16_t*>(value.ptr)));
        case qtLong: return Printed("%ld", static_cast<long>(*static_cast<const int64_t*>(value.ptr)));
        default: return Printed("%g", value.DValue());
        }
    }
    const ValueKind& kind = ValueKindOf(value.type);
    if (kind.text && value.ptr) {
        NestingGuard guard;
        return kind.text(value, true);
    }
    if (IsComplexObject(value.type) && value.ptr && IsLiveHandle(value)) {
        NestingGuard guard;
        return AsCompound(value)->SValue(braces);
    }
    return NameInBraces(value.type);
}

std::string QelPtr::ValueWithFormat(const char* format) const
{
    if (!format || !*format)
        return SValue(false);
    QelPtr value = Current();
    int hops = 0;
    while (value.type == qtPtr) {
        if (!FollowPointer(value, hops))
            return "0 ";
    }
    if (IsScalarType(value.type) && value.ptr) {
        std::optional<std::string> text;
        switch (value.type) {
        case qtChar: return std::string(1, static_cast<char>(*static_cast<const int8_t*>(value.ptr)));
        case qtInt:
        case qtLong: text = FormatChecked(format, value.LValue()); break;
        default: text = FormatChecked(format, value.DValue()); break;
        }
        // A format that is refused (not exactly one conversion of the
        // value's kind) gives the plain text form.
        return text ? *text : value.SValue(false);
    }
    const ValueKind& kind = ValueKindOf(value.type);
    if (kind.text && value.ptr) {
        NestingGuard guard;
        return kind.text(value, true);
    }
    if (IsComplexObject(value.type) && value.ptr && IsLiveHandle(value)) {
        NestingGuard guard;
        return AsCompound(value)->SValue(false);
    }
    return NameInBraces(value.type);
}

bool QelPtr::Compare(const QelPtr& other) const
{
    QelPtr a = Current();
    QelPtr b = other.Current();
    int hops = 0;
    while (true) {
        if (a.type != b.type)
            return false;
        if (a.type != qtPtr)
            break;
        // Both are pointers: compare what they hold.
        if (!a.ptr || !b.ptr)
            return false;
        a = static_cast<const QelPtr*>(a.ptr)->Current();
        b = static_cast<const QelPtr*>(b.ptr)->Current();
        if (++hops > kMaxHops)
            QELfatal_error(qeTooMuchRecursion);
    }
    if (!a.ptr || !b.ptr || !IsLiveHandle(a) || !IsLiveHandle(b))
        return false;
    if (const size_t bytes = ScalarByteSize(a.type))
        return std::memcmp(a.ptr, b.ptr, bytes) == 0;
    if (IsArrayType(a.type)) {
        NestingGuard guard;
        return IsArray(a)->Compare(*IsArray(b));
    }
    const ValueKind& kind = ValueKindOf(a.type);
    if (kind.compare) {
        NestingGuard guard;
        return kind.compare(a, b);
    }
    return false;
}

QelPtr QelPtr::Make(const MakeInfo& request) const
{
    const ValueKind& kind = ValueKindOf(type);
    void* made = kind.make ? kind.make(request) : nullptr;
    if (!made)
        return QelPtr(type, nullptr);
    // A value that is an owner of its own carries its identity; plain
    // storage, the identity of the owner it is made for.
    return QelPtr(type, made, kind.identity ? kind.identity(made) : request.owner);
}

QelPtr QelPtr::Clone() const
{
    const QelPtr now = Current();
    const ValueKind& kind = ValueKindOf(type);
    if (!kind.clone || !now.ptr)
        return QelPtr(type, nullptr);
    return kind.clone(now);
}

void QelPtr::Suicide() const
{
    const ValueKind& kind = ValueKindOf(type);
    if (kind.destroy && ptr)
        kind.destroy(ptr);
}
