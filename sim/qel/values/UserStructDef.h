#pragma once

#include <string>
#include <vector>

#include "values/MakeInfo.h"
#include "values/QelType.h"

// One member of a STRUCT definition: its type, the request that makes its
// value (the element count of an array, the nested definition of a STRUCT
// value or STRUCT array), its name and the text its value starts with.
struct StructElement {
    QelType type = qtEmpty;
    MakeInfo request;
    std::string name;
    std::string initial;

    StructElement() = default;
    StructElement(QelType type, const MakeInfo& request, std::string name, std::string initial)
        : type(type), request(request), name(std::move(name)), initial(std::move(initial)) {}
};

// A STRUCT definition (the value of type 31): a named list of members in
// declaration order. The loader appends members to `elements` directly.
class UserStructDef {
public:
    UserStructDef() = default;
    explicit UserStructDef(std::string name) : name(std::move(name)) {}

    // True when both have the same member types in the same order; names,
    // requests and initial texts are not compared.
    bool Compare(const UserStructDef& other) const;

    std::string name;
    std::vector<StructElement> elements;
};
