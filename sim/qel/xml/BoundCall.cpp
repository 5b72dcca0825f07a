/*
 * Hides the pointer-dialog marker inside an ordinary function handle and filters it out again
 * before a binding is used as a function.
 */
#include "xml/BoundCall.h"

#include <cstdint>

namespace {

void* const kMarkerAddress = reinterpret_cast<void*>(~std::uintptr_t(0));

}  // namespace

QelPtr PtrDialogMarker()
{
    return QelPtr(qtFct, kMarkerAddress);
}

bool IsPtrDialogMarker(const QelPtr& binding)
{
    return binding.type == qtFct && binding.ptr == kMarkerAddress;
}

Fct* GetFct(const QelPtr& binding)
{
    if (binding.IsEmpty() || IsPtrDialogMarker(binding))
        return nullptr;
    // The marker is tested again after resolving, because a pointer variable can lead to a handle
    // that holds it.
    const QelPtr target = binding.Resolved();
    if (target.type != qtFct || !target.ptr || IsPtrDialogMarker(target))
        return nullptr;
    return static_cast<Fct*>(target.ptr);
}

void RunBoundFunction(BoundCalls* calls, Fct* fct, const int32_t* id, std::string* text)
{
    if (calls && fct)
        calls->Run(fct, id, text);
}
