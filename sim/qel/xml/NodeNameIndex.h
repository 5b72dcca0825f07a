#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class XMLNode;

// The sub-nodes of one node by name, names compared as jstricmp compares
// them (letters alike in either case): an open-addressed table of the nodes
// themselves, each placed by the hash of its folded name, so that a look-up
// costs the same however many nodes there are. Nodes may share a name; a
// look-up gives the live one placed first in the list (the lowest slot,
// see XMLNodeList).
//
// A node is placed by its name when it is inserted and found again by the
// same name: a node is erased before its name changes and inserted again
// after.
class NodeNameIndex {
public:
    // Room for about that many nodes before the table grows.
    explicit NodeNameIndex(size_t expected);

    void Insert(XMLNode* node);
    // False, changing nothing, when the node is not in the index.
    bool Erase(const XMLNode* node);
    // The live node so named in the lowest slot, or null.
    XMLNode* Find(std::string_view name) const;
    size_t Count() const { return count_; }
    // The heap bytes the index holds.
    size_t Bytes() const { return sizeof(NodeNameIndex) + slots_.capacity() * sizeof(XMLNode*); }

    // The hash of a name as the index folds it.
    static uint64_t FoldedHash(std::string_view name);

private:
    size_t Home(const XMLNode* node) const;
    void Grow();

    std::vector<XMLNode*> slots_;  // a power of two of them, at most half in use
    size_t count_ = 0;
};
