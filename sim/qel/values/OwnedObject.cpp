#include "values/OwnedObject.h"

#include <unordered_set>

#include "program/QelApp.h"

namespace {

// The live owned objects (the language thread only).
std::unordered_set<const void*>& LiveObjects()
{
    static std::unordered_set<const void*> live;
    return live;
}

}  // namespace

OwnedObject::OwnedObject(QelApp* owner) : owner_(owner)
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
