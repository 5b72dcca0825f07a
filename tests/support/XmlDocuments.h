#pragma once

// Tag text of documents whose size grows with a count, for the XML tests
// and benchmarks.
#include <string>

// One element r holding count elements of different names, each holding
// its number: <r><n0>0</n0><n1>1</n1>...</r>.
inline std::string SiblingsDocument(long count)
{
    std::string text = "<r>";
    for (long i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        text += "<n" + n + ">" + n + "</n" + n + ">";
    }
    return text + "</r>";
}
