#include "values/ComplexObject.h"

#include <unordered_set>

#include "values/QelType.h"

namespace {

// The compound values that exist, by the address of their ComplexObject
// part (language thread only).
std::unordered_set<const void*>& LiveValues()
{
    static std::unordered_set<const void*> live;
    return live;
}

}  // namespace

ComplexObject::ComplexObject()
{
    LiveValues().insert(this);
}

ComplexObject::ComplexObject(const ComplexObject&)
{
    LiveValues().insert(this);
}

ComplexObject::~ComplexObject()
{
    LiveValues().erase(this);
}

bool ComplexObject::IsLive(const QelPtr& handle)
{
    if (!handle.ptr || !IsComplexObject(handle.type))
        return true;
    // Only a listed address is read, so the type check below never touches
    // freed memory; it refuses a handle whose address a value of another
    // type has taken since.
    return LiveValues().count(handle.ptr) != 0 &&
           static_cast<const ComplexObject*>(handle.ptr)->Code() == handle.type;
}
