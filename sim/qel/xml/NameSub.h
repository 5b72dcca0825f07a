#pragma once

#include <cstdint>
#include <vector>

#include "values/QelPtr.h"

class QelApp;

// A binding of an XML node to a language value: a base value and a list of
// 1-based subscripts, each selecting a STRUCT member or an array element.
// The XML subsystem resolves bindings and binds them by path.
class NameSub {
public:
    NameSub() = default;
    // Bound directly to a value, with no subscripts.
    explicit NameSub(const QelPtr& value) : base(value), final(value) {}

    void AddSub(int32_t n) { subs.push_back(n); }
    // This binding becomes first when first is bound, else second.
    void SetTo(const NameSub& first, const NameSub& second) { *this = first.base.IsEmpty() ? second : first; }
    void Reset()
    {
        subs.clear();
        base = QelPtr();
        final = QelPtr();
    }

    QelApp* app = nullptr;
    std::vector<int32_t> subs;
    QelPtr base;
    QelPtr final;
};
