#pragma once

#include <cstdint>
#include <string>

#include "values/QelPtr.h"

class SymbolNode;

// A text the loader cut out of the source and left for the compiler: a
// function body, an initial value or a pointer's target name.
struct LoaderItem {
    SymbolNode* symbol = nullptr;   // the declared name's symbol
    std::string text;               // exactly as cut out, delimiters included
    int32_t position = 0;           // the source read position just after the name
    QelPtr value;                   // the declared value (not owned)
};
