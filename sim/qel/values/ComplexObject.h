#pragma once

#include <string>

#include "values/QelPtr.h"

// The interface of compound values: arrays, STRUCT values, chart managers,
// name lists, stability trackers, curve fits and XML objects.
//
// Handles to a compound value can outlive it: a pointer or a stack item still
// holding an array after FREE, a list after NLFREE, or a local array after its
// call returned. Every compound value is therefore listed while it exists,
// and IsLive answers from that list without reading the value's memory
// (language thread only).
class ComplexObject {
public:
    ComplexObject();
    ComplexObject(const ComplexObject&);
    ComplexObject& operator=(const ComplexObject&) = default;
    virtual ~ComplexObject();

    // False when the handle has a compound type (IsComplexObject) and its
    // address is not that of a live value of that type; true for every
    // other handle. Curve fits check their own handles.
    static bool IsLive(const QelPtr& handle);

    virtual QelType Code() const = 0;
    virtual QelPtr Clone() const = 0;
    virtual bool SetValue(const char* text) = 0;
    virtual bool SetValue(const std::string& text) = 0;
    virtual bool SetValue(const QelPtr& source) = 0;
    // The text form; braces asks for the surrounding "{ " and " }".
    virtual std::string SValue(bool braces) const = 0;
};
