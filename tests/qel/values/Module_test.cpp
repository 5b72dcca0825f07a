/*
 * Tests symbol lists that double as name-ordered binary trees, the modules that hold a private, a
 * public and a static list of symbols, and the searches, disposal and text dump that run over
 * linked modules. A list is filled with MakeNew and then sorted; searches by name from a node
 * follow the left and right links, so these have to be in place first. Modules are joined through
 * their prev and next pointers, which the tests set with Link. Deletion is observed through a
 * global count of destructor runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "values/Module.h"

namespace {

// Global, so it carries over from test to test; the fixture sets it back to 0 before each of its
// tests.
int destroyedModules = 0;

// The destructor overrides a virtual one, so a delete through a Module pointer is counted as well.
class CountedModule : public Module {
public:
    using Module::Module;
    ~CountedModule() override { ++destroyedModules; }
};

// A chain of modules linked in order of the vector.
void Link(const std::vector<Module*>& chain)
{
    // Both pointers are written for each module, with null at the two ends, so links from an
    // earlier chain do not survive.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i]->prev = i ? chain[i - 1] : nullptr;
        chain[i]->next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    }
}

std::vector<std::string> Names(Module* first)
{
    std::vector<std::string> names;
    // Follows next only; a wrong prev link does not show in the result and has to be checked
    // separately.
    for (Module* m = first; m; m = m->next)
        names.push_back(m->name);
    return names;
}

}  // namespace

TEST(SymbolTree, DeclarationOrderFixesTheShape)
{
    sym_link list;
    // M is made first and becomes the root. C sorts below it and goes left, X above it and goes
    // right, and A goes left twice, ending under C.
    for (const char* name : {"M", "C", "X", "A"})
        list.MakeNew(name, QelPtr(), nullptr);
    list.Sort();
    SymbolNode* root = list.First();
    ASSERT_EQ(root->name, "M");
    ASSERT_NE(root->Left(), nullptr);
    EXPECT_EQ(root->Left()->name, "C");
    ASSERT_NE(root->Right(), nullptr);
    EXPECT_EQ(root->Right()->name, "X");
    ASSERT_NE(root->Left()->Left(), nullptr);
    EXPECT_EQ(root->Left()->Left()->name, "A");
    EXPECT_EQ(root->Left()->Right(), nullptr);

    // Find returns a node on a miss too, so only found tells the two apart. For B the walk goes
    // from M left to C and left to A, whose right link is free, and A comes back with found 0.
    short found = 0;
    EXPECT_EQ(SymbolNode::Find(root, "a", found)->name, "A");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(SymbolNode::Find(root, "B", found)->name, "A");  // attach point
    EXPECT_EQ(found, 0);
}

TEST(SymbolTree, NamesFoldCaseAndPrefixesSortFirst)
{
    sym_link list;
    SymbolNode* timer = list.MakeNew("Timer", QelPtr(), nullptr);
    list.Sort();
    short found = 0;
    EXPECT_EQ(timer->Find("TIMER", found), timer);
    EXPECT_EQ(found, 1);
    // A prefix is a different name, not a match; timer is the only node, so it comes back as the
    // attach point.
    EXPECT_EQ(timer->Find("Time", found), timer);
    EXPECT_EQ(found, 0);
    SymbolNode* time = list.MakeNew("Time", QelPtr(), nullptr);
    // Linked by hand, without a second Sort. Time orders before Timer and so becomes its left
    // child, where the next search reaches it.
    time->ConnectAsChild(timer);
    EXPECT_EQ(timer->left, time);
    EXPECT_EQ(timer->right, nullptr);
    EXPECT_EQ(timer->Find("time", found), time);
    EXPECT_EQ(found, 1);

    // A null root gives null and also resets found, which still holds 1 from the search above.
    EXPECT_EQ(TreeNode::Find(nullptr, "x", found), nullptr);
    EXPECT_EQ(found, 0);
    time->ConnectAsChild(nullptr);  // nothing happens
    // A node linked to itself would send a walk down the tree round in a circle.
    timer->ConnectAsChild(timer);
    EXPECT_EQ(timer->right, nullptr);
}

TEST(SymbolTree, SortEdgeCases)
{
    sym_link empty;
    empty.Sort();
    EXPECT_EQ(empty.First(), nullptr);
    // Positions outside the list give null: -1 here, and 1 in the list of one symbol below.
    EXPECT_EQ(empty.Get(-1), nullptr);

    sym_link one;
    one.MakeNew("only", QelPtr(), nullptr);
    one.Sort();
    EXPECT_EQ(one.First()->left, nullptr);
    EXPECT_EQ(one.First()->right, nullptr);
    EXPECT_EQ(one.Get(1), nullptr);

    // A repeated name never hangs a subtree off itself or drops one.
    sym_link twice;
    for (const char* name : {"M", "X", "m", "Z"})
        twice.MakeNew(name, QelPtr(), nullptr);
    twice.Sort();
    short found = 0;
    // With case folded, m repeats M. Z is still reached from the first M, and the repeated node at
    // position 2 has no children.
    EXPECT_EQ(twice.First()->Find("Z", found)->name, "Z");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(twice.Get(2)->left, nullptr);
    EXPECT_EQ(twice.Get(2)->right, nullptr);
}

TEST(SymbolTree, AddressLookupGivesTheFirstHolder)
{
    long a = 0, b = 0;
    sym_link list;
    // Two symbols hold the address of a, and the earlier one in the list wins. The search by
    // address works without a Sort.
    list.MakeNew("first", QelPtr(qtLong, &b), nullptr);
    list.MakeNew("second", QelPtr(qtLong, &a), nullptr);
    list.MakeNew("third", QelPtr(qtLong, &a), nullptr);
    EXPECT_STREQ(list.Find(&a), "second");
    long c = 0;
    EXPECT_EQ(list.Find(&c), nullptr);
}

TEST(XrefInfo, HoldsEachSymbolOnce)
{
    sym_link list;
    SymbolNode* a = list.MakeNew("a", QelPtr(), nullptr);
    SymbolNode* b = list.MakeNew("b", QelPtr(), nullptr);
    XrefInfo set;
    set.Add(a);
    set.Add(b);
    // Neither the repeated symbol nor the null is counted, which leaves two.
    set.Add(a);
    set.Add(nullptr);
    EXPECT_EQ(set.Count(), 2u);
    // Starts with three old entries to show that GetAll replaces the content; appending would give
    // 5.
    std::vector<SymbolNode*> all{b, b, b};
    set.GetAll(all);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_TRUE(set.Contains(a));
}

class ModuleChain : public ::testing::Test {
protected:
    void SetUp() override { destroyedModules = 0; }
};

TEST_F(ModuleChain, NumbersNamesAndStaticLookup)
{
    Module one("/User/one", 3, nullptr);
    Module two("/User/Two", 5, nullptr);
    Module three("/User/three", 3, nullptr);
    Link({&one, &two, &three});
    EXPECT_EQ(one.owner, &one);
    EXPECT_EQ(one.compiled, 0);
    EXPECT_EQ(FindModule(&one, short(3)), &one);
    // Modules one and three share the number 3. The search begins at the module passed in, so from
    // two it gives three and not one.
    EXPECT_EQ(FindModule(&two, short(3)), &three);
    EXPECT_EQ(FindModule(&one, short(4)), nullptr);
    EXPECT_EQ(FindModule(&one, "/USER/TWO"), &two);
    EXPECT_EQ(FindModule(&one, "/User/four"), nullptr);

    long x = 0, y = 0;
    // The two names are equal with case folded, and the lookup gives the one made first, which
    // points at x.
    one.staticSyms.MakeNew("x", QelPtr(qtLong, &x), &one);
    one.staticSyms.MakeNew("X", QelPtr(qtLong, &y), &one);
    QelPtr value;
    EXPECT_TRUE(one.findStatic("X", value));
    EXPECT_EQ(value.ptr, &x);
    // A miss leaves the caller's handle as it was, so only the return value tells that nothing was
    // found.
    QelPtr untouched(qtInt, &y);
    EXPECT_FALSE(two.findStatic("x", untouched));
    EXPECT_EQ(untouched, QelPtr(qtInt, &y));
}

TEST_F(ModuleChain, SearchesAcrossModules)
{
    Module m1("m1", 1, nullptr), m2("m2", 2, nullptr), m3("m3", 3, nullptr);
    Link({&m1, &m2, &m3});
    m1.publicSyms.MakeNew("early", QelPtr(), &m1);
    m2.publicSyms.MakeNew("mid", QelPtr(), &m2);
    m3.publicSyms.MakeNew("late", QelPtr(), &m3);
    m3.privateSyms.MakeNew("hidden", QelPtr(), &m3);
    // Sorted after the last symbol is made, so that the tree links cover each of them.
    for (Module* m : {&m1, &m2, &m3})
        m->SortPrivPub();

    SymbolNode* node = nullptr;
    Module* module = nullptr;
    EXPECT_EQ(PublicSearch(&m2, "EARLY", node, module), 1);  // backward pass
    EXPECT_EQ(module, &m1);
    EXPECT_EQ(node->name, "early");
    EXPECT_EQ(PublicSearch(&m2, "late", node, module), 1);   // forward pass
    EXPECT_EQ(module, &m3);
    EXPECT_EQ(PrivateSearch(&m1, "hidden", node, module), 1);
    EXPECT_EQ(PublicSearch(&m1, "hidden", node, module), 0);

    // Not found: the attach point in start's own list and start itself.
    EXPECT_EQ(PublicSearch(&m2, "zzz", node, module), 0);
    EXPECT_EQ(module, &m2);
    // The public list of m2 has one symbol, so the walk for zzz can end nowhere but at mid.
    EXPECT_EQ(node->name, "mid");

    // A module without static symbols gives nothing at all.
    EXPECT_EQ(StaticSearch(&m1, "early", node, module), 0);
    // Both outputs still held results of the search above, so this miss clears them instead of
    // leaving them alone.
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(module, nullptr);
}

TEST_F(ModuleChain, NameFromAddressLooksStaticThenPrivateThenPublic)
{
    Module m1("first", 1, nullptr), m2("second", 2, nullptr);
    Link({&m1, &m2});
    long shared = 0, other = 0;
    // The three symbols share one address and are made in the reverse of the search order, so
    // getting stat shows that the kind of list decides, not the order of creation.
    m2.publicSyms.MakeNew("pub", QelPtr(qtLong, &shared), &m2);
    m2.privateSyms.MakeNew("priv", QelPtr(qtLong, &shared), &m2);
    m2.staticSyms.MakeNew("stat", QelPtr(qtLong, &shared), &m2);
    std::string module = "before";
    EXPECT_STREQ(FindNameInModules(&m1, &shared, module), "stat");
    EXPECT_EQ(module, "second");
    EXPECT_EQ(FindNameInModules(&m1, &other, module), nullptr);
    module = "kept";
    EXPECT_EQ(FindNameInModules(&m1, nullptr, module), nullptr);
    EXPECT_EQ(module, "kept");
}

TEST_F(ModuleChain, DisposeCommonModulesTakesWhatTheOwnerBroughtIn)
{
    auto* head = new CountedModule("head", 1, nullptr);
    auto* main = new CountedModule("main", 2, nullptr);
    auto* inc1 = new CountedModule("inc1", 3, main);
    auto* inc2 = new CountedModule("inc2", 4, main);
    auto* tail = new CountedModule("tail", 5, nullptr);
    // The third constructor argument is the owner. tail, which has none, stands between the two
    // modules of main, so disposal must not stop at the first module owned by someone else.
    Link({head, main, inc1, tail, inc2});

    DisposeCommonModules(head, inc1);  // owns nothing
    EXPECT_EQ(destroyedModules, 0);

    // Takes main itself along with inc1 and inc2, three destructor runs, and closes the gaps so
    // that head and tail become neighbours.
    DisposeCommonModules(head, main);
    EXPECT_EQ(destroyedModules, 3);
    EXPECT_EQ(Names(head), (std::vector<std::string>{"head", "tail"}));
    EXPECT_EQ(tail->prev, head);
    EXPECT_EQ(tail->next, nullptr);

    Dispose1Module(nullptr);
    // The null call before this adds nothing, so the count goes from 3 to 4. Clearing head's next
    // matters: the later disposal from head would otherwise run into the deleted tail.
    DisposeModules(tail);
    EXPECT_EQ(destroyedModules, 4);
    EXPECT_EQ(head->next, nullptr);
    DisposeModules(head);
    EXPECT_EQ(destroyedModules, 5);
    DisposeModules(nullptr);
}

TEST_F(ModuleChain, TagTextDumpOfAModule)
{
    Module m("/User/my prog", 2, nullptr);
    int64_t count = 5;
    int64_t limit = -1;
    m.publicSyms.MakeNew("count", QelPtr(qtLong, &count), &m);
    m.staticSyms.MakeNew("limit", QelPtr(qtLong, &limit), &m);
    BufferPath out;
    // The tag is the last part of the module's path with the blank made an underscore, so
    // "/User/my prog" gives my_prog. A section without symbols is still written, as private is
    // here.
    m.OutputXML(&out);
    EXPECT_EQ(GetString(&out),
              "<my_prog>\n"
              "\t<id>2</id>\n"
              "\t<private>\n"
              "\t</private>\n"
              "\t<public>\n"
              "<count>5</count>\n"
              "\t</public>\n"
              "\t<static>\n"
              "<limit>-1</limit>\n"
              "\t</static>\n"
              "</my_prog>\n");

    Module plain("main", 1, nullptr);
    BufferPath other;
    plain.OutputXML(&other);
    // A name without a slash is used whole; 7 characters are the tag and its line end.
    EXPECT_EQ(GetString(&other).substr(0, 7), "<main>\n");
}

TEST_F(ModuleChain, ProgramWideTreeSpansTheChain)
{
    Module m1("m1", 1, nullptr), m2("m2", 2, nullptr), m3("m3", 3, nullptr);
    Link({&m1, &m2, &m3});
    m2.privateSyms.MakeNew("M", QelPtr(), &m2);
    m2.privateSyms.MakeNew("X", QelPtr(), &m2);
    m3.privateSyms.MakeNew("C", QelPtr(), &m3);
    m3.privateSyms.MakeNew("A", QelPtr(), &m3);
    m3.publicSyms.MakeNew("pub", QelPtr(), &m3);
    m2.SortPrivPub();  // per-module links, replaced below

    SymbolTree tree;
    // The private lists are taken in chain order, M and X from m2, then C and A from m3, and m1
    // adds nothing. M is therefore the root, with X on its right, C on its left and A under C.
    BuildChainTree(&m1, ModPrivSyms, tree);
    SymbolNode* root = tree.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "M");
    EXPECT_EQ(root->Left()->name, "C");
    EXPECT_EQ(root->Right()->name, "X");
    EXPECT_EQ(root->Left()->Left()->name, "A");
    short found = 0;
    // A node in the joined tree still names its own module, which tells where the hit came from.
    EXPECT_EQ(root->Find("a", found)->module, &m3);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(tree.Find("a", found)->module, &m3);
    // The tree object is used again. No module has static symbols, so the old root gives way to
    // null.
    BuildChainTree(&m1, ModStatSyms, tree);
    EXPECT_EQ(tree.Root(), nullptr);
    BuildChainTree(&m1, ModPubSyms, tree);
    EXPECT_EQ(tree.Root()->name, "pub");
}
