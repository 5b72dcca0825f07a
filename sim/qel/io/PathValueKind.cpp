#include "io/PathValueKind.h"

#include "os/QelOS.h"
#include "io/PathAccess.h"
#include "io/XferManager.h"

namespace {

// Transfers and ON-READY groups over the path are forgotten first, however
// the value goes (CLOSE, FREE, or its program ending).
void DestroyPath(void* storage)
{
    auto* path = static_cast<IOPath*>(storage);
    if (TheOS)
        TheOS->GetXferMgr().PathGoingAway(path);
    PathClose(path);
}

bool PathTruth(const QelPtr& value)
{
    return PathIsValid(static_cast<IOPath*>(value.ptr));
}

}  // namespace

ValueKind PathValueKind()
{
    ValueKind k;
    k.destroy = &DestroyPath;
    k.truth = &PathTruth;
    return k;
}
