#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "values/JObject.h"
#include "values/MemoryBudget.h"
#include "xml/NodeAttr.h"
#include "xml/XMLHandler.h"
#include "xml/XMLNodeList.h"
#include "xml/XMLPrefs.h"

class BoundCalls;
class Fct;
class JStrings;
class TagOptions;
// One node of an XML object's tree: a tag name and a text value, which its
// attributes may bind to a program variable and to functions that run when
// the node is read, written, edited or changed. The value strategy (plain or
// array container) is the node's handler.
//
// A document may hold millions of nodes, so a plain node holds only what
// every node needs: its attributes' extra part, its sub-node defaults and an
// owned handler are there only for the nodes that have them. The memory
// budget is charged for what the node holds (Footprint).
//
// Bound functions run in the middle of walks over the tree and may change
// the tree themselves (remove the node being walked, clear the whole
// object). Every walk therefore reads the sub-node list afresh after each
// step, and nodes and handlers taken out of a tree while any Hold is alive
// are only freed when the last Hold ends (see Hold).
//
// Each node counts the nodes at and below it that a refresh from the
// bindings reads (Prep), and its parent's list marks it while that count is
// not 0: a refresh, which runs before every path look-up and every run of
// tag text, then costs what the document binds, not what it holds.
class XMLNode : public JObject {
public:
    // Trees are at most this deep (the root is at depth 0): Add refuses a
    // node below it, so that tag text or a program cannot build a tree whose
    // walks outgrow the language thread's stack.
    static constexpr int kMaxDepth = 256;

    // A root: no name, no value, no parent; an array container when asked.
    explicit XMLNode(bool array = false);
    // A node with a copy of the attributes (an array container when they
    // carry the array flag).
    XMLNode(const std::string& name, const NodeAttr& attributes, XMLNode* parent);
    // A deep copy that keeps the source's parent; the copied sub-nodes have
    // their parent links inside the copy.
    XMLNode(const XMLNode& other);
    // Becomes such a copy but keeps its own parent and its place in the
    // parent's list; the sub-nodes and handler it had are released.
    XMLNode& operator=(const XMLNode& other);
    virtual ~XMLNode();

    // ---- structure --------------------------------------------------------
    // Appends a node made from the name and a copy of the attributes; null
    // when it would stand deeper than kMaxDepth.
    XMLNode* Add(const std::string& name, const NodeAttr& attributes);
    // Erases the first live sub-node at that address; a container then
    // numbers its sub-nodes 1, 2, ... again.
    void Remove(XMLNode* child);
    // The first live sub-node so named (any case, as jstricmp compares), or
    // null. Its cost does not grow with the number of sub-nodes.
    XMLNode* Find(const std::string& name) const { return children_.Find(name); }
    // Array element node n (array containers only).
    XMLNode* GetNode(int32_t n);
    // One line "\"name\"\n" per sub-node, live or not; their number.
    int32_t GetNodeNames(std::string& dest) const;
    bool HasChildren() const { return !children_.empty(); }
    const XMLNodeList& Children() const { return children_; }
    const std::string& TagName() const { return name_; }
    // The node whose sub-node this is; null for a root and for a node whose
    // link Clear cut.
    XMLNode* Parent() const { return linked_ ? parent_ : nullptr; }
    bool IsContainer() const { return Handler()._IsContainer(); }
    // Sets the parent links below this node again, also those Clear cut.
    void ParentCheck();
    // Gives this node and every node below it the bound-call runner.
    void ShareCalls(BoundCalls* shared);
    // Removes every sub-node, empties name and values, cuts the parent link
    // and resets the attributes (XMLNode "#").
    void Clear();
    void SetOpts(const TagOptions& options);
    void SetAttr(const std::string& letters) { attr.SetFrom(letters); }
    // Levels above this node (0 for a root), counted through the nodes that
    // hold it, also where Clear cut a link.
    int Depth() const;
    // The height of the subtree below this node (0 for a leaf).
    int Height() const;
    // True when node is this node or lies below it.
    bool Holds(const XMLNode* node) const;

    NameSub GetNodesFrom() const { return attr.Extra().nodes; }
    NameSub GetNodesArray() const { return attr.Extra().nodeArray; }
    NameSub GetSubNodeArray() const { return attr.Extra().subNodeArray; }
    bool IsAlien() const { return alien; }
    bool IsExpanded() const { return state != 0; }
    std::string DisplayName() const { return attr.Extra().disp.empty() ? name_ : attr.Extra().disp; }
    // The "addr" binding names a STRUCT value (given in out).
    bool IsUserStruct(QelPtr& out);

    // A root gives its own name (value) alone; any other node the separator
    // and its name (value), after the parent's full form when full is set.
    std::string Name(const std::string& separator, bool full) const;
    std::string Value(const std::string& separator, bool full) const;

    // ---- values -----------------------------------------------------------
    // Reads the tree from its bindings, running the read functions: PrepOwn
    // on this node and every live node below it, in list order, through
    // live nodes only. Nodes with nothing to read are passed over unseen.
    void Prep();
    // Reads this node alone: its "onread" function, the expansion of an
    // array container, the bound variable, its "read" function. Nothing for
    // a node that reads nothing (ReadsOnRefresh).
    void PrepOwn();
    // The node is an array container or has a bound variable, an "onread"
    // or a "read" function.
    bool ReadsOnRefresh() const;
    // The bound variable's text, or the stored value when unbound.
    std::string _thisValue();
    // Sets the value (define: tag text of a defining run) by the access
    // rules; false, with nothing run, when refused.
    bool SetValue(std::string text, bool define);
    void SetCapturedValue(const std::string& text) { capturedValue = text; }
    void CaptureValue();
    void RevertValue();
    bool HasChanged(bool deep);
    void FlushContainerArrays() { Handler()._FlushContainers(*this); }

