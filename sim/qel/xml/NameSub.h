#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "values/QelPtr.h"

class Module;
class QelApp;

// A binding of an XML node to a language value by path, such as
// rec[2].temps[3]: the variable the path starts at (base) and one 1-based
// step per later element, each a STRUCT field number or an array subscript.
// Nothing points into a value's storage between uses: every use walks the
// path again from the variable, so a binding follows arrays that were
// resized or reallocated and pointer variables that were re-aimed.
class NameSub {
public:
    NameSub() = default;
    // Bound directly to a value, with no subscripts and no program.
    explicit NameSub(const QelPtr& value) : base(value) {}

    // Parses the path and binds it, looking its first name up in the
    // module's statics, then among privateApp's private symbols, then among
    // app's private and public symbols. False when the first name is not
    // found or a subscript follows a value that is no array (what was bound
    // before it stays).
    bool Process(QelApp* program, Module* module, QelApp* privateApp, const std::string& path);
    // What the path names now, walked from the variable.
    QelPtr FinalItem() const;
    // No steps and no variable; the program stays.
    void Reset();
    // Becomes first when first is bound, else second.
    void SetTo(const NameSub& first, const NameSub& second);
    void AddSub(int32_t n) { subs.push_back(n); }

    // One path element: the name before "[" and the subscript after it
    // (0 when there is none or it is negative).
    static void _NameAndSub(const std::string& item, std::string& name, int32_t& sub);

    QelApp* app = nullptr;
    std::vector<int32_t> subs;
    QelPtr base;
};

// Looks a name up as the tag language does: the module's statics, then
// privateApp's private symbols, then app's private and public symbols.
// Any of the three may be null.
bool LookupTagName(const std::string& name, Module* module, QelApp* privateApp, QelApp* app, QelPtr& value);
