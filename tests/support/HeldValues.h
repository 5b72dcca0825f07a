#pragma once

// Values made as the loader makes them and destroyed at the end of a test.
#include <string>
#include <vector>

#include "values/MakeInfo.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/QelPtr.h"

class Held {
public:
    explicit Held(QelType type, uint32_t count = 0) : h(QelPtr(type, nullptr).Make(MakeInfo(count))) {}
    ~Held() { h.Suicide(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    QelArray* array() const { return IsArray(h); }

    QelPtr h;
};

// A Double array holding the values, with room for size elements.
inline void Fill(Held& held, const std::vector<double>& values)
{
    for (double v : values)
        held.array()->AppendDouble(v);
}

inline void SetText(Held& chars, const std::string& text)
{
    CharArrayAdapter(static_cast<QelCharArray*>(chars.array())).Set(text);
}

inline std::string TextOf(const Held& chars)
{
    return CharArrayAdapter(static_cast<QelCharArray*>(chars.array())).Get();
}
