// The identities handles name their owners by: never given twice, so that
// a handle kept after its owner went is refused however many owners came
// and went since; the test seam moves the count to where a 32-bit number
// used to wrap, and to the end of the identities, in a moment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "values/Owners.h"
#include "values/QelTypedArrays.h"
#include "values/UserStruct.h"
#include "values/UserStructDef.h"

namespace {

// A STRUCT with one LONG member.
UserStructDef OneLong()
{
    UserStructDef definition("Rec");
    StructElement member;
    member.name = "x";
    member.type = qtLong;
    definition.elements.push_back(member);
    return definition;
}

// Makes and frees owners of every kind the values know (arrays, their
// elements, STRUCTs and their members) n times, each kept handle checked
// against every owner made after it.
void MakeAndFree(int n)
{
    const UserStructDef definition = OneLong();
    std::vector<QelPtr> stale;
    for (int i = 0; i < n; ++i) {
        auto array = std::make_unique<QelLongArray>(4);
        auto record = std::make_unique<UserStruct>(definition);
        const QelPtr kept[] = {array->This(), array->GetPtr(2), record->This(), record->Lookup(0)};
        for (const QelPtr& handle : stale)
            ASSERT_FALSE(IsLiveHandle(handle)) << "owner " << i;
        for (const QelPtr& handle : kept)
            ASSERT_TRUE(InPlace(handle.ptr, handle.owner)) << "owner " << i;
        stale.insert(stale.end(), std::begin(kept), std::end(kept));
    }
    for (const QelPtr& handle : stale)
        ASSERT_FALSE(IsLiveHandle(handle));
}

}  // namespace

TEST(Owners, IdentitiesGoOnPastThirtyTwoBits)
{
    // Where a 32-bit array number wrapped and was given again.
    Owners().SkipTo((OwnerId(1) << 32) - 20);
    MakeAndFree(40);
}

TEST(Owners, PastTheLastIdentityNoOwnerGetsOneAndNoneIsGivenTwice)
{
    // In a process of its own: the table of the tests that follow keeps
    // its count.
    EXPECT_EXIT(
        {
            Owners().SkipTo(kLastOwnerCount - 6);
            const UserStructDef definition = OneLong();
            auto before = std::make_unique<QelLongArray>(4);
            const QelPtr element = before->GetPtr(1);
            const QelPtr whole = before->This();
            before.reset();
            bool fine = !IsLiveHandle(element) && !IsLiveHandle(whole);
            // The last few identities, then none: what is made past the end
            // is refused through its handles, and no stale handle comes
            // back to life.
            std::vector<std::unique_ptr<QelLongArray>> after;
            for (int i = 0; i < 10; ++i) {
                after.push_back(std::make_unique<QelLongArray>(4));
                const QelPtr fresh = after.back()->GetPtr(1);
                fine = fine && !IsLiveHandle(element) && !IsLiveHandle(whole);
                if (i >= 6)
                    fine = fine && fresh.owner == kNoOwner && !InPlace(fresh.ptr, fresh.owner)
                           && fresh.LValue() == 0 && !QelPtr(fresh).SetValue(7L);
            }
            std::exit(fine ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Owners, ATableThatGrewFindsEveryLiveOwnerAndNoGoneOne)
{
    std::vector<std::unique_ptr<QelLongArray>> arrays;
    std::vector<QelPtr> live;
    std::vector<QelPtr> gone;
    // Past a few thousand live owners, so that the table doubles more than
    // once while owners come and go.
    for (int i = 0; i < 6000; ++i) {
        arrays.push_back(std::make_unique<QelLongArray>(2));
        if (i % 3 == 2) {
            gone.push_back(arrays[arrays.size() - 2]->GetPtr(0));
            arrays.erase(arrays.end() - 2);
        }
    }
    for (auto& array : arrays)
        live.push_back(array->GetPtr(1));
    for (const QelPtr& handle : live)
        ASSERT_TRUE(InPlace(handle.ptr, handle.owner));
    for (const QelPtr& handle : gone)
        ASSERT_FALSE(IsLiveHandle(handle));
}
