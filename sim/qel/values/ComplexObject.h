#pragma once

#include <string>

#include "values/QelPtr.h"

// The interface of compound values: arrays, STRUCT values, chart managers,
// name lists, stability trackers, curve fits and XML objects.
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
};
