#include "values/ListedValues.h"

#include "values/AddressTable.h"
#include "values/ComplexObject.h"
#include "values/MovedStorage.h"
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

constinit uint32_t lastArrayNumber = 0;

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
    if (handle.elementOf)
        return LiveArrayPlaces().Find(handle.elementOf) != nullptr;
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

uint32_t ListArray()
{
    // After a wrap, the numbers of arrays still alive are passed over.
    do {
        ++lastArrayNumber;
    } while (lastArrayNumber == 0 || LiveArrayPlaces().Find(lastArrayNumber));
    LiveArrayPlaces().Set(lastArrayNumber, ArrayPlace());
    return lastArrayNumber;
}

void PlaceArray(uint32_t number, const void* elements, std::size_t bytes, const void* scratch)
{
    const auto begin = reinterpret_cast<uintptr_t>(elements);
    LiveArrayPlaces().Set(number, ArrayPlace{begin, begin + bytes, scratch});
}

void UnlistArray(uint32_t number)
{
    LiveArrayPlaces().Erase(number);
}

ElementPlace PlaceOfElement(QelPtr& handle)
{
    const ArrayPlace* place = LiveArrayPlaces().Find(handle.elementOf);
    if (!place)
        return ElementPlace::Gone;
    if (place->Holds(handle.ptr) || handle.ptr == place->scratch)
        return ElementPlace::Inside;
    // A storage the array grew out of stands for the same index now; the
    // array's own storage past its size is where it shrank from.
    ElementNow(handle);
    return place->Holds(handle.ptr) ? ElementPlace::Inside : ElementPlace::Outside;
}

void PositionOfElement(const QelPtr& handle, std::size_t& position, std::size_t& size)
{
    position = size = 0;
    const ArrayPlace* place = LiveArrayPlaces().Find(handle.elementOf);
    const std::size_t width = handle.type == qtPtr ? sizeof(QelPtr) : ScalarByteSize(handle.type);
    if (!place || !width)
        return;
    position = (reinterpret_cast<uintptr_t>(handle.ptr) - place->begin) / width + 1;
    size = (place->end - place->begin) / width;
}
