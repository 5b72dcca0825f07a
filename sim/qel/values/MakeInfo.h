#pragma once

#include <cstdint>

class QelApp;
class UserStructDef;

// A request to create a value of a type (QelPtr::Make): the element count of
// an array, the definition of a STRUCT value or STRUCT array, and the program
// that will own the value (name lists need it).
struct MakeInfo {
    uint32_t count = 0;
    UserStructDef* definition = nullptr;
    QelApp* program = nullptr;

    MakeInfo() = default;
    explicit MakeInfo(QelApp* owner) : program(owner) {}
    explicit MakeInfo(uint32_t elements) : count(elements) {}
    MakeInfo(uint32_t elements, UserStructDef* def) : count(elements), definition(def) {}
};
