/*
 * Gives the value system the functions that own a builder's lifetime: what make or clone
 * allocates, destroy deletes.
 */
#include "xml/spreadsheet/XLBuilderValueKind.h"

#include "xml/spreadsheet/XLBuilder.h"

ValueKind XLBuilderValueKind()
{
    ValueKind kind;
    kind.make = [](const MakeInfo&) -> void* { return new XLBuilder; };
    kind.clone = [](const QelPtr&) { return QelPtr(qtXLBuilder, new XLBuilder); };
    kind.destroy = [](void* storage) { delete static_cast<XLBuilder*>(storage); };
    return kind;
}
