/*
 * Holds lists of program variables and turns them into the text that the remote-control clients
 * receive. Add ties each variable to a hold on the program that named it, and Values reads the
 * variables afresh through those holds whenever the manager's Signal asks for the text. The
 * destructor uses the same path to announce the end of the list.
 */
#include "exchange/RmtVarRegistry.h"

#include "exchange/RemoteManager.h"
#include "io/IOPath.h"
#include "osapi/OSServices.h"
#include "program/QelApp.h"
#include "values/QelCharArray.h"
#include "values/TextUtils.h"

// ---- one entry ------------------------------------------------------------------------

RmtQelPtr::RmtQelPtr(const QelPtr& value, int32_t id, const std::string& name, const std::string& format,
                     const VariableHold& hold)
    : value(value), id(id), name(name), format(format), hold_(hold)
{
}

std::string RmtQelPtr::Value() const
{
    // Must come before the switch, which reads through the pointer; the hold tells whether the
    // variable still exists.
    if (!value.ptr || !hold_.Alive(value))
        return "???";
    switch (value.type) {
    case qtChar:
    case qtInt:
    case qtLong:
        return FormatValue(format.c_str(), static_cast<long>(static_cast<int32_t>(value.LValue())));
    case qtFloat:
    case qtDouble:
        return FormatValue(format.c_str(), static_cast<float>(value.DValue()));
    case qtCharArray:
        return static_cast<const QelCharArray*>(value.ptr)->MakeString();
    case qtIOPath:
        return static_cast<IOPath*>(value.ptr)->MakeString();
    default:
        return "???";
    }
}

// ---- the registry ------------------------------------------------------------------------

RmtVarRegistry::RmtVarRegistry(QelApp* app, const std::string& name) : OwnedObject(app), app_(app), name_(name) {}

RmtVarRegistry::~RmtVarRegistry()
{
    // Signalled while the name is still there to send. Level 0 gives the heading alone, so the
    // entries play no part.
    if (OSServices* os = app_ ? app_->OS() : nullptr)
        os->GetRemoteMgr().Signal(this, 0);
    _Clear();
}

RmtVarRegistry* RmtVarRegistry::FromHandle(const QelPtr& handle)
{
    // Both tests come before the cast, since a handle may outlive its registry.
    if (handle.type != qtRmtVarList || !OwnedObject::IsAlive(handle.ptr))
        return nullptr;
    return dynamic_cast<RmtVarRegistry*>(static_cast<OwnedObject*>(handle.ptr));
}

void RmtVarRegistry::Add(const QelPtr& value, int32_t id, const std::string& name, const std::string& format)
{
    if (entries_.count(id))
        return;
    // The variable was named by the program running now, or one that
    // started it.
    OSServices* os = app_ ? app_->OS() : nullptr;
    // Falls back to the owning program when none is running.
    QelApp* running = os && os->ActiveSys() ? os->ActiveSys() : app_;
    const VariableHold hold = running ? VariableHold::Find(*running, value) : VariableHold();
    _Add(std::make_unique<RmtQelPtr>(value, id, name, format, hold));
}

void RmtVarRegistry::_Add(std::unique_ptr<RmtQelPtr> entry)
{
    if (entry)
        entries_.emplace(entry->id, std::move(entry));
}

void RmtVarRegistry::_Clear()
{
    entries_.clear();
}

void RmtVarRegistry::Values(std::string& out, int level) const
{
    // Replaces what out held. For list "R" with entry 7 named "x" of value 3, level 1 gives
    // "R\t1\n7\tx\n" and level 2 gives "R\t2\n7\tx\t3\n".
    out = name_ + "\t" + std::to_string(level) + "\n";
    if (level <= 0)
        return;
    for (const auto& [id, entry] : entries_) {
        out += std::to_string(id) + "\t" + entry->name;
        if (level == 2)
            out += "\t" + entry->Value();
        out += "\n";
    }
}
