/*
 * Makes a graph a language value and keeps a set of the live ones by address, so that a handle can
 * be checked before it is followed. Construction enters the address and Forget takes it out. Free
 * deletes through the owning program's manager or directly; while InUse guards are held it only
 * marks the value, and the last guard calls Free again.
 */
#include "graphics/rtg/QelRTGManager.h"

#include <unordered_set>

#include "graphics/rtg/QelAppRtgManager.h"
#include "program/QelApp.h"

namespace {

// The live graph values, by the address of their ComplexObject part
// (language thread only).
std::unordered_set<const void*>& LiveGraphs()
{
    static std::unordered_set<const void*> live;
    return live;
}

}  // namespace

QelRTGManager::QelRTGManager()
{
    LiveGraphs().insert(static_cast<const ComplexObject*>(this));
}

QelRTGManager::~QelRTGManager()
{
    Forget();
}

void QelRTGManager::Forget()
{
    // Free may have removed the address before the destructor does; erasing an absent key does
    // nothing.
    LiveGraphs().erase(static_cast<const ComplexObject*>(this));
}

bool QelRTGManager::IsLive(const void* address)
{
    return address && LiveGraphs().count(address) != 0;
}

QelRTGManager* QelRTGManager::FromHandle(const QelPtr& handle)
{
    if (handle.type != qtRTGMgr || !IsLive(handle.ptr))
        return nullptr;
    // The handle holds the address of the ComplexObject part, so the void pointer is cast to that
    // base first and only then to the derived class.
    return static_cast<QelRTGManager*>(static_cast<ComplexObject*>(handle.ptr));
}

SoftKeys* QelRTGManager::BarOf(const QelPtr& handle)
{
    QelRTGManager* value = FromHandle(handle);
    return value ? &value->graph : nullptr;
}

void QelRTGManager::Make(OSServices* os, QelNameList* names, const std::string& path, const std::string& label,
                         char key, int port, int nkeys)
{
    graph.ReDo(os, names, path, label, key, port, nkeys);
}

QelPtr QelRTGManager::Clone() const
{
    return (new QelRTGManager)->HandleAs(qtRTGMgr);
}

bool QelRTGManager::SetValue(const char* text)
{
    return SetValue(std::string(text ? text : ""));
}

bool QelRTGManager::SetValue(const std::string& text)
{
    return graph.SetValue(text);
}

bool QelRTGManager::SetValue(const QelPtr& value)
{
    return SetValue(value.SValue(true));
}

std::string QelRTGManager::SValue(bool braces) const
{
    return graph.SValue(braces);
}

// ---- in use ------------------------------------------------------------------------------------

QelRTGManager::InUse::InUse(QelRTGManager& value) : value_(value)
{
    ++value_.busy_;
}

QelRTGManager::InUse::~InUse()
{
    // With two guards held when the graph is freed, the first to end takes the count from 2 to 1
    // and keeps it; the second reaches 0 and deletes it.
    if (--value_.busy_ == 0 && value_.doomed_)
        Free(&value_);
}

void QelRTGManager::Free(QelRTGManager* value)
{
    if (!value)
        return;
    if (value->busy_ > 0) {
        value->doomed_ = true;
        value->Forget();
        return;
    }
    // An owned graph lives in its program's keyword manager, and the program
    // is alive as long as the graph is.
    if (QelApp* owner = value->owner_)
        if (QelAppRtgManager* keeper = owner->FindManager<QelAppRtgManager>(); keeper && keeper->Release(value))
            return;
    // Reached when there is no owner or its manager does not keep the value. After a successful
    // Release the value is already deleted.
    delete value;
}

void* MakeRTGManager(const MakeInfo&)
{
    return static_cast<ComplexObject*>(new QelRTGManager);
}
