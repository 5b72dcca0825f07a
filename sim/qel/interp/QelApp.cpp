#include "interp/QelApp.h"

#include <algorithm>

#include "values/OwnedObject.h"

QelApp::QelApp() = default;

QelApp::~QelApp()
{
    // Owned objects go before the values on the allocation list, which the
    // members' destruction releases after this body.
    _FlushOwnedList();
}

void QelApp::AddItem(const QelPtr& value)
{
    allocations_.Add(value);
}

bool QelApp::RemoveItem(const QelPtr& value, bool destroy)
{
    for (QelApp* program = this; program; program = program->next_)
        if (program->allocations_.Remove(value, destroy))
            return true;
    return false;
}

void QelApp::Register(OwnedObject* object)
{
    owned_.push_back(object);
}

void QelApp::Unregister(OwnedObject* object)
{
    const auto it = std::find(owned_.begin(), owned_.end(), object);
    if (it != owned_.end())
        owned_.erase(it);
}

void QelApp::_FlushOwnedList()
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
