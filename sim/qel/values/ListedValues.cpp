#include "values/ListedValues.h"

#include <unordered_map>

#include "values/ComplexObject.h"
#include "values/QelType.h"

namespace {

// The listed values by address: compound values by the address of their
// ComplexObject part, functions by their own.
std::unordered_map<const void*, ListedKind>& Listed()
{
    static std::unordered_map<const void*, ListedKind> listed;
    return listed;
}

bool IsListed(const void* address, ListedKind kind)
{
    const auto it = Listed().find(address);
    return it != Listed().end() && it->second == kind;
}

}  // namespace

void ListValue(const void* address, ListedKind kind)
{
    Listed()[address] = kind;
}

void UnlistValue(const void* address)
{
    Listed().erase(address);
}

bool IsLiveHandle(const QelPtr& handle)
{
    if (!handle.ptr)
        return true;
    if (handle.type == qtFct)
        return IsListed(handle.ptr, ListedKind::Function);
    if (!IsComplexObject(handle.type))
        return true;
    // Only a listed compound value is read, so the type check never touches
    // freed memory; it refuses a handle whose address a value of another
    // type has taken since.
    return IsListed(handle.ptr, ListedKind::Compound) &&
           static_cast<const ComplexObject*>(handle.ptr)->Code() == handle.type;
}
