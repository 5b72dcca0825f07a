#include "compiler/LocalStack.h"

#include <cstring>
#include <new>

#include "values/MakeInfo.h"

namespace {

constexpr std::size_t kBlockSize = sizeof(QelPtr);

}  // namespace

LocalStack::~LocalStack()
{
    Size(0);
    for (void* block : spare_)
        ::operator delete(block);
}

void* LocalStack::TakeBlock()
{
    if (spare_.empty())
        return ::operator new(kBlockSize);
    void* block = spare_.back();
    spare_.pop_back();
    return block;
}

QelPtr LocalStack::AddObject(const QelPtr& templ, const MakeInfo& request)
{
    QelPtr value;
    if (Pooled(templ.type)) {
        // As a copy of the template's value, or a new zero value.
        void* block = TakeBlock();
        std::memset(block, 0, kBlockSize);
        if (templ.ptr)
            std::memcpy(block, templ.ptr, templ.type == qtPtr ? sizeof(QelPtr) : ScalarByteSize(templ.type));
        value = QelPtr(templ.type, block);
    } else {
        value = templ.ptr ? templ.Clone() : templ.Make(request);
    }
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
    for (std::size_t i = keep; i < values_.size(); ++i) {
        if (Pooled(values_[i].type))
            spare_.push_back(values_[i].ptr);
        else
            values_[i].Suicide();
    }
    values_.resize(keep);
}
