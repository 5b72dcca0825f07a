#include "values/ListedValues.h"

#include "values/AddressTable.h"
#include "values/ComplexObject.h"
#include "values/QelType.h"

namespace {

// The listed values by address: compound values by the address of their
// ComplexObject part, functions by their own.
constinit AddressTable listedValues;

bool IsListed(const void* address, ListedKind kind)
{
    const unsigned char* tag = listedValues.Find(address);
    return tag && *tag == static_cast<unsigned char>(kind);
}

}  // namespace

void ListValue(const void* address, ListedKind kind)
{
    listedValues.Set(address, static_cast<unsigned char>(kind));
}

void UnlistValue(const void* address)
{
    listedValues.Erase(address);
}

bool IsLiveHandle(const QelPtr& handle)
{
    if (!handle.ptr)
        return true;
    if (handle.type == qtFct)
        return IsListed(handle.ptr, ListedKind::Function);
    if (!IsArrayType(handle.type) && !IsComplexObject(handle.type))
        return true;
    // Only a listed compound value is read, so the type check never touches
    // freed memory; it refuses a handle whose address a value of another
    // type has taken since.
    return IsListed(handle.ptr, ListedKind::Compound) &&
           static_cast<const ComplexObject*>(handle.ptr)->Code() == handle.type;
}
