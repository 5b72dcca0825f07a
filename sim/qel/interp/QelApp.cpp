#include "interp/QelApp.h"

#include <algorithm>

#include "interp/QelOS.h"
#include "io/XferManager.h"
#include "values/Module.h"
#include "values/OwnedObject.h"
#include "values/SymbolNode.h"

QelApp::QelApp() = default;

QelApp::~QelApp()
{
    // Nothing may call into the program, or touch a path it holds, once it
    // is gone: its ON-READY groups and the transfers over its paths go first.
    if (TheOS)
        TheOS->GetXferMgr().ProgramGoingAway(this);
    // Modules, and with them the values of their symbols, go first; then the
    // owned objects; the allocation list and the stack go with the members.
    DisposeModules(firstModule_);
    firstModule_ = nullptr;
    _FlushOwnedList();
}

SymbolNode* QelApp::SearchPrivate(const char* name, short* found) const
{
    short hit = 0;
    SymbolNode* node = SymbolNode::Find(privateRoot_, name, hit);
    if (found)
        *found = hit;
    return node;
}

SymbolNode* QelApp::FullPublicSearch(const char* name, short* found) const
{
    short hit = 0;
    SymbolNode* attach = SymbolNode::Find(publicRoot_, name, hit);
    for (const QelApp* program = next_; program && !hit; program = program->next_) {
        SymbolNode* node = SymbolNode::Find(program->publicRoot_, name, hit);
        if (hit)
            attach = node;
    }
    if (found)
        *found = hit;
    return attach;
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
