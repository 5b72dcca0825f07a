// The program's list box: the LB keywords in programs built from source, and
// the lines of a document (a stand-in for the XML documents) that the box
// rebuilds on the node actions.
#include "RunFixture.h"

#include <algorithm>
#include <memory>

#include "xml/ListDocument.h"
#include "console/QelListBox.h"
#include "device/KeyboardFunctions.h"
#include "device/screen/TextInfo.h"
#include "values/ComplexObject.h"

namespace {

class ListBoxKeywords : public RunFixture {
protected:
    std::vector<std::string> RunProgram(const std::string& source)
    {
        reports.clear();
        return RunForErrors(source);
    }
    // The list box the program left on top of its stack.
    QelListBox* BoxOnTop() { return QelListBox::FromHandle(app->OperandStack().PopAndResolve()); }
    std::string row(int r) const { return thread.textInfo()->snapshot().rowText(r); }
};

// The box is kept in the PTR variable lb.
std::string WithBox(const std::string& body)
{
    return ":INT d 0 :PTR lb d :INT r3[3] { 1 2 3 } :NAMELIST n "
           ":FCT main { 0 5 1 LBNEW &lb PTRSET " +
           body + " }";
}

}  // namespace

TEST_F(ListBoxKeywords, WrongOrStaleBoxesAndArgumentsEndTheProgram)
{
    struct Case {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"5 LBCOUNT", "ERROR: LISTBOX required"},
        {"lb LBFREE lb LBCOUNT", "ERROR: Corrupt QelListBox"},
        {"5 lb LBAPPEND", "ERROR: IOPATH or CHAR array required"},
        {"n 0 lb LBWINDOW", "ERROR: Numeric Array required"},
        {"r3 0 lb LBWINDOW", "ERROR: Array contains insufficient data"},
    };
    for (const Case& c : cases) {
        const auto errors = RunProgram(WithBox(c.body));
        ASSERT_EQ(1u, errors.size()) << c.body;
        EXPECT_EQ(c.error, errors[0]) << c.body;
    }
}

TEST_F(ListBoxKeywords, ABoxBelongsToTheProgramOfItsSysLevel)
{
    // No running program has level 99: the active one owns the box.
    EXPECT_TRUE(RunProgram(":FCT main { 99 5 1 LBNEW DUP \"a\" SWAP LBAPPEND }").empty());
    const QelPtr handle = app->OperandStack().PopAndResolve();
    QelListBox* box = QelListBox::FromHandle(handle);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(app.get(), box->Owner());
    EXPECT_EQ(1u, box->Count());
    app.reset();
    EXPECT_EQ(nullptr, QelListBox::FromHandle(handle));
}

TEST_F(ListBoxKeywords, FramesWindowsAndKeyDefinitions)
{
    EXPECT_TRUE(RunProgram(WithBox("1 1 40 8 2 2 \"Top\" lb LBWINDOW "
                                   "163 3 69 \"Edit\" lb LBDEFKEY 306 65 lb LBDEFKEY lb"))
                    .empty());
    QelListBox* box = BoxOnTop();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(1, box->Bounds().top);
    EXPECT_EQ(40, box->Bounds().right);
    EXPECT_EQ(btDouble, box->Info().frame.border);
    ASSERT_EQ(1u, box->Info().frame.labels.size());
    EXPECT_EQ(ltTopCentre, box->Info().frame.labels[0].loc);
    // A soft key for the node edit is also the document's edit key.
    EditOpCode op = eoNone;
    short hot = 0;
    EXPECT_TRUE(box->BoundOp(0x6200, &op) && op == eoNodeEdit);
    EXPECT_TRUE(box->BoundOp('E', &op) && op == eoNodeEdit);
    EXPECT_TRUE(box->HotKeyOf(0x6200, &hot) && hot == 'E');
    EXPECT_TRUE(box->XMLEditKey().defined);
    EXPECT_EQ(3, box->XMLEditKey().softKey);
    EXPECT_TRUE(box->BoundOp('A', &op) && op == 0x132);

    // Labels at position 0 are dropped; the top label of the stack comes first.
    EXPECT_TRUE(RunProgram(WithBox("2 0 \"x\" lb LBBORDER lb")).empty());
    box = BoxOnTop();
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->Info().frame.labels.empty());
    EXPECT_TRUE(RunProgram(WithBox("2 5 \"Bottom\" 2 \"Top\" lb LBBORDER lb")).empty());
    box = BoxOnTop();
    ASSERT_NE(nullptr, box);
    ASSERT_EQ(2u, box->Info().frame.labels.size());
    EXPECT_EQ("Top", box->Info().frame.labels[0].text);
    EXPECT_EQ(ltBottomCentre, box->Info().frame.labels[1].loc);
}

