#include "values/OwnedObject.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The live owned objects (the language thread only).
std::unordered_set<const void*>& LiveObjects()
{
    static std::unordered_set<const void*> live;
    return live;
}

}  // namespace

OwnedObject::OwnedObject(ObjectOwner* owner) : owner_(owner)
{
    if (owner_)
        owner_->Register(this);
    self_ = this;
    LiveObjects().insert(static_cast<const void*>(this));
}

OwnedObject::~OwnedObject()
{
    if (owner_)
        owner_->Unregister(this);
    LiveObjects().erase(static_cast<const void*>(this));
    self_ = nullptr;
}

bool OwnedObject::IsAlive(const void* address)
{
    return address && LiveObjects().count(address) != 0;
}

void ObjectOwner::Register(OwnedObject* object)
{
    owned_.push_back(object);
}

void ObjectOwner::Unregister(OwnedObject* object)
{
    const auto it = std::find(owned_.begin(), owned_.end(), object);
    if (it != owned_.end())
        owned_.erase(it);
}

void ObjectOwner::_FlushOwnedList()
{
    while (!owned_.empty()) {
        OwnedObject* first = owned_.front();
        if (OwnedObject::IsAlive(first))
            delete first;   // its destructor unregisters it
        else
            owned_.erase(owned_.begin());
        // An object whose destructor did not unregister it (made for another
        // program) must not stop the loop.
        if (!owned_.empty() && owned_.front() == first)
            owned_.erase(owned_.begin());
    }
}
