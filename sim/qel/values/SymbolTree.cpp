#include "values/SymbolTree.h"

#include <cctype>
#include <cstring>
#include <iterator>

#include "values/SymbolNode.h"

std::string SymbolTree::Key(const char* name)
{
    // Up to the first NUL, as jstricmp reads a C text.
    std::string key(name, std::strlen(name));
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)) ^ 0x80);
    return key;
}

SymbolNode* SymbolTree::Find(const char* name, short& found) const
{
    found = 0;
    if (!root_ || !name)
        return nullptr;
    const std::string key = Key(name);
    const auto next = names_.lower_bound(key);
    if (next != names_.end() && next->first == key) {
        found = 1;
        return next->second;
    }
    // A search for a name the tree lacks passes both of its neighbours in
    // name order, and ends at the one of them that has no link on the
    // name's side: the one before it when that has no right link, else the
    // one after it, whose left link is then empty.
    SymbolNode* before = next == names_.begin() ? nullptr : std::prev(next)->second;
    if (before && !before->right)
        return before;
    return next == names_.end() ? before : next->second;
}

bool SymbolTree::Insert(SymbolNode* symbol)
{
    if (!symbol)
        return false;
    short found = 0;
    SymbolNode* at = Find(symbol->name.c_str(), found);
    if (found)
        return false;
    names_.emplace(Key(symbol->name.c_str()), symbol);
    if (!root_)
        root_ = symbol;
    else
        symbol->ConnectAsChild(at);
    return true;
}

void SymbolTree::Clear()
{
    root_ = nullptr;
    names_.clear();
}
