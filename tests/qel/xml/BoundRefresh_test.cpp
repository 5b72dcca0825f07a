// The refresh from the bindings before every look-up reads only the nodes
// that bind something, yet gives what a walk over every node gives: the
// same values and the same bound calls in the same order, on random
// documents through random changes of their shape and bindings.
#include <random>
#include <string>
#include <vector>

#include "XmlFixture.h"
#include "xmlwords/ProgramBoundCalls.h"

namespace {

const char* const kRefreshProgram =
    ":CHAR trail[32000] \"\"\n"
    // The variables of the first document, then their twins, which the
    // second binds (its changes must not reach the first).
    ":LONG v0 1\n:LONG v1 22\n:CHAR t0[20] \"x\"\n:INT a0[8] { 1 2 3 }\n:INT a1[8] { 4 }\n"
    ":LONG w0 1\n:LONG w1 22\n:CHAR u0[20] \"x\"\n:INT b0[8] { 1 2 3 }\n:INT b1[8] { 4 }\n"
    ":FCT on { \"o%d \" trail SPRINT }\n"
    ":FCT rd { \"+\" SWAP SPRINT \"r%d \" trail SPRINT }\n"
    ":FCT main { }\n";

// The walk the refresh used to make: every live node, each read alone.
void ResetEveryOK(XMLNode& node)
{
    node.ok = false;
    for (const auto& child : node.Children())
        if (child->live)
            ResetEveryOK(*child);
}

void PrepEvery(XMLNode& node)
{
    node.PrepOwn();
    for (size_t slot = 0; slot < node.Children().Slots(); ++slot) {
        XMLNode* child = node.Children().AtSlot(slot);
        if (child && child->live)
            PrepEvery(*child);
    }
}

size_t CountNodes(const XMLNode& node)
{
    size_t count = 1;
    for (const auto& child : node.Children())
        count += CountNodes(*child);
    return count;
}

// Every node, live or not, with what a refresh can change.
void DumpNodes(const XMLNode& node, std::string& out)
{
    out += node.TagName() + (node.live ? "" : "~") + "#" + std::to_string(node.id) + "=" + node.value;
    if (node.IsContainer())
        out += node.ok ? "!" : "?";
    out += "{";
    for (const auto& child : node.Children())
        DumpNodes(*child, out);
    out += "}";
}

class BoundRefresh : public XmlFixture {
protected:
    void SetUp() override
    {
        XmlFixture::SetUp();
        Run(kRefreshProgram);
        for (XMLInfo* doc : {&fresh, &walked})
            doc->SetCalls(BoundCallsOf(app.get()));
    }

    // A variable of the document's own: its name in the first document.
    QelPtr Variable(const std::string& name, int doc)
    {
        static const std::string twins[][2] = {{"v0", "w0"}, {"v1", "w1"}, {"t0", "u0"}, {"a0", "b0"}, {"a1", "b1"}};
        for (const auto& twin : twins)
            if (twin[0] == name)
                return Symbol(twin[doc].c_str());
        return QelPtr();
    }

    // Attributes of one of the kinds a node can have: nothing bound, a
    // variable, a read or onread function, both functions, an array
    // container; for each document, bound to its own variables.
    std::vector<NodeAttr> Attributes(int kind)
    {
        const int32_t id = ++lastId;
        const bool first = rng() % 2 != 0;
        std::vector<NodeAttr> both(2);
        for (int doc = 0; doc < 2; ++doc) {
            NodeAttr& attributes = both[static_cast<size_t>(doc)];
            attributes.id = id;
            switch (kind) {
            case 1: attributes.EditExtra().addr = NameSub(Variable(first ? "v0" : "t0", doc)); break;
            case 2: attributes.EditExtra().readFct = Symbol("rd"); break;
            case 3: attributes.EditExtra().onReadFct = Symbol("on"); break;
            case 4:
                attributes.EditExtra().onReadFct = Symbol("on");
                attributes.EditExtra().readFct = Symbol("rd");
                attributes.EditExtra().addr = NameSub(Variable("v1", doc));
                break;
            case 5:
                attributes.isArray = true;
                attributes.EditExtra().nodeArray = NameSub(Variable(first ? "a0" : "a1", doc));
                break;
            default: break;
            }
        }
        return both;
    }
    // Mostly nothing bound, as in a real document.
    int Kind() { return rng() % 2 == 0 ? 1 + static_cast<int>(rng() % 5) : 0; }

