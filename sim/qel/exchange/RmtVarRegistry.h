#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "values/OwnedObject.h"
#include "values/QelPtr.h"
#include "values/VariableHold.h"

class QelApp;

// One published variable: the variable, its id, the name the PC shows and
// the printf-style format of a number.
class RmtQelPtr {
public:
    RmtQelPtr(const QelPtr& value, int32_t id, const std::string& name, const std::string& format,
              const VariableHold& hold = {});

    // The variable's value as text: numbers through the format (integers as
    // 32 bits, reals in single precision), char arrays and paths as their
    // text, "???" for other kinds and for a variable that is gone.
    std::string Value() const;

    QelPtr value;
    int32_t id;
    std::string name;
    std::string format;

private:
    VariableHold hold_;
};

// A named list of program variables published to the PC (language type 26,
// "RmtVarList"), owned by a program. Signalling it sends its entries, with
// or without their values, to the remote-control clients that want
// variables.
class RmtVarRegistry : public OwnedObject {
public:
    RmtVarRegistry(QelApp* app, const std::string& name);
    // Tells the PC the registry goes away (level 0), then drops the entries.
    ~RmtVarRegistry() override;

    // Keeps an existing entry of the same id: the new one is dropped.
    void Add(const QelPtr& value, int32_t id, const std::string& name, const std::string& format);
    void _Add(std::unique_ptr<RmtQelPtr> entry);
    void Clear() { _Clear(); }
    void _Clear();
    // "name\tlevel\n", then above level 0 a line per entry in id order:
    // "id\tname", with "\tvalue" at level 2.
    void Values(std::string& out, int level) const;

    const std::string& Name() const { return name_; }
    std::size_t Count() const { return entries_.size(); }

    // The registry a type-26 handle refers to while it is alive; null
    // otherwise.
    static RmtVarRegistry* FromHandle(const QelPtr& handle);

private:
    std::map<int32_t, std::unique_ptr<RmtQelPtr>> entries_;
    QelApp* app_;
    std::string name_;
};
