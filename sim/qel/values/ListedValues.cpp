#include "values/ListedValues.h"

#include <algorithm>

#include "values/AddressTable.h"
#include "values/ComplexObject.h"
#include "values/MovedStorage.h"
#include "values/QelType.h"

namespace {

// The listed values by address: compound values by the address of their
// ComplexObject part, functions by their own.
constinit AddressTable listedValues;

// Forgets a compound value the cache holds at the address.
void Forget(const void* address)
{
    LiveCompound& cached = LiveCompoundAt(address);
    if (cached.address == address)
        cached = LiveCompound();
}

bool IsListed(const void* address, ListedKind kind)
{
    const unsigned char* tag = listedValues.Find(address);
    return tag && *tag == static_cast<unsigned char>(kind);
}

}  // namespace

void ListValue(const void* address, ListedKind kind)
{
    Forget(address);
    listedValues.Set(address, static_cast<unsigned char>(kind));
}

void UnlistValue(const void* address)
{
    Forget(address);
    listedValues.Erase(address);
}

bool IsLiveHandleNow(const QelPtr& handle)
{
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
    LiveCompoundAt(handle.ptr) = LiveCompound{handle.ptr, handle.type};
    return true;
}

ArrayPlace ArrayPlaces::first_[kFirstEntries];

uint32_t ArrayPlaces::List()
{
    if ((count_ + 1) * 2 > mask_ + 1)
        Grow();
    // Numbers whose entry a live array holds are passed over (after a wrap,
    // that also passes over the numbers of arrays still alive); with at
    // most half the entries taken, that is about one step a number.
    do {
        ++last_;
    } while (last_ == 0 || entries_[last_ & mask_].number != 0);
    entries_[last_ & mask_] = ArrayPlace{last_, 0, 0, nullptr};
    ++count_;
    return last_;
}

void ArrayPlaces::Place(uint32_t number, bool handed, const void* elements, std::size_t bytes, const void* scratch)
{
    ArrayPlace& place = entries_[number & mask_];
    if (!number || place.number != number)
        return;
    if (handed && (reinterpret_cast<uintptr_t>(elements) != place.begin || bytes < place.bytes))
        Mark(number);
    place.begin = reinterpret_cast<uintptr_t>(elements);
    place.bytes = bytes;
    place.scratch = scratch;
}

void ArrayPlaces::Unlist(uint32_t number, bool handed)
{
    ArrayPlace& place = entries_[number & mask_];
    if (!number || place.number != number)
        return;
    if (handed)
        Mark(number);
    place = ArrayPlace();
    --count_;
}

void ArrayPlaces::Mark(uint32_t number)
{
    if (bandWidth_ == 0) {
        bandFrom_ = number;
        bandWidth_ = 1;
        return;
    }
    const uint32_t last = std::max(bandFrom_ + (bandWidth_ - 1), number);
    bandFrom_ = std::min(bandFrom_, number);
    bandWidth_ = last - bandFrom_ + 1;
}

void ArrayPlaces::Grow()
{
    const uint32_t entries = (mask_ + 1) * 2;
    auto* grown = new ArrayPlace[entries];
    for (uint32_t i = 0; i <= mask_; ++i)
        if (entries_[i].number)
            grown[entries_[i].number & (entries - 1)] = entries_[i];
    if (entries_ != first_)
        delete[] entries_;
    entries_ = grown;
    mask_ = entries - 1;
}

uint32_t ListArray()
{
    return LiveArrayPlaces().List();
}

void PlaceArray(uint32_t number, bool handed, const void* elements, std::size_t bytes, const void* scratch)
{
    LiveArrayPlaces().Place(number, handed, elements, bytes, scratch);
}

void UnlistArray(uint32_t number, bool handed)
{
    LiveArrayPlaces().Unlist(number, handed);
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
    size = place->bytes / width;
}
