#pragma once

#include <cstddef>
#include <map>
#include <string>

class SymbolNode;

// A name tree of symbols (their left and right links) and, beside it, an
// index of the same symbols by their folded names, in the language's name
// order (jstricmp). The tree keeps the shape its order of insertion gives
// it, which listings walk; look-ups go through the index, so that a tree
// grown from names that came in sorted order, a list in all but name, costs
// a look-up no more than a balanced one.
//
// Find gives what a search from the root through the links gives (see
// TreeNode::Find), as long as the links of the symbols in the tree are
// changed only through Insert.
class SymbolTree {
public:
    SymbolTree() = default;
    SymbolTree(const SymbolTree&) = delete;
    SymbolTree& operator=(const SymbolTree&) = delete;

    SymbolNode* Root() const { return root_; }
    size_t Count() const { return names_.size(); }

    // The symbol of that name, with found 1; else, with found 0, the node
    // where a search from the root ends: the one under which the name would
    // be attached. Null with found 0 for an empty tree or no name.
    SymbolNode* Find(const char* name, short& found) const;
    // Attaches the symbol where a search for its name ends, or makes it the
    // root of an empty tree; its own links are left as they are. False,
    // changing nothing, when the tree holds the name already.
    bool Insert(SymbolNode* symbol);
    // Forgets the root and every symbol; their links are left as they are.
    void Clear();

    // The name as the index keeps it: each character folded as jstricmp
    // folds it, with its top bit flipped, so that comparing keys byte by
    // byte without sign orders them as jstricmp orders the names.
    static std::string Key(const char* name);

private:
    SymbolNode* root_ = nullptr;
    std::map<std::string, SymbolNode*> names_;
};
