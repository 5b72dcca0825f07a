#pragma once

#include <cstdint>
#include <string>

#include "values/MakeInfo.h"
#include "values/QelPtr.h"

// One local variable of a compiled function.
struct LocalObject {
    std::string name;           // compared without regard to case
    int32_t index = 0;          // position in the function's local table
    MakeInfo makeInfo;          // how each call makes the local's value
    QelPtr templ;               // the local's type; an object only for a local with an initial value
    bool isReference = false;   // bound per call to a value handed over by the caller (RELREF)
};
