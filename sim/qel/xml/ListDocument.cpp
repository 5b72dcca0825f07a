/*
 * Keeps one process-wide set of live document addresses, which Of consults before it follows a
 * handle's pointer.
 */
#include "xml/ListDocument.h"

#include <unordered_set>

#include "values/ComplexObject.h"

namespace {

std::unordered_set<const void*>& LiveDocuments()
{
    static std::unordered_set<const void*> live;
    return live;
}

}  // namespace

void ListDocument::Register(const void* address)
{
    LiveDocuments().insert(address);
}

void ListDocument::Unregister(const void* address)
{
    LiveDocuments().erase(address);
}

ListDocument* ListDocument::Of(const QelPtr& handle)
{
    if (handle.type != qtXMLInfo || !handle.ptr || !LiveDocuments().count(handle.ptr))
        return nullptr;
    // The untyped pointer is first read as ComplexObject, since dynamic_cast needs a class type to
    // cross to the ListDocument base.
    return dynamic_cast<ListDocument*>(static_cast<ComplexObject*>(handle.ptr));
}

