/*
 * Checks how a function keeps its local variables, from declaration to the end of a call.
 * Declaring a local records its template and may write code that binds it at the start of the
 * body. CreateLocals then opens a set of values for one call on a LocalStack, instructions reach
 * that set through index operands read at the marker, and DestroyLocals closes the innermost set,
 * so the two must be paired. Further tests cover looking up names at compile time, functions as
 * values, and how long a derived form of the code lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "compiler/CodeListing.h"
#include "compiler/Fct.h"
#include "compiler/LocalStack.h"
#include "values/MakeInfo.h"
#include "values/UserStructDef.h"

namespace {

// Reads through the pointer without a check, so the handle must hold a LONG, stored as 64 bits.
long LongOf(const QelPtr& p)
{
    return *static_cast<const int64_t*>(p.ptr);
}

// f has a local taken from the stack, a local with initial value 7 and a
// reference local, all LONG.
class FctLocalsTest : public ::testing::Test {
protected:
    // The three declarations take the indexes 0, 1 and 2 in this order, and the tests rely on
    // them. bodyStart is the position just behind the binding code they write.
    void SetUp() override
    {
        initial = QelPtr(qtLong, nullptr).Make(MakeInfo());
        *static_cast<int64_t*>(initial.ptr) = 7;
        ASSERT_TRUE(f.AddLocalSymbol(QelPtr(qtLong, nullptr), "a", MakeInfo(), false, true));
        ASSERT_TRUE(f.AddLocalSymbol(initial, "b", MakeInfo(), false, false));
        ASSERT_TRUE(f.AddLocalSymbol(QelPtr(qtLong, nullptr), "r", MakeInfo(), true, false));
        bodyStart = f.GetSize();
    }
    // The initial value stays the property of the test. It is freed while f still exists, so f
    // must not touch it when it is destroyed.
    void TearDown() override { initial.Suicide(); }

    Fct f{"f"};
    QelPtr initial;
    uint16_t bodyStart = 0;
    LocalStack stack;
};

}  // namespace

TEST_F(FctLocalsTest, DeclarationsWriteTheirBinding)
{
    EXPECT_EQ(f.GetLocals(), 3);
    EXPECT_EQ(ListCode(f), "RELADDR 0 | = | RELREF 2");  // "b" writes nothing

    // "A" clashes with "a" because case is ignored, and the refusal uses up no index. Unnamed
    // locals never clash: the two get 3 and 4.
    EXPECT_FALSE(f.AddLocalSymbol(QelPtr(qtInt, nullptr), "A", MakeInfo(), false, false));
    EXPECT_TRUE(f.AddLocalSymbol(QelPtr(qtInt, nullptr), "", MakeInfo(), false, false));
    EXPECT_TRUE(f.AddLocalSymbol(QelPtr(qtInt, nullptr), "", MakeInfo(), false, false));
    EXPECT_EQ(f.Locals().back().index, 4);
}

TEST_F(FctLocalsTest, EachCallHasItsOwnSetAndReturnsItsValues)
{
    // Lies beneath the calls, so the size checks would notice a close that removes too much.
    stack.AddObject(QelPtr(qtLong, nullptr), MakeInfo());  // a value of some other call
    const std::size_t before = stack.Size();

    std::set<void*> made;
    for (int depth = 0; depth < 4; ++depth) {  // f calling itself three deep
        f.CreateLocals(stack);
        const auto& set = f.CurrentLocals();
        ASSERT_EQ(set.size(), 3u);
        made.insert(set[0].ptr);
        made.insert(set[1].ptr);
        EXPECT_EQ(LongOf(set[1]), 7);           // a fresh copy of the initial value
        EXPECT_NE(set[1].ptr, initial.ptr);
        EXPECT_EQ(set[2], QelPtr(qtLong, nullptr));  // reference: unbound until RELREF
        *static_cast<int64_t*>(set[0].ptr) = depth;
    }
    EXPECT_EQ(f.ActiveCalls(), 4u);
    // Four open calls own two values each, all distinct. The reference local adds none, so the
    // stack also grows by 8 and not by 12.
    EXPECT_EQ(made.size(), 8u);
    EXPECT_EQ(stack.Size(), before + 8);

    // Instructions use the innermost call's set.
    f.Reset();
    f.SetMarker(4);  // the index operand of RELADDR 0
    EXPECT_EQ(LongOf(f.GetNextLocal()), 3);

    // Each call wrote its depth into its first local, so closing from the inside must show 3, 2, 1
    // and 0.
    for (int depth = 3; depth >= 0; --depth) {
        EXPECT_EQ(LongOf(f.CurrentLocals()[0]), depth);
        f.DestroyLocals(stack);
    }
    EXPECT_EQ(f.ActiveCalls(), 0u);
    EXPECT_EQ(stack.Size(), before);
    f.DestroyLocals(stack);  // unbalanced close: nothing happens
    EXPECT_EQ(stack.Size(), before);
}

TEST_F(FctLocalsTest, ReferenceBindingNeedsTheDeclaredType)
{
    f.CreateLocals(stack);
    int64_t target = 99;
    int16_t wrong = 1;
    const uint16_t refIndexAt = bodyStart - 2;  // the index operand of RELREF

    f.SetMarker(refIndexAt);
    // The INT is refused and the local stays unbound, yet the marker moves past the 2-byte
    // operand. Otherwise the next read would start in the middle of this instruction.
    EXPECT_FALSE(f.RefAssign(QelPtr(qtInt, &wrong)));
    EXPECT_EQ(f.GetMarker(), refIndexAt + 2);
    EXPECT_EQ(f.CurrentLocals()[2], QelPtr(qtLong, nullptr));

    f.SetMarker(refIndexAt);
    EXPECT_TRUE(f.RefAssign(QelPtr(qtLong, &target)));
    EXPECT_EQ(f.CurrentLocals()[2].ptr, &target);

    // A bound value is not the call's own: closing the call leaves it alone.
    f.DestroyLocals(stack);
    EXPECT_EQ(target, 99);
}

TEST_F(FctLocalsTest, OnlyAReferenceLocalIsBound)
{
    // A damaged stream's RELREF naming a local that is not a reference
    // leaves the call's own value in place.
    f.AddInt(0);
    // The two operands, 0 and 1, are read in turn by the two RefAssign calls below, as each call
    // moves the marker on. They name the local taken from the stack and the one with an initial
    // value.
    f.AddInt(1);
    f.CreateLocals(stack);
    const QelPtr own = f.CurrentLocals()[0];
    int64_t target = 5;
    f.SetMarker(bodyStart);
    EXPECT_FALSE(f.RefAssign(QelPtr(qtLong, &target)));
    EXPECT_FALSE(f.RefAssign(QelPtr(qtLong, &target)));
    EXPECT_EQ(f.CurrentLocals()[0], own);
    EXPECT_NE(f.CurrentLocals()[1].ptr, &target);
    f.DestroyLocals(stack);
}

TEST(FctPlainLocals, ValuesAreTheStacksAndFollowItsStorage)
{
    Fct g("g");
    ASSERT_TRUE(g.AddLocalSymbol(QelPtr(qtLong, nullptr), "a", MakeInfo(), false, true));
    ASSERT_TRUE(g.AddLocalSymbol(QelPtr(qtDouble, nullptr), "b", MakeInfo(), false, true));
    EXPECT_TRUE(g.PlainLocals());
    LocalStack stack;
    g.CreateLocals(stack);
    *static_cast<int64_t*>(g.CurrentLocals()[0].ptr) = 11;
    for (int depth = 0; depth < 300; ++depth)   // the stack's storage moves
        g.CreateLocals(stack);
    for (int depth = 0; depth < 300; ++depth)
        g.DestroyLocals(stack);
    // After 300 calls have been opened and closed on top, the first call's set must follow the
    // values to where the stack now keeps them. An address remembered from before the growth would
    // be stale here.
    ASSERT_EQ(g.CurrentLocals().size(), 2u);
    EXPECT_EQ(g.CurrentLocals()[0], stack[0]);
    EXPECT_EQ(LongOf(g.CurrentLocals()[0]), 11);
    g.DestroyLocals(stack);
    EXPECT_EQ(stack.Size(), 0u);

    Fct h("h");
    ASSERT_TRUE(h.AddLocalSymbol(QelPtr(qtLong, nullptr), "r", MakeInfo(), true, false));
    // A single reference local rules this out, since its value does not lie on the stack.
    EXPECT_FALSE(h.PlainLocals());
}

TEST_F(FctLocalsTest, IndexOutsideTheSetGivesNothing)
{
    Fct g("g");
    // The function has no locals, so 5 lies beyond the set and -1 before it. Both are refused, but
    // their operands are still read: two of 2 bytes each leave the marker at 4.
    g.AddInt(5);
    g.AddInt(-1);
    g.Reset();
    EXPECT_TRUE(g.GetNextLocal().IsEmpty());  // no call open
    g.CreateLocals(stack);
    g.Reset();
    EXPECT_TRUE(g.GetNextLocal().IsEmpty());
    EXPECT_FALSE(g.RefAssign(QelPtr(qtLong, nullptr)));
    EXPECT_EQ(g.GetMarker(), 4);
    g.DestroyLocals(stack);
}

TEST(FctValue, MakeCloneAndDestroyThroughTheHandle)
{
    QelPtr made = QelPtr(qtFct, nullptr).Make(MakeInfo());
    ASSERT_NE(made.ptr, nullptr);
    auto* fct = static_cast<Fct*>(made.ptr);
    EXPECT_EQ(fct->Name(), "<QelPtr::Make()>");
    EXPECT_TRUE(fct->IsEmpty());
    fct->AddCode(ecRETURN);

    // The clone is a function of its own with the same code, so both handles have to be freed. The
    // size of 4 is the one RETURN code.
    QelPtr copy = made.Clone();
    ASSERT_NE(copy.ptr, made.ptr);
    auto* copied = static_cast<Fct*>(copy.ptr);
    EXPECT_TRUE(copied->IsValid());
    EXPECT_EQ(copied->GetSize(), 4);
    copy.Suicide();
    made.Suicide();
}

TEST(FctStructMember, ReachesTheMemberOfTheCallsOwnValue)
{
    // The local's make info holds only a pointer to the definition, which must therefore stay
    // alive as long as the function uses it.
    UserStructDef def("pair");
    def.elements.push_back(StructElement(qtLong, MakeInfo(), "x", "1"));
    def.elements.push_back(StructElement(qtLong, MakeInfo(), "y", "2"));
    LocalStack stack;
    Fct f("f");
    ASSERT_TRUE(f.AddLocalSymbol(QelPtr(qtUserStruct, nullptr), "p", MakeInfo(0, &def), false, false));
    ASSERT_TRUE(f.AddLocalSymbol(QelPtr(qtLong, nullptr), "n", MakeInfo(), false, false));
    // The first operand is the local and the second the member, so 0 and 1 mean p.y, whose initial
    // value is 2. The second instruction names n, which has no members: the result is empty, but
    // both operands are read and the stream ends cleanly.
    f.AddCode(ecRELSTRUCTADDR);
    f.AddInt(0);
    f.AddInt(1);
    f.AddCode(ecRELSTRUCTADDR);
    f.AddInt(1);  // not a STRUCT
    f.AddInt(0);

    f.CreateLocals(stack);
    f.Reset();
    ASSERT_EQ(f.PopCode(), ecRELSTRUCTADDR);
    QelPtr y = f.GetNextStructRef();
    ASSERT_EQ(y.type, qtLong);
    EXPECT_EQ(y.LValue(), 2);
    ASSERT_EQ(f.PopCode(), ecRELSTRUCTADDR);
    EXPECT_TRUE(f.GetNextStructRef().IsEmpty());
    EXPECT_FALSE(f.IsNotDone());
    f.DestroyLocals(stack);
    EXPECT_EQ(stack.Size(), 0u);
}

TEST(FctLocalLookup, CompilesEachKindOfLocal)
{
    UserStructDef def("pair");
    def.elements.push_back(StructElement(qtLong, MakeInfo(), "x", ""));
    def.elements.push_back(StructElement(qtLong, MakeInfo(), "y", ""));
    Fct f("f");
    const QelPtr structTemplate(qtUserStruct, nullptr);
    const QelPtr arrayTemplate(qtLongArray, nullptr);
    ASSERT_TRUE(f.AddLocalSymbol(QelPtr(qtLong, nullptr), "n", MakeInfo(), false, false));
    ASSERT_TRUE(f.AddLocalSymbol(structTemplate, "p", MakeInfo(0, &def), false, false));
    ASSERT_TRUE(f.AddLocalSymbol(arrayTemplate, "a", MakeInfo(4), false, false));
    ASSERT_TRUE(f.IsEmpty());

    // A value read goes through a slot that starts as the local's template.
    struct Case {
        const char* word;
        bool address;
        const char* listing;
        short slotOf;   // -1: no slot
    };
    // Names match without regard to case, and for a local that is not a struct the part after the
    // dot is ignored, so "n.q" is just n. "p.y" becomes 1.1: local 1, member 1. Of the value
    // reads, the plain number needs no slot, while the struct, its member and the array do.
    const Case cases[] = {
        {"N", false, "RELFETCH 0", -1},
        {"n.q", true, "RELADDR 0", -1},
        {"p.y", false, "RELSTRUCT 1.1", 1},
        {"P.X", true, "RELSTRUCTADDR 1.0", -1},
        {"p", false, "RELPTR 1", 1},
        {"p", true, "RELADDR 1", -1},
        {"a.q", false, "RELPTR 2", 2},
        {"a", true, "RELADDR 2", -1},
    };
    for (const Case& c : cases) {
        // Works on a copy of f, so each word starts with an empty body and the listing shows its
        // code alone.
        Fct g(f);
        std::string error = "stale";
        ASSERT_TRUE(g.LookupLocalSym(c.address, c.word, error)) << c.word;
        EXPECT_EQ(error, "") << c.word;
        EXPECT_EQ(ListCode(g), c.listing) << c.word;
        if (c.slotOf >= 0) {
            // The slot is the last thing written, so it starts one handle before the end of the
            // code.
            g.SetMarker(static_cast<uint16_t>(g.GetSize() - sizeof(QelPtr)));
            EXPECT_EQ(g.PopQelPtr(), g.Locals()[c.slotOf].templ) << c.word;
        }
    }

    std::string error;
    // True means only that the word begins with a local's name; the unknown member is told by the
    // error text, so a caller must look at both. False with an empty error means the word is no
    // local at all. Neither case writes code.
    EXPECT_TRUE(f.LookupLocalSym(false, "p.z", error));
    EXPECT_EQ(error, ".z not part of pair");
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_FALSE(f.LookupLocalSym(false, "nothing", error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(f.IsEmpty());
}

namespace {

// The smallest derived form that can be made; the test below is about its lifetime, not its
// answers.
struct NoSlots : Fct::Derived {
    bool IsSlot(uint16_t, uint16_t) const override { return false; }
};

}  // namespace

// A running call reads the derived form it started with: a change to the
// code during the call drops the form from the function but keeps it alive
// until the function's last open call ends; without open calls it goes at
// once.
TEST_F(FctLocalsTest, ADerivedFormDroppedDuringACallLivesUntilTheCallsEnd)
{
    auto form = std::make_shared<const NoSlots>();
    std::weak_ptr<const NoSlots> watch = form;
    // The pointer is moved in, so the test keeps no share of its own and the weak pointer expires
    // as soon as the function lets go.
    f.SetDerived(std::move(form));
    f.CreateLocals(stack);
    f.CreateLocals(stack);
    f.AddCode(ecNOOP);
    EXPECT_EQ(f.GetDerived(), nullptr);
    EXPECT_FALSE(watch.expired());
    // One of the two calls is still open after this, so the form must survive it.
    f.DestroyLocals(stack);
    EXPECT_FALSE(watch.expired());
    f.DestroyLocals(stack);
    EXPECT_TRUE(watch.expired());

    form = std::make_shared<const NoSlots>();
    watch = form;
    f.SetDerived(std::move(form));
    f.AddCode(ecNOOP);
    EXPECT_TRUE(watch.expired());
}
