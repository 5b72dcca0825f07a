// The local variables of a function: the table the compiler fills and the
// per-call sets the interpreter opens and closes.
#include "compiler/Fct.h"

#include <unordered_set>

#include "compiler/LocalStack.h"
#include "values/MovedStorage.h"
#include "values/TextUtils.h"
#include "values/UserStruct.h"

namespace {

// The functions with reference locals. Never destroyed: a function that
// outlives static destruction still unlists itself.
std::unordered_set<Fct*>& FctsWithReferences()
{
    static auto& fcts = *new std::unordered_set<Fct*>;
    return fcts;
}

}  // namespace

void Fct::ListReferences()
{
    FctsWithReferences().insert(this);
    SetHeldHandleMover(&Fct::MoveBoundReferences);
}

void Fct::UnlistReferences()
{
    FctsWithReferences().erase(this);
}

// Takes a block of bytes that moves from one place to another: a reference bound in an open call
// to an address inside the old block gets the same offset in the new one. A handle 16 bytes into
// from ends 16 bytes into to; one at from + bytes is outside and stays.
void Fct::MoveBoundReferences(const void* from, std::size_t bytes, void* to)
{
    const auto* begin = static_cast<const unsigned char*>(from);
    for (Fct* fct : FctsWithReferences()) {
        // Sets past openSets_ are storage kept from ended calls, so their old handles are left
        // alone.
        for (std::size_t s = 0; s < fct->openSets_; ++s) {
            LocalSet& set = fct->localSets_[s];
            if (!set.bound)
                continue;
            for (std::size_t k = 0; k < set.values.size() && k < fct->locals_.size(); ++k) {
                QelPtr& bound = set.values[k];
                const auto* at = static_cast<const unsigned char*>(bound.ptr);
                if (fct->locals_[k].isReference && at >= begin && at < begin + bytes)
                    bound.ptr = static_cast<unsigned char*>(to) + (at - begin);
            }
        }
    }
}

bool Fct::AddLocalSymbol(const QelPtr& templ, const std::string& name, const MakeInfo& request,
                         bool isReference, bool fromStack)
{
    if (!name.empty())
        for (const LocalObject& local : locals_)
            if (jstricmp(local.name.c_str(), name.c_str()) == 0)
                return false;
    // The highest index is then 32767, the largest the signed 16-bit operand holds.
    if (locals_.size() >= kMaxLocals)
        return false;
    // Bytes the binding code will take: 4 + 2 = 6 for a reference, 2 * 4 + 2 = 10 for a value from
    // the stack, 0 otherwise. Room is checked before the table changes, so a refused local leaves
    // no entry without its code.
    std::size_t binding = isReference ? sizeof(ExecCode) + sizeof(short)
                          : fromStack ? 2 * sizeof(ExecCode) + sizeof(short)
                                      : 0;
    if (!HasRoom(binding))
        return false;

    const short index = static_cast<short>(locals_.size());
    LocalObject local;
    local.name = name;
    local.index = index;
    local.makeInfo = request;
    local.templ = templ;
    local.isReference = isReference;
    locals_.push_back(std::move(local));
    // Only a plain set (PlainLocals()) is made from its starts.
    localStarts_.push_back(LocalStack::Pooled(templ.type) ? LocalStack::StartOf(templ) : LocalStack::Start{});
    localCount_ = static_cast<uint16_t>(locals_.size());
    if (isReference && !hasReferences_)
        ListReferences();
    hasReferences_ = hasReferences_ || isReference;
    // One reference, or one local of a type the stack does not pool, clears this, and locals added
    // later cannot turn it back.
    plainLocals_ = plainLocals_ && !isReference && LocalStack::Pooled(templ.type);

    if (isReference) {
        AddCode(ecRELREF);
        AddInt(index);
    } else if (fromStack) {
        AddCode(ecRELADDR);
        AddInt(index);
        AddCode(ecASSIGN);
    }
    return true;
}

void Fct::CreateLocals(LocalStack& stack)
{
    const std::size_t base = stack.Size();
    if (openSets_ == setsMade_) [[unlikely]]
        AddLocalSet();
    // A set is kept for the next call at its depth.
    LocalSet& set = localSets_[openSets_];
    set.bound = hasReferences_;
    if (set.bound && set.values.size() != locals_.size())
        set.values.resize(locals_.size());
    try {
        QelPtr* out = set.values.data();
        for (const LocalObject& local : locals_) {
            // A reference puts nothing on the local stack, so stack positions and local indexes
            // part here; a function with references therefore reads its values from the set. The
            // handle starts null but typed, since RefAssignAt compares types with it.
            if (local.isReference) {
                *out++ = QelPtr(local.templ.type, nullptr);
                continue;
            }
            const QelPtr value = stack.AddObject(local.templ, local.makeInfo);
            if (set.bound)
                *out++ = value;
        }
    } catch (...) {
        // A value that could not be made (memory): the call does not open
        // and the values made for it go.
        stack.Size(static_cast<long>(base));
        throw;
    }
    set.stack = stack.Values();
    set.base = static_cast<uint32_t>(base);
    set.count = localCount_;
    // Counted as open only now, so a throw above leaves no half-made set among the open ones.
    ++openSets_;
}

void Fct::AddLocalSet()
{
    // Growing the vector may move the sets, so callers take their LocalSet reference only after
    // this.
    localSets_.emplace_back();
    setsMade_ = localSets_.size();
}

void Fct::DestroyLocals(LocalStack& stack)
{
    if (openSets_ == 0)
        return;
    stack.Size(static_cast<long>(CloseSet()));
}

QelPtr Fct::GetNextLocal()
{
    // The operand is read before any check, so the read position moves past it even when the
    // result is an empty handle.
    short index = PopInt();
    const LocalSpan set = CurrentLocals();
    if (index < 0 || static_cast<std::size_t>(index) >= set.size())
        return QelPtr();
    return set[index];
}

QelPtr Fct::GetNextStructRef()
{
    // Separate statements fix the order of the reads: the local index comes first in the code, and
    // arguments of one call could be evaluated in either order.
    const QelPtr local = GetNextLocal();
    const short member = PopInt();
    return StructMember(local, member);
}

QelPtr Fct::StructMember(const QelPtr& local, short member)
{
    return MemberOfStruct(local, member);
}

QelPtr Fct::GetNextStructAddress()
{
    const QelPtr local = GetNextLocal();
    const short member = PopInt();
    return StructMemberAddress(local, member);
}

QelPtr Fct::StructMemberAddress(const QelPtr& local, short member)
{
    return StructMember(local, member);
}

bool Fct::RefAssign(const QelPtr& handle)
{
    return RefAssignAt(PopInt(), handle);
}

bool Fct::RefAssignAt(short index, const QelPtr& handle)
{
    if (openSets_ == 0 || !localSets_[openSets_ - 1].bound)
        return false;
    std::vector<QelPtr>& set = localSets_[openSets_ - 1].values;
    if (index < 0 || static_cast<std::size_t>(index) >= set.size() || static_cast<std::size_t>(index) >= locals_.size()
        || !locals_[static_cast<std::size_t>(index)].isReference)
        return false;
    if (set[index].type != handle.type)
        return false;
    // The first element handle bound in this function switches its derived forms over before the
    // handle is stored. Retired forms are told too, because calls still open may be running them.
    if (IsElementsOwner(handle.owner) && !referencesToElements_) {
        referencesToElements_ = true;
        if (derived_)
            derived_->BindsElements();
        for (const auto& retired : retired_)
            retired->BindsElements();
    }
    set[index] = handle;
    return true;
}
