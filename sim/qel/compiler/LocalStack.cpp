#include "compiler/LocalStack.h"

#include <cstring>
#include <new>

#include "values/MakeInfo.h"

LocalStack::~LocalStack()
{
    Size(0);
    for (void* block : spare_)
        ::operator delete(block);
}

QelPtr LocalStack::AddMade(const QelPtr& templ, const MakeInfo& request)
{
    const QelPtr value = templ.ptr ? templ.Clone() : templ.Make(request);
    values_.push_back(value);
    return value;
}