    // The positions that lead from the root to a random node of the first
    // document; the same positions name the same node in the second.
    std::vector<size_t> SomeNode(bool rootToo)
    {
        std::vector<size_t> path;
        const XMLNode* node = &fresh.TheRoot();
        while (!node->Children().empty() && (rng() % 3 != 0 || (path.empty() && !rootToo))) {
            const size_t i = rng() % node->Children().size();
            path.push_back(i);
            node = node->Children()[i].get();
        }
        return path;
    }
    static XMLNode* At(XMLInfo& doc, const std::vector<size_t>& path)
    {
        XMLNode* node = &doc.TheRoot();
        for (const size_t i : path)
            node = node->Children()[i].get();
        return node;
    }

    // One random change, made to both documents alike.
    void Change()
    {
        const std::vector<size_t> path = SomeNode(true);
        const int kind = Kind();
        const std::string name = "n" + std::to_string(rng() % 6);
        // Mostly nodes added, so that the documents grow.
        const int what = static_cast<int>(rng() % 18);
        const std::vector<NodeAttr> attributes = Attributes(kind);
        const std::vector<size_t> other = SomeNode(true);
        const long number = static_cast<long>(rng() % 7);
        // Copies of whole subtrees would soon make the documents huge.
        const bool large = CountNodes(fresh.TheRoot()) > 1500;
        for (int d = 0; d < 2; ++d) {
            XMLInfo* doc = d == 0 ? &fresh : &walked;
            XMLNode* node = At(*doc, path);
            XMLNode* parent = node->Parent();
            switch (what) {
            case 0:
            case 1:
            case 2:
            case 12:
            case 13:
            case 14:
            case 15:
            case 16:
                if (!large)
                    node->Add(name, attributes[static_cast<size_t>(d)]);
                break;
            case 3:
                if (parent)
                    parent->Remove(node);
                break;
            case 4: node->SetAttributes(attributes[static_cast<size_t>(d)]); break;
            case 5:
                if (parent)
                    node->Clear();
                break;
            case 6:
                if (!large && parent && node->Depth() + At(*doc, other)->Height() < 40)
                    *node = *At(*doc, other);
                break;
            case 7:
                if (parent && !parent->IsContainer())
                    node->live = !node->live;
                break;
            case 8: node->SetValue(std::to_string(number), false); break;
            case 9: IsArray(Variable(number % 2 ? "a0" : "a1", d))->SetReady(static_cast<uint32_t>(number)); break;
            case 10: Variable("v1", d).SetValue(number * 11); break;
            case 11:
                if (number == 0)
                    doc->TheRoot().CaptureValue();
                else
                    node->RevertValue();
                break;
            default:
                // The whole document copied into itself.
                if (!large && fresh.TheRoot().Height() < 40)
                    node->Add("copy", NodeAttr())->operator=(doc->TheRoot());
                break;
            }
        }
    }

    std::string TakeLog()
    {
        const std::string text = Text("trail");
        CharArrayAdapter(static_cast<QelCharArray*>(IsArray(Symbol("trail")))).Set("");
        return text;
    }

    // Refreshes both, the first as every look-up does, the second by the
    // walk over every node; what the bound functions logged and every node
    // must agree.
    void ExpectSameRefresh(int round)
    {
        ASSERT_EQ(fresh.FindNode(""), &fresh.TheRoot());
        const std::string freshLog = TakeLog();
        logged += freshLog.size();
        {
            const XMLNode::Hold hold;
            ResetEveryOK(walked.TheRoot());
            PrepEvery(walked.TheRoot());
        }
        const std::string walkedLog = TakeLog();
        ASSERT_EQ(freshLog, walkedLog) << "round " << round;
        std::string freshNodes;
        std::string walkedNodes;
        DumpNodes(fresh.TheRoot(), freshNodes);
        DumpNodes(walked.TheRoot(), walkedNodes);
        ASSERT_EQ(freshNodes, walkedNodes) << "round " << round;
    }

    std::mt19937 rng{1};
    int32_t lastId = 0;
    size_t logged = 0;
    XMLInfo fresh;
    XMLInfo walked;
};

}  // namespace

TEST_F(BoundRefresh, ReadsWhatAWalkOverEveryNodeReads)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        rng.seed(seed);
        for (XMLInfo* doc : {&fresh, &walked})
            doc->Clear();
        for (int i = 0; i < 30; ++i)
            Change();
        for (int round = 0; round < 80; ++round) {
            Change();
            if (rng() % 2 == 0) {
                ASSERT_NO_FATAL_FAILURE(ExpectSameRefresh(round)) << "seed " << seed;
            }
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSameRefresh(-1)) << "seed " << seed;
    }
    // The functions ran all along.
    EXPECT_GT(logged, 0u);
    EXPECT_TRUE(reports.empty());
}
