/*
 * Fills a table of plain function pointers through which function values are made, copied,
 * destroyed and identified, each casting untyped storage to or from Fct.
 */
#include "compiler/FctValueKind.h"

#include "compiler/Fct.h"

namespace {

void* MakeFct(const MakeInfo&)
{
    return new Fct("<QelPtr::Make()>");
}

QelPtr CloneFct(const QelPtr& value)
{
    // The copy is a new heap object, which DestroyFct can later delete.
    return (new Fct(*static_cast<const Fct*>(value.ptr)))->Handle();
}

OwnerId FctIdentity(const void* storage)
{
    return static_cast<const Fct*>(storage)->Identity();
}

void DestroyFct(void* storage)
{
    delete static_cast<Fct*>(storage);
}

}  // namespace

ValueKind FctValueKind()
{
    ValueKind kind;
    kind.make = &MakeFct;
    kind.clone = &CloneFct;
    kind.destroy = &DestroyFct;
    kind.identity = &FctIdentity;
    return kind;
}
