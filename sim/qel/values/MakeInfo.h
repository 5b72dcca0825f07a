#pragma once

#include <cstdint>

#include "values/Owners.h"

class QelApp;
class UserStructDef;

// A request to create a value of a type (QelPtr::Make): the element count of
// an array, the definition of a STRUCT value or STRUCT array, and the program
// that will own the value (name lists need it), and the owner whose
// identity the handle of plain storage (a number, a pointer) carries; a
// value that is an owner of its own carries its own identity.
struct MakeInfo {
    uint32_t count = 0;
    UserStructDef* definition = nullptr;
    QelApp* program = nullptr;
    OwnerId owner = kTransient;

    MakeInfo() = default;
    explicit MakeInfo(QelApp* owner) : program(owner) {}
    explicit MakeInfo(uint32_t elements) : count(elements) {}
    MakeInfo(uint32_t elements, UserStructDef* def) : count(elements), definition(def) {}
};
