#include "compiler/LocalStack.h"

#include "values/MakeInfo.h"

LocalStack::~LocalStack()
{
    Size(0);
}

QelPtr LocalStack::AddObject(const QelPtr& templ, const MakeInfo& request)
{
    QelPtr value = templ.ptr ? templ.Clone() : templ.Make(request);
    values_.push_back(value);
    return value;
}

void LocalStack::Size(long n)
{
    if (n < 0)
        n = 0;
    std::size_t keep = static_cast<std::size_t>(n);
    if (keep >= values_.size())
        return;
    for (std::size_t i = keep; i < values_.size(); ++i)
        values_[i].Suicide();
    values_.resize(keep);
}
