#include "compiler/LocalStack.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "values/MakeInfo.h"

namespace {

// Storage the size of the whole stack, left untouched: the system gives a
// page its memory only when a program first reaches it.
void* Reserve(std::size_t bytes)
{
    void* storage = std::aligned_alloc(16, bytes);
    if (!storage)
        throw std::bad_alloc();
    return storage;
}

}  // namespace

static_assert(std::is_trivially_copyable_v<QelPtr> && std::is_trivially_destructible_v<QelPtr>,
              "the stack keeps handles in raw storage");

LocalStack::LocalStack()
{
    std::unique_ptr<void, void (*)(void*)> values(Reserve(kCapacity * sizeof(QelPtr)), std::free);
    blocks_ = static_cast<Block*>(Reserve(kCapacity * kBlockSize));
    values_ = static_cast<QelPtr*>(values.release());
}

LocalStack::~LocalStack()
{
    Size(0);
    std::free(values_);
    std::free(blocks_);
}

QelPtr LocalStack::AddMade(const QelPtr& templ, const MakeInfo& request)
{
    const QelPtr value = templ.ptr ? templ.Clone() : templ.Make(request);
    values_[size_++] = value;
    madeEnd_ = size_;
    return value;
}
