// The program object: the chain of programs, symbol search over the
// program-wide trees, the allocation-list search and the listing.
#include <gtest/gtest.h>

#include <memory>

#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "io/ContiguousTextPath.h"
#include "values/MakeInfo.h"
#include "values/Module.h"
#include "values/SymbolNode.h"

namespace {

// A program whose modules are built by hand: each module gets private and
// public symbols whose values are distinct handles.
class ProgramWithModules {
public:
    explicit ProgramWithModules(QelApp& program) : app(program) {}

    // Appends at the end of the chain and links both ways. The order of calls matters, since a
    // search over the program prefers the earlier module.
    Module* AddModule(const std::string& name)
    {
        auto* m = new Module(name, app.NextModuleNumber(), nullptr);
        if (!app.FirstModule()) {
            app.SetFirstModule(m);
        } else {
            Module* last = app.FirstModule();
            while (last->next)
                last = last->next;
            last->next = m;
            m->prev = last;
        }
        return m;
    }
    // The handle points at the caller's variable, so a test can tell by address which symbol was
    // found, and the variable must outlive the searches. The symbol goes into the module's own
    // tree only; program-wide searches see it after SortPrivPubByApp.
    void Public(Module* m, const std::string& name, long* value)
    {
        m->publicSyms.MakeNew(name, QelPtr(qtLong, value), m);
    }
    void Private(Module* m, const std::string& name, long* value)
    {
        m->privateSyms.MakeNew(name, QelPtr(qtLong, value), m);
    }

