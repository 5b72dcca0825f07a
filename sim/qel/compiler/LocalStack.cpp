#include "compiler/LocalStack.h"

#include <algorithm>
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

QelPtr LocalStack::Escaping(const QelPtr& local)
{
    if (local.owner != identity_.Id() || !local.ptr)
        return local;
    const auto position = static_cast<std::size_t>(static_cast<const Block*>(local.ptr) - blocks_);
    QelPtr escaping = local;
    // The value's own identity, while its call is open: the last given for
    // its position (an outer call's values lie below, and a returned
    // call's are gone from the list).
    for (auto it = escaped_.rbegin(); it != escaped_.rend(); ++it)
        if (it->position == position) {
            escaping.owner = it->id;
            return escaping;
        }
    escaping.owner = Owners().ListPlace(local.ptr, kBlockSize);
    escaped_.push_back(Escaped{position, escaping.owner});
    escapedEnd_ = std::max(escapedEnd_, position + 1);
    return escaping;
}

void LocalStack::RetireEscaped(std::size_t n)
{
    while (!escaped_.empty() && escaped_.back().position >= n) {
        Owners().Retire(escaped_.back().id);
        escaped_.pop_back();
    }
    escapedEnd_ = 0;
    for (const Escaped& escaped : escaped_)
        escapedEnd_ = std::max(escapedEnd_, escaped.position + 1);
}

QelPtr LocalStack::AddMade(const QelPtr& templ, const MakeInfo& request)
{
    const QelPtr value = templ.ptr ? templ.Clone() : templ.Make(request);
    values_[size_++] = value;
    madeEnd_ = size_;
    return value;
}
