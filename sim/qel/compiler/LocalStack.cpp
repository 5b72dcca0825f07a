#include "compiler/LocalStack.h"

#include <cstring>
#include <new>

#include "values/MakeInfo.h"

LocalStack::~LocalStack()
{
    Size(0);
}

void LocalStack::AddChunks(std::size_t last)
{
    while (chunks_.size() <= last)
        chunks_.push_back(std::make_unique<Block[]>(kChunkSize));
}

QelPtr LocalStack::AddMade(const QelPtr& templ, const MakeInfo& request)
{
    const QelPtr value = templ.ptr ? templ.Clone() : templ.Make(request);
    values_.push_back(value);
    madeEnd_ = values_.size();
    return value;
}
