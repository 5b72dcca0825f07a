#include "io/PathValueKind.h"

#include "io/PathAccess.h"

namespace {

// The program that destroys the value (CLOSE, FREE, or its end) has its
// transfers and ON-READY groups forget the path first.
void DestroyPath(void* storage)
{
    PathClose(static_cast<IOPath*>(storage));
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