    // ---- display state ----------------------------------------------------
    // flags bit 0: all live descendants too; bit 1: all ancestors too.
    void SetState(int32_t newState, int32_t flags);
    void ToggleState(bool withSubNodes);
    bool IsVisible() const;
    bool IsEditable() const;
    // Clears the expansion mark of the live array containers at and below
    // this node (the only nodes that read it).
    void ResetOK();
    void ResetOkUp();

    // ---- bound functions --------------------------------------------------
    void _ExecFct(const QelPtr& binding);
    void _ExecFct(const QelPtr& binding, std::string& text);
    // The whole display is the console window while the function runs.
    void ExecFct(const QelPtr& binding);
    // The edit function or the pointer-dialog marker.
    const QelPtr& _EditFct() const { return attr.Extra().editFct; }
    bool ExecEditFct();
    // Steps a toggle or an index to its next value; false for other nodes.
    bool OneOfNextVal();
    void ExecChangedFctIF();
    void ExecAncestorsChangedFcts();

    // ---- text and tree lines ----------------------------------------------
    // The value and the XML text of the written sub-nodes.
    std::string Value(const XMLPrefs& prefs, int depth);
    // Value wrapped in the tags of this node and its ancestors below the root.
    std::string FullValue(const XMLPrefs& prefs);
    // Appends one line per shown node, each carrying its node.
    void BuildTree(const std::string& prefix, const std::string& label, JStrings& lines, const XMLPrefs& prefs,
                   int depth);
    // The value as a tree line shows it (through the "get" function).
    std::string _BuildTreeValueFct();

    // ---- keeping removed nodes alive ---------------------------------------
    // While a Hold is alive, nodes and handlers taken out of any tree are
    // parked instead of freed; the last Hold to end frees them. Every
    // operation that walks a tree and may run bound functions holds one, so
    // that a function that removes nodes never frees one that a walk is
    // still on. Language thread only.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    static void Discard(std::unique_ptr<XMLNode> node);
    static void Discard(std::unique_ptr<XMLHandler> handler);

    // The defaults for nodes defined below this one (the "n_" keys of its
    // tag): a new attribute set's unless set.
    const NodeAttr& SubAttr() const;
    void SetSubAttr(const NodeAttr& defaults);

    // The bytes the node holds, its sub-nodes not counted: the node, its
    // texts, attributes and handler, its list of sub-nodes.
    size_t Footprint() const;

    // The node's attributes. Setting them may change what a refresh reads.
    const NodeAttr& Attributes() const { return attr; }
    void SetAttributes(const NodeAttr& attributes);

    // ---- fields -----------------------------------------------------------
    bool live = true;    // present; array containers clear it beyond their size
    bool alien = true;   // made after the last capture
    bool ok = false;     // an array container has expanded for its arrays

private:
    friend class NodeNameIndex;
    friend class XMLNodeList;

    // The parent link is cut (Clear) while the node stays in its parent's
    // list: the parent then still counts for Depth and keeps its index
    // right when the node is renamed.
    bool linked_ = true;
    bool inList_ = false;     // its parent's list holds it (XMLNodeList)
    bool readsSelf_ = false;  // ReadsOnRefresh, as last counted
    uint32_t slot_ = 0;       // its slot in that list
    // The nodes at and below this one that read on a refresh.
    uint32_t readers_ = 0;

public:
    int32_t id = 0;
    int32_t state = 0;   // 0 collapsed, else expanded
    std::string value;
    std::string capturedValue;

private:
    NodeAttr attr;  // set through SetAttributes, SetAttr, SetOpts and Clear

public:
    // How bound functions run (not owned; null: they do not). A node takes
    // its parent's when it is made, a copy its source's.
    BoundCalls* calls = nullptr;

private:
    // An array container's own handler; null for a plain node, which uses
    // the shared one.
    std::unique_ptr<XMLHandler> handler_;
    std::unique_ptr<NodeAttr> subAttr_;  // null: the defaults
    std::string name_;
    XMLNode* parent_ = nullptr;  // not owned; the node whose list holds this one
    XMLNodeList children_;
    MemoryCharge charge_;  // the footprint; given back when the node goes

    XMLHandler& Handler() const { return handler_ ? *handler_ : XMLHandler::Plain(); }
    // Renames the node, through the list that holds it.
    void SetName(std::string name);
    // Charges the program memory budget for the footprint, the value taken
    // as valueSize bytes (before a value of that size is set); "Out of
    // Memory" past the budget.
    void ChargeText(size_t valueSize);
    void ChargeText() { ChargeText(value.size()); }
    void CopyChildrenFrom(const XMLNode& other);
    // Adds a node at the end of the list, counting what it reads.
    XMLNode* Attach(std::unique_ptr<XMLNode> child);
    // Takes a node out of the list (null when the list does not hold it).
    std::unique_ptr<XMLNode> Detach(XMLNode* child);
    // Adds delta to the count of readers here and in every node that holds
    // this one, marking and unmarking nodes in their parents' lists as
    // their counts leave or reach 0.
    void AddReaders(int64_t delta);
    // Counts this node's own reading afresh after its attributes or
    // handler changed.
    void RecountSelf();
};
