/*
 * Tests that objects register with their program when made, leave its list when deleted, and are
 * deleted with the program or by a flush; also that removing an allocation reaches the next
 * program in a chain. The program deletes what is still listed, so a probe is deleted by hand only
 * to test that path.
 */
#include <gtest/gtest.h>

#include <memory>

#include "program/QelApp.h"
#include "values/MakeInfo.h"
#include "values/OwnedObject.h"

namespace {

class Probe : public OwnedObject {
public:
    Probe(QelApp* app, int* deleted) : OwnedObject(app), deleted_(deleted) {}
    ~Probe() override { ++*deleted_; }

private:
    int* deleted_;
};

}  // namespace

TEST(OwnedObject, RegistersWithItsProgramAndIsDeletedWithIt)
{
    int deleted = 0;
    auto app = std::make_unique<QelApp>();
    auto* a = new Probe(app.get(), &deleted);
    auto* b = new Probe(app.get(), &deleted);
    EXPECT_TRUE(a->OK());
    EXPECT_TRUE(OwnedObject::IsAlive(b));
    EXPECT_EQ(app->OwnedList().size(), 2u);
    delete a;
    EXPECT_EQ(app->OwnedList().size(), 1u);
    EXPECT_FALSE(OwnedObject::IsAlive(a));
    // a has already left the list, so only b is deleted here and the count ends at 2.
    app.reset();
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(OwnedObject::IsAlive(b));
}

TEST(OwnedObject, FlushSkipsEntriesOfObjectsThatAreGone)
{
    int deleted = 0;
    QelApp app;
    // An object without an owner, registered by hand: its destructor does
    // not unregister it, which must not stall the flush.
    app.Register(new Probe(nullptr, &deleted));
    int notAnObject = 0;
    // Not an object at all: the flush has to drop this entry without deleting it, so the count
    // below covers the two probes only.
    app.Register(reinterpret_cast<OwnedObject*>(&notAnObject));
    new Probe(&app, &deleted);
    app._FlushOwnedList();
    EXPECT_TRUE(app.OwnedList().empty());
    EXPECT_EQ(deleted, 2);
}

TEST(QelApp, RemoveItemSearchesDownTheChain)
{
    QelApp outer;
    QelApp inner;
    inner.SetNext(&outer);
    const QelPtr value = QelPtr(qtDouble, nullptr).Make(MakeInfo());
    outer.AddItem(value);
    // outer holds the value, so the search has to go on past inner. The second call finds nothing
    // left.
    EXPECT_TRUE(inner.RemoveItem(value, true));
    EXPECT_FALSE(inner.RemoveItem(value, true));
    EXPECT_FALSE(outer.Allocations().Holds(value));
}
