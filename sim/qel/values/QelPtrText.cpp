// Setting a value from its text form: QelPtr::SetValue(const char*).

#include <string>

#include "io/BufferPath.h"
#include "values/ComplexObject.h"
#include "values/ListedValues.h"
#include "values/QelPtr.h"
#include "values/ValueKinds.h"

bool QelPtr::SetValue(const char* text)
{
    if (!text)
        return false;
    if (IsComplexObject(type))
        return ptr && IsLiveHandle(*this) && static_cast<ComplexObject*>(ptr)->SetValue(text);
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
        long value = 0;
        if (source.ScanLong(0, 0, skipAny, &value) == -1)
            return false;
        return SetValue(value);
    }
    default:
        return false;
    }
}