    QelApp& app;
};

// Names match in any case. "Count" and "count" collide, and the first module's &v1 wins; "alpha"
// is public in the first module and private in the second, and the private &v5 wins although its
// module comes later.
TEST(QelApp, SymbolSearchPrefersPrivateAndTheEarlierModule)
{
    QelApp app(nullptr);
    ProgramWithModules p(app);
    long v1 = 1, v2 = 2, v3 = 3, v4 = 4, v5 = 5;
    Module* first = p.AddModule("first");
    Module* second = p.AddModule("second");
    p.Public(first, "Count", &v1);
    p.Public(first, "alpha", &v2);
    p.Public(second, "count", &v3);   // the same name in a later module
    p.Public(second, "zeta", &v4);
    p.Private(second, "ALPHA", &v5);
    app.SortPrivPubByApp();

    QelPtr value;
    ASSERT_TRUE(app.SearchPrivPub("COUNT", value));
    EXPECT_EQ(value.ptr, &v1);
    ASSERT_TRUE(app.SearchPrivPub("zeta", value));
    EXPECT_EQ(value.ptr, &v4);
    ASSERT_TRUE(app.SearchPrivPub("alpha", value));
    EXPECT_EQ(value.ptr, &v5);   // private first

    // Starting from 7 shows that a miss really writes 0. The returned node is not null even on a
    // miss, so a caller has to test found and not the pointer.
    short found = 7;
    EXPECT_NE(app.SearchPublic("missing", found), nullptr);   // where the search ended
    EXPECT_EQ(found, 0);
    // Cleared because it still holds &v5 from the last hit; the comparison below then shows that a
    // failed search leaves its output untouched.
    value = QelPtr();
    EXPECT_FALSE(app.SearchPrivate("zeta", value));
    EXPECT_EQ(value, QelPtr());
}

// Only the grandparent has modules, two steps up from the child, so a hit on "SHARED" proves that
// the search follows the whole chain. On a miss the result comes from the child's own tree, which
// is why it is null here although the grandparent's public tree has a node.
TEST(QelApp, FullPublicSearchWalksUpToTheGrandparentButNeverIntoItsPrivates)
{
    QelApp grandparent, parent, child;
    parent.SetNext(&grandparent);
    child.SetNext(&parent);
    long shared = 1, secret = 2;
    ProgramWithModules g(grandparent);
    Module* m = g.AddModule("g");
    g.Public(m, "shared", &shared);
    g.Private(m, "secret", &secret);
    grandparent.SortPrivPubByApp();

    short found = 0;
    SymbolNode* node = child.FullPublicSearch("SHARED", found);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(node->value.ptr, &shared);
    QelPtr value;
    EXPECT_FALSE(child.SearchPrivPub("secret", value));
    EXPECT_EQ(child.FullPublicSearch("secret", found), nullptr);   // the child's own tree is empty
    EXPECT_EQ(found, 0);
}

// A null name counts as not found, and a program without modules lists as nothing at all, not even
// an empty app element.
TEST(QelApp, TreesOfAProgramWithoutModulesAreEmpty)
{
    QelApp app(nullptr);
    app.SortPrivPubByApp();
    EXPECT_EQ(app.PublicRoot(), nullptr);
    EXPECT_EQ(app.PrivateRoot(), nullptr);
    QelPtr value;
    EXPECT_FALSE(app.SearchPrivPub("x", value));
    EXPECT_FALSE(app.SearchPrivPub(nullptr, value));

    BufferPath out(0);
    app.OutputXML(&out);
    EXPECT_EQ(out.MakeString(), "");
}

// The trees are not sorted first: the listing does not depend on SortPrivPubByApp. An rfind from
// position 0 that gives 0 means the text starts with the tag.
TEST(QelApp, ListingEnclosesEveryModule)
{
    QelApp app(nullptr);
    ProgramWithModules p(app);
    long v = 5;
    p.Public(p.AddModule("one"), "x", &v);
    p.AddModule("two");
    BufferPath out(0);
    app.OutputXML(&out);
    const std::string text = out.MakeString();
    EXPECT_EQ(text.rfind("<app>", 0), 0u) << text;
    EXPECT_LT(text.find("<one>"), text.find("<two>"));
    EXPECT_NE(text.find("</app>"), std::string::npos);
}

// The item is on the parent's list but is removed through the child. The second call fails because
// the first took it off the list. A handle to a local variable was never listed, so it must be
// refused and the variable left alone.
TEST(QelApp, RemoveItemSearchesUpTheChain)
{
    QelApp parent, child;
    child.SetNext(&parent);
    const QelPtr made = QelPtr(qtLong, nullptr).Make(MakeInfo{});
    parent.AddItem(made);
    EXPECT_TRUE(child.RemoveItem(made, true));
    EXPECT_FALSE(child.RemoveItem(made, true));
    long local = 3;
    EXPECT_FALSE(child.RemoveItem(QelPtr(qtLong, &local), true));
    EXPECT_EQ(local, 3);
}

// A new program links itself to the one active when it is constructed, but gets its level only
// from NowRunning. The inner scopes make the programs stop and go away in reverse order, and each
// stop brings back the previous program and level.
TEST(QelOS, TheRunningChainGivesEachProgramTheNextLevel)
{
    QelOS os;
    {
        QelApp first(&os);
        os.NowRunning(&first);
        EXPECT_EQ(os.ActiveSys(), &first);
        EXPECT_EQ(first.SysLevel(), 1);
        // Sharing is read when the next program is made, so it must be on before second is
        // constructed: second then sees the 4. Once it is off again, third starts with an empty
        // stack although first is still active.
        first.SetShareStack(true);
        first.OperandStack().Push(4L);
        {
            QelApp second(&os);   // made while the first runs
            EXPECT_EQ(second.Next(), &first);
            EXPECT_EQ(second.OperandStack().Count(), 1u);
            os.NowRunning(&second);
            EXPECT_EQ(second.SysLevel(), 2);
            EXPECT_EQ(os.GetThisSys(1), &first);
            os.NowStopping(&second);
        }
        EXPECT_EQ(os.ActiveSys(), &first);
        EXPECT_EQ(os.GetSysLevel(), 1);
        first.SetShareStack(false);
        QelApp third(&os);
        EXPECT_EQ(third.OperandStack().Count(), 0u);
        os.NowStopping(&first);
    }
    EXPECT_EQ(os.ActiveSys(), nullptr);
    EXPECT_EQ(os.GetSysLevel(), 0);
}

}  // namespace
