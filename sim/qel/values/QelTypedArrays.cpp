/*
 * Appends text by converting it to a number first; null counts as empty, and atof gives 0 where no
 * number can be read.
 */
#include "values/QelTypedArrays.h"

#include <cstdlib>

#include "values/TextUtils.h"

int16_t QelIntArray::Append(const char* text)
{
    return AppendLong(StringToLong(text ? text : ""));
}

int16_t QelLongArray::Append(const char* text)
{
    return AppendLong(StringToLong(text ? text : ""));
}

int16_t QelFloatArray::Append(const char* text)
{
    return AppendDouble(std::atof(text ? text : ""));
}

int16_t QelDoubleArray::Append(const char* text)
{
    return AppendDouble(std::atof(text ? text : ""));
}