TEST_F(ListBoxKeywords, AKeyBoundToAnExitCodeMovesThenEnds)
{
    // 0x132 performs Up (50) and ends the run; the key comes back upper-cased.
    thread.keyPress('a');
    EXPECT_TRUE(RunProgram(WithBox("\"one\" lb LBAPPEND \"two\" lb LBAPPEND 306 65 lb LBDEFKEY "
                                   "1 lb LBSTART lb LBEXECUTE lb LBSEL lb LBERASE"))
                    .empty());
    EXPECT_EQ((std::vector<long>{'A', 0}), Numbers());
}

TEST_F(ListBoxKeywords, TextsGoToTheDestinationOrTheDisplay)
{
    EXPECT_TRUE(RunProgram(":CHAR out[10] \"\" " +
                           WithBox("\"alpha\" lb LBAPPEND \"beta\" &d lb LBAPPOBJ "
                                   "out 1 lb LBGETSTR out 9 lb LBGETSTR 1 lb LBGETSTR "
                                   "\"new\" 0 lb LBSETSTR \"lost\" 5 lb LBSETSTR 0 lb LBGETSTR "
                                   "1 lb LBGETOBJ 5 lb LBAPPOBJ lb LBCOUNT"))
                    .empty());
    // LBGETSTR without a destination prints at the console's cursor.
    EXPECT_EQ("betanew", row(1).substr(0, 7));
    QelPtr out;
    ASSERT_TRUE(app->SearchPrivPub("out", out));
    EXPECT_EQ("", out.SValue(false));  // line 9 is no line: ""
    // A number in the object's place of LBAPPOBJ appends nothing and stays.
    Stack& stack = app->OperandStack();
    EXPECT_EQ(2, stack.PopLongInt());  // LBCOUNT
    EXPECT_EQ(5, stack.PopLongInt());
    EXPECT_EQ(0, stack.PopLongInt());  // LBGETOBJ 1: the handle and 0
    QelPtr d;
    ASSERT_TRUE(app->SearchPrivPub("d", d));
    EXPECT_EQ(d, stack.PopAndResolve());
    EXPECT_EQ(0u, stack.Count());
}

// ---- document lines ---------------------------------------------------------------

namespace {

struct Node : JObject {
    std::string name;
    std::vector<Node*> children;
    Node* parent = nullptr;
    bool expanded = false;
    bool editable = false;
    bool changed = false;
};

// A document of nodes shown one line each, children indented under an
// expanded parent.
class FakeDocument : public ComplexObject, public ListDocument {
public:
    FakeDocument()
    {
        root.name = "root";
        for (const char* name : {"a", "b"}) {
            auto node = std::make_unique<Node>();
            node->name = name;
            node->parent = &root;
            root.children.push_back(node.get());
            nodes.push_back(std::move(node));
        }
        root.children[1]->editable = true;
        ListDocument::Register(static_cast<ComplexObject*>(this));
    }
    ~FakeDocument() override { ListDocument::Unregister(static_cast<ComplexObject*>(this)); }
    QelType Code() const override { return qtXMLInfo; }
    QelPtr Clone() const override { return QelPtr(); }
    bool SetValue(const char*) override { return false; }
    bool SetValue(const std::string&) override { return false; }
    bool SetValue(const QelPtr&) override { return false; }
    std::string SValue(bool) const override { return {}; }

    void SetListDefaults(const std::string& l, int f, const std::string& p) override
    {
        label = l;
        flags = f;
        path = p;
    }
    void WriteToList(JStrings& lines) override { Write(lines, &root, 0); }
    void DoOpCode(int32_t op, JObject* node) override
    {
        auto* n = static_cast<Node*>(node);
        if (op == eoNodeToggle)
            n->expanded = !n->expanded;
        if (op == eoNodeEdit && n->editable)
            n->changed = true;
    }
    bool IsExpanded(const JObject* node) const override { return static_cast<const Node*>(node)->expanded; }
    bool HasSubNodes(const JObject* node) const override { return !static_cast<const Node*>(node)->children.empty(); }
    bool IsEditable(const JObject* node) const override { return static_cast<const Node*>(node)->editable; }
    bool HasChanged(const JObject* node) const override { return static_cast<const Node*>(node)->changed; }
    bool AnyChanged() const override
    {
        return std::any_of(nodes.begin(), nodes.end(), [](const auto& n) { return n->changed; });
    }
    std::string NodeText(const JObject* node, int what) const override
    {
        std::string text;
        for (auto* n = static_cast<const Node*>(node); n; n = n->parent)
            text = " " + n->name + text;
        return what == 0 ? text : std::string();
    }
    JObject* OpenNode(const std::string& name) override
    {
        for (const auto& n : nodes)
            if (n->name == name) {
                n->parent->expanded = true;
                return n.get();
            }
        return nullptr;
    }

