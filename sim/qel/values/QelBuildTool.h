#pragma once

#include <map>
#include <string>

#include "values/QelType.h"

// The declaration keywords of the source language and the type each
// declares (CHAR, INT, ..., STRUCT, XLB). STRUCT values and STRUCT arrays
// are declared with the name of a STRUCT definition instead, which the
// compiler looks up as a symbol. Base of the compiler's declaration handling.
class QelBuildTool {
public:
    QelBuildTool();
    virtual ~QelBuildTool() = default;

    // The type of a declaration keyword, case ignored; 0 when the word is no
    // declaration keyword.
    QelType GetType(const char* word) const;

protected:
    // Adds one keyword; a keyword already present keeps its first type.
    void _Add(const char* keyword, QelType type);

private:
    std::map<std::string, QelType> types_;
};
