#include "compiler/FctValueKind.h"

#include "compiler/Fct.h"

namespace {

void* MakeFct(const MakeInfo&)
{
    return new Fct("<QelPtr::Make()>");
}

QelPtr CloneFct(const QelPtr& value)
{
    return QelPtr(qtFct, new Fct(*static_cast<const Fct*>(value.ptr)));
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
    return kind;
}
