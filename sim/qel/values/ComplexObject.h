#pragma once

#include <string>

#include "values/Owners.h"
#include "values/QelPtr.h"

// The interface of compound values: arrays, STRUCT values, chart managers,
// name lists, stability trackers, curve fits and XML objects.
//
// Every compound value is an owner (values/Owners.h) while it exists: its
// handles carry its identity, so that one kept after the value is gone is
// refused, whatever lies at its address since.
class ComplexObject {
public:
    ComplexObject() = default;
    ComplexObject(const ComplexObject&) = default;
    ComplexObject& operator=(const ComplexObject&) = default;
    virtual ~ComplexObject() = default;

    virtual QelType Code() const = 0;
    virtual QelPtr Clone() const = 0;
    virtual bool SetValue(const char* text) = 0;
    virtual bool SetValue(const std::string& text) = 0;
    virtual bool SetValue(const QelPtr& source) = 0;
    // The text form; braces asks for the surrounding "{ " and " }".
    virtual std::string SValue(bool braces) const = 0;

    // The identity its handles carry.
    OwnerId Identity() const { return identity_.Id(); }
    // A handle of the type code to this value.
    QelPtr HandleAs(QelType code) { return QelPtr(code, this, identity_.Id()); }

private:
    OwnerIdentity identity_;
};