    QelPtr Handle() { return QelPtr(qtXMLInfo, static_cast<ComplexObject*>(this)); }

    Node root;
    std::vector<std::unique_ptr<Node>> nodes;
    std::string label, path;
    int flags = 0;

private:
    void Write(JStrings& lines, Node* node, int depth)
    {
        lines.AddObject(std::string(size_t(depth), ' ') + node->name, node, 0);
        if (node->expanded)
            for (Node* child : node->children)
                Write(lines, child, depth + 1);
    }
};

std::vector<std::string> Lines(const QelListBox& box)
{
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < box.Count(); ++i)
        lines.push_back(box.GetStr(i));
    return lines;
}

}  // namespace

TEST_F(ListBoxKeywords, NodeActionsRebuildOnlyTheDocumentsLines)
{
    FakeDocument doc;
    QelListBox box(nullptr, 5, 1);
    box.Append("before");
    box.Append("Doc", doc.Handle(), "/x", 3);
    box.AppObj("after", QelPtr(qtInt, &doc.flags));
    EXPECT_EQ("Doc", doc.label);
    EXPECT_EQ(3, doc.flags);
    EXPECT_EQ((std::vector<std::string>{"before", "root", "after"}), Lines(box));

    // A line of no document has no node to act on.
    box.StartingIndex(0);
    box.StdOps(eoNodeToggle);
    EXPECT_EQ(3u, box.Count());

    box.StartingIndex(1);
    box.StdOps(eoNodeToggle);
    EXPECT_EQ((std::vector<std::string>{"before", "root", " a", " b", "after"}), Lines(box));
    EXPECT_EQ(doc.Handle(), box.GetObj(3));
    EXPECT_EQ(QelPtr(qtInt, &doc.flags), box.GetObj(4));
    EXPECT_EQ(" root b", box.GetNodeInfo(3, 0));
    EXPECT_EQ("after", box.GetNodeInfo(4, 0));
    EXPECT_EQ("", box.GetNodeInfo(9, 0));

    // The edit soft key shows only on an editable node; hidden, its code
    // does nothing but its hot key stays bound.
    box.SetXMLEditKey(2, "Edit", 'E', eoNodeEdit);
    EditOpCode op = eoNone;
    box.StartingIndex(3);
    box.Special();
    EXPECT_EQ("Edit", box.Bar().GetLabel(2).substr(0, 4));
    box.StartingIndex(2);
    box.Special();
    EXPECT_EQ(std::string(7, ' '), box.Bar().GetLabel(2));
    EXPECT_TRUE(box.BoundOp(0x6100, &op) && op == eoNone);
    EXPECT_TRUE(box.BoundOp('E', &op) && op == eoNodeEdit);

    // Collapsing takes the children's lines out again.
    box.StartingIndex(1);
    box.StdOps(eoNodeToggle);
    EXPECT_EQ((std::vector<std::string>{"before", "root", "after"}), Lines(box));

    // Opening a node by its path from a line on: the cursor goes to its line.
    box.StartingIndex(0);
    box.StartingIndexNode(0, "nosuch");
    EXPECT_EQ(0, box.CursorIndex());
    doc.root.expanded = false;
    box.StartingIndexNode(0, "b");
    EXPECT_TRUE(doc.root.expanded);
    EXPECT_EQ(0, box.CursorIndex());  // its line is not built yet
}

TEST_F(ListBoxKeywords, KeysOnAnEmptyListTouchNoLine)
{
    QelListBox box(nullptr, 5, 1);
    box.Window(1, 1, 40, 6);
    box.SetXMLEditKey(1, "Edit", 0, eoNodeEdit);
    box.Paint();
    box.StartingIndex(0);
    for (EditOpCode op : {eoDown, eoUp, eoToggleLineMark, eoLineEnd, eoLineStart, eoPageLeft, eoPageRight,
                          eoNodeToggleAll, eoNodeEdit, eoNodeOpenOrEdit}) {
        box.Special();
        box.StdOps(op);
        EXPECT_EQ(-1, box.SelectedIndex()) << op;
    }
    EXPECT_EQ("", box.GetNodeInfo(uint32_t(box.SelectedIndex()), 0));
    EXPECT_TRUE(box.GetObj(uint32_t(box.SelectedIndex())).IsEmpty());
    box.Erase();
    EXPECT_EQ(std::string(40, ' '), row(1));
}
