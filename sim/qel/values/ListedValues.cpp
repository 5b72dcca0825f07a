#include "values/ListedValues.h"

#include "values/AddressTable.h"
#include "values/ComplexObject.h"
#include "values/QelType.h"

namespace {

// The listed values by address: compound values by the address of their
// ComplexObject part, functions by their own.
constinit AddressTable listedValues;

// The compound handle last found live, until its address is unlisted or
// listed again: a loop asks about the same array at every turn.
struct LiveHandle {
    const void* address = nullptr;
    QelType type = qtEmpty;
};
constinit LiveHandle lastLive;

bool IsListed(const void* address, ListedKind kind)
{
    const unsigned char* tag = listedValues.Find(address);
    return tag && *tag == static_cast<unsigned char>(kind);
}

}  // namespace

void ListValue(const void* address, ListedKind kind)
{
    if (address == lastLive.address)
        lastLive = LiveHandle();
    listedValues.Set(address, static_cast<unsigned char>(kind));
}

void UnlistValue(const void* address)
{
    if (address == lastLive.address)
        lastLive = LiveHandle();
    listedValues.Erase(address);
}

bool IsLiveHandle(const QelPtr& handle)
{
    // The handle last found live first (a null handle, which matches it
    // after a reset, is live too).
    if (handle.ptr == lastLive.address && handle.type == lastLive.type)
        return true;
    if (!handle.ptr)
        return true;
    if (handle.type == qtFct)
        return IsListed(handle.ptr, ListedKind::Function);
    if (!IsArrayType(handle.type) && !IsComplexObject(handle.type))
        return true;
    // Only a listed compound value is read, so the type check never touches
    // freed memory; it refuses a handle whose address a value of another
    // type has taken since.
    if (!IsListed(handle.ptr, ListedKind::Compound) || static_cast<const ComplexObject*>(handle.ptr)->Code() != handle.type)
        return false;
    lastLive = LiveHandle{handle.ptr, handle.type};
    return true;
}
