#pragma once

#include <string>

#include "values/QelPtr.h"

// The interface of compound values: arrays, STRUCT values, chart managers,
// name lists, stability trackers, curve fits and XML objects.
//
// Every compound value is listed while it exists (values/ListedValues.h), so
// that a handle kept after the value is gone is recognised.
class ComplexObject {
public:
    ComplexObject();
    ComplexObject(const ComplexObject&);
    ComplexObject& operator=(const ComplexObject&) = default;
    virtual ~ComplexObject();

    virtual QelType Code() const = 0;
    virtual QelPtr Clone() const = 0;
    virtual bool SetValue(const char* text) = 0;
    virtual bool SetValue(const std::string& text) = 0;
    virtual bool SetValue(const QelPtr& source) = 0;
    // The text form; braces asks for the surrounding "{ " and " }".
    virtual std::string SValue(bool braces) const = 0;
};
