// Values set from their text forms, read with the paths' number scanners:
// QelPtr::SetValue(const char*) and a char array's brace list; a char
// array's quoted text form, with the language's backslash escapes.

#include <string>

#include "io/BufferPath.h"
#include "io/PathFilter.h"
#include "values/ComplexObject.h"
#include "values/QelCharArray.h"
#include "values/QelPtr.h"
#include "values/TextUtils.h"
#include "values/ValueKinds.h"

namespace {

// The digits of the largest 64-bit value, and one more for its wrap.
constexpr short kLongTextDigits = 20;

}  // namespace

bool QelPtr::SetValue(const char* text)
{
    if (!text)
        return false;
    if (IsComplexObject(type)) {
        const QelPtr now = Current();
        return now.ptr && static_cast<ComplexObject*>(now.ptr)->SetValue(text);
    }
    const ValueKind& kind = ValueKindOf(type);
    if (kind.assignText)
        return ptr && kind.assignText(*this, text);

    // A number is read from the text the way ENTER reads one: bytes before it
    // are skipped and a "quoted field" is understood. Only the end of the
    // text refuses; text with no number at the scan position stores 0.
    BufferPath source{std::string(text)};
    switch (type) {
    case qtFloat:
    case qtDouble: {
        double value = 0;
        if (source.ScanDouble(0, skipAny, &value) == -1)
            return false;
        return SetValue(value);
    }
    case qtChar:
    case qtInt:
    case qtLong: {
        // A LONG's text may have every digit of a 64-bit value; CHAR and
        // INT read as many as ENTER does.
        const short digits = type == qtLong ? kLongTextDigits : 0;
        long value = 0;
        if (source.ScanLong(digits, 0, skipAny, &value) == -1)
            return false;
        return SetValue(value);
    }
    default:
        return false;
    }
}

bool QelCharArray::SetValue(const std::string& text)
{
    ready_ = 0;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string inner = text;
        TrimQuotes(inner, '"', '"');
        Append(CondenseEscapes(inner).c_str());
    } else {
        Append(text.c_str());
    }
    return true;
}

std::string QelCharArray::SValue(bool braces) const
{
    const std::string text = MakeString();
    if (!braces || (!text.empty() && text.front() == '{' && text.back() == '}'))
        return text;
    return '"' + ExpandEscapes(text) + '"';
}

bool QelCharArray::Initialize(const std::string& text)
{
    if (text.empty() || text.front() != '{' || text.back() != '}')
        return SetValue(text);
    std::string inner = text;
    TrimQuotes(inner, '{', '}');
    BufferPath path;
    path.output_string(inner.c_str());
    ready_ = 0;
    long value = 0;
    while (path.Scan(&value) == 0)
        AppendLong(value);
    return true;
}
