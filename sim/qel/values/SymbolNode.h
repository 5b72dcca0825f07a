#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "values/QelPtr.h"
#include "values/SymbolTree.h"

class IOPath;
class Module;
class SymbolNode;

// A node of an unbalanced name tree. Names compare with the language's name
// order (jstricmp: case folded, signed bytes, a prefix sorts first).
class TreeNode {
public:
    explicit TreeNode(const std::string& nodeName) : name(nodeName) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    // Searches the tree rooted at this node. found is 1 and the result the
    // node of that name, or found is 0 and the result the node under which
    // the name would be attached.
    TreeNode* Find(const char* wanted, short& found);
    // The same from a root that may be missing: an empty tree gives null.
    static TreeNode* Find(TreeNode* root, const char* wanted, short& found);

    // Attaches this node below parent, left when its name sorts before the
    // parent's, else right, replacing what was there. Nothing happens when
    // parent is missing or is this node.
    void ConnectAsChild(TreeNode* parent);

    TreeNode* left = nullptr;
    TreeNode* right = nullptr;
    std::string name;
};

// A set of symbols, each at most once, in the order of their identities.
class XrefInfo {
public:
    void Add(SymbolNode* symbol);
    uint32_t Count() const { return static_cast<uint32_t>(members_.size()); }
    void GetAll(std::vector<SymbolNode*>& out) const;
    bool Contains(const SymbolNode* symbol) const;

private:
    std::set<SymbolNode*> members_;
};

// A named symbol of a module. The symbol does not own its value (the module's
// allocation list does) nor its module.
class SymbolNode : public TreeNode {
public:
    SymbolNode(const std::string& symbolName, const QelPtr& symbolValue, Module* owningModule)
        : TreeNode(symbolName), value(symbolValue), module(owningModule)
    {
    }

    SymbolNode* Left() const { return static_cast<SymbolNode*>(left); }
    SymbolNode* Right() const { return static_cast<SymbolNode*>(right); }
    // Find over a tree of symbols (every node of such a tree is a symbol).
    SymbolNode* Find(const char* wanted, short& found) { return Find(this, wanted, found); }
    static SymbolNode* Find(SymbolNode* root, const char* wanted, short& found)
    {
        return static_cast<SymbolNode*>(TreeNode::Find(root, wanted, found));
    }

    QelPtr value;
    Module* module;
    XrefInfo xref;
};

// An owning list of symbols in order of creation; each symbol is also a node
// of a name tree whose links this list does not own. The list's own tree,
// rooted at its first symbol, is built by Sort or grown by Attach (a
// module's static symbols); an index of it is kept beside it for look-ups
// (SymbolTree) until Null or Flush.
class sym_link {
public:
    sym_link() = default;
    virtual ~sym_link() = default;
    sym_link(const sym_link&) = delete;
    sym_link& operator=(const sym_link&) = delete;

    // The number of symbols as the developer tools print it: 16 bits.
    uint16_t Count() const { return static_cast<uint16_t>(items_.size()); }
    std::size_t Size() const { return items_.size(); }
    // Symbol i, or null out of range.
    SymbolNode* Get(long i) const;
    SymbolNode* First() const { return Get(0); }

    // Creates and appends a symbol; no duplicate check, no tree link.
    SymbolNode* MakeNew(const std::string& name, const QelPtr& value, Module* module);

    // Clears the tree links of every symbol.
    void Null();
    // Builds the list's own tree: the first symbol is the root, the others
    // are attached in list order where a search for their name ends.
    // Expects cleared links (Null).
    void Sort();
    // Attaches a symbol of the list to the list's own tree, where a search
    // for its name ends (the first symbol is the root); false when the tree
    // holds the name already.
    bool Attach(SymbolNode* symbol);
    // A search of the list's own tree from its first symbol (TreeNode::Find).
    SymbolNode* FindInTree(const char* name, short& found) const;
    // The first symbol, in list order, of that name; null when none has it.
    SymbolNode* FindByName(const char* name) const;

    // The name of the first symbol (in list order) whose value's storage is
    // at address; null when there is none.
    const char* Find(const void* address) const;

    // Deletes every symbol; the values are not touched.
    void Flush()
    {
        tree_.Clear();
        items_.clear();
    }

    // Writes every symbol as one tag-text element: the symbol's name as the
    // tag and the value's text form as the content.
    void OutputXML(IOPath* path) const;

private:
    // The index describes the tree rooted at the first symbol.
    bool Indexed() const { return tree_.Root() && tree_.Root() == First(); }

    std::vector<std::unique_ptr<SymbolNode>> items_;
    SymbolTree tree_;
};
