/*
 * Treats two STRUCT definitions as equal in layout when their member counts and types agree; the
 * count check keeps the shared index in range.
 */
#include "values/UserStructDef.h"

bool UserStructDef::Compare(const UserStructDef& other) const
{
    if (elements.size() != other.elements.size())
        return false;
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].type != other.elements[i].type)
            return false;
    return true;
}
