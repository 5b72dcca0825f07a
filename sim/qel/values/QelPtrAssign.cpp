// Assignment between values: QelPtr::SetValue(const QelPtr&), and what a
// value is told before a running program sets it.
#include "values/QelPtr.h"

#include "values/ComplexObject.h"
#include "values/ValueKinds.h"

namespace {

// The assignment through a handle whose storage is not in place, kept out
// of line: in line, it gave every assignment a stack frame.
[[gnu::noinline]] bool AssignFollowed(const QelPtr& target, const QelPtr& source)
{
    QelPtr now = target.Current();
    return now.ptr && now.SetValue(source);
}

}  // namespace

bool QelPtr::SetValue(const QelPtr& source)
{
    if (!InPlace(ptr, owner)) [[unlikely]]
        return ptr && AssignFollowed(*this, source);
    if (IsComplexObject(type))
        return static_cast<ComplexObject*>(ptr)->SetValue(source);

    const ValueKind& kind = ValueKindOf(type);
    if (kind.assign)
        return ptr && kind.assign(*this, source);

    switch (type) {
    case qtChar:
    case qtInt:
    case qtLong:
        // Stack numbers are not scalars here: they take the text path, and
        // their text form is not a number.
        if (IsScalarType(source.type))
            return SetValue(source.LValue());
        return SetValue(source.SValue(true).c_str());
    case qtFloat:
    case qtDouble:
        if (IsScalarType(source.type))
            return SetValue(source.DValue());
        return SetValue(source.SValue(true).c_str());
    case qtPtr: {
        if (!ptr)
            return false;
        // A pointer takes what another pointer holds (one level), any other
        // value itself.
        QelPtr held = source;
        if (source.type == qtPtr) {
            const QelPtr from = source.Current();
            held = from.ptr ? *static_cast<const QelPtr*>(from.ptr) : QelPtr();
        }
        held.FollowElement();
        *static_cast<QelPtr*>(ptr) = held;
        return true;
    }
    default:
        return false;
    }
}

void BeforeSetBy(const QelPtr& value, QelApp& program)
{
    const ValueKind& kind = ValueKindOf(value.type);
    if (kind.beforeSetBy && value.ptr && IsLiveHandle(value))
        kind.beforeSetBy(value, program);
}
