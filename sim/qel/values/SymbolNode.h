#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "values/QelPtr.h"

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
// of a name tree whose links this list does not own.
class sym_link {
public:
    sym_link() = default;
    virtual ~sym_link() = default;
    sym_link(const sym_link&) = delete;
    sym_link& operator=(const sym_link&) = delete;

    uint16_t Count() const { return static_cast<uint16_t>(items_.size()); }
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

    // The name of the first symbol (in list order) whose value's storage is
    // at address; null when there is none.
    const char* Find(const void* address) const;

    // Deletes every symbol; the values are not touched.
    void Flush() { items_.clear(); }

    // Writes every symbol as one tag-text element: the symbol's name as the
    // tag and the value's text form as the content.
    void OutputXML(IOPath* path) const;

private:
    std::vector<std::unique_ptr<SymbolNode>> items_;
};
