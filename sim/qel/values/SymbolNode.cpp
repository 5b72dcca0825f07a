/*
 * Keeps symbols in an owning list, links them into a binary tree by name, and finds them by name
 * or by storage address. MakeNew appends a symbol without linking it; Sort then links the whole
 * list, or Attach one symbol at a time, both through the Insert of the index, which sets the left
 * and right links as it goes. Look-ups use that index while its root is the first symbol, and
 * otherwise follow the links or scan the list.
 */
#include "values/SymbolNode.h"

#include "values/TextUtils.h"

TreeNode* TreeNode::Find(const char* wanted, short& found)
{
    return Find(this, wanted, found);
}

TreeNode* TreeNode::Find(TreeNode* root, const char* wanted, short& found)
{
    found = 0;
    if (!root || !wanted)
        return nullptr;
    TreeNode* node = root;
    for (;;) {
        // The node's name is compared with the wanted one, not the reverse: at node M a search for
        // C gets a positive order and goes left.
        short order = static_cast<short>(jstricmp(node->name.c_str(), wanted));
        if (order == 0) {
            found = 1;
            return node;
        }
        TreeNode* next = order > 0 ? node->left : node->right;
        if (!next)
            return node;
        node = next;
    }
}

void TreeNode::ConnectAsChild(TreeNode* parent)
{
    if (!parent || parent == this)
        return;
    // An equal name goes right, so a caller that wants each name once has to search first, as
    // SymbolTree::Insert does.
    if (jstricmp(name.c_str(), parent->name.c_str()) < 0)
        parent->left = this;
    else
        parent->right = this;
}

void XrefInfo::Add(SymbolNode* symbol)
{
    if (symbol)
        members_.insert(symbol);
}

void XrefInfo::GetAll(std::vector<SymbolNode*>& out) const
{
    out.assign(members_.begin(), members_.end());
}

bool XrefInfo::Contains(const SymbolNode* symbol) const
{
    // The set holds non-const pointers, so const is cast away for the comparison only.
    return members_.count(const_cast<SymbolNode*>(symbol)) != 0;
}

SymbolNode* sym_link::Get(long i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size())
        return nullptr;
    return items_[static_cast<std::size_t>(i)].get();
}

SymbolNode* sym_link::MakeNew(const std::string& name, const QelPtr& value, Module* module)
{
    items_.push_back(std::make_unique<SymbolNode>(name, value, module));
    return items_.back().get();
}

void sym_link::Null()
{
    // The index goes together with the links, or it would still answer with nodes the links no
    // longer reach.
    tree_.Clear();
    for (auto& symbol : items_)
        symbol->left = symbol->right = nullptr;
}

void sym_link::Sort()
{
    // Clear leaves the symbols' links as they are, and Insert does too, so links from an earlier
    // tree would survive into this one unless Null ran first.
    tree_.Clear();
    // A second symbol of a name already in the tree stays out of it, so
    // that no node ever ends up below itself.
    for (const auto& symbol : items_)
        tree_.Insert(symbol.get());
}

bool sym_link::Attach(SymbolNode* symbol)
{
    // The first symbol is the root, attached or not.
    if (!tree_.Root() && First() && symbol != First())
        tree_.Insert(First());
    return tree_.Insert(symbol);
}

SymbolNode* sym_link::FindInTree(const char* name, short& found) const
{
    if (Indexed())
        return tree_.Find(name, found);
    // On an empty list First gives null, and the search then returns null with found 0.
    return SymbolNode::Find(First(), name, found);
}

SymbolNode* sym_link::FindByName(const char* name) const
{
    if (!name)
        return nullptr;
    // An index of every symbol has each name once: its symbol is the first
    // of that name.
    if (Indexed() && tree_.Count() == items_.size()) {
        short found = 0;
        SymbolNode* symbol = tree_.Find(name, found);
        return found ? symbol : nullptr;
    }
    // A repeated or unattached symbol makes the index shorter than the list: A, B and a give 2
    // names for 3 symbols, so the list itself is scanned.
    for (const auto& symbol : items_)
        if (jstricmp(symbol->name.c_str(), name) == 0)
            return symbol.get();
    return nullptr;
}

const char* sym_link::Find(const void* address) const
{
    for (const auto& symbol : items_)
        if (symbol->value.ptr == address)
            return symbol->name.c_str();
    return nullptr;
}
