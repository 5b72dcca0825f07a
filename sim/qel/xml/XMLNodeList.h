#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NodeNameIndex;
class XMLNode;

// The sub-nodes of a node, in the order they were added. Each node is owned
// through its own allocation, so its address stays the same whatever is
// added or removed around it: list-box lines and the browser keep node
// pointers.
//
// Find looks a name up. A list of more than a few nodes keeps an index of
// them by name for it (NodeNameIndex), made as the list reaches that size
// and kept right through every change of the list and every rename of a
// node in it, so that a look-up costs the same however many nodes the list
// holds. The index orders nodes that share a name by a number the list
// gives each node as it comes in, rising with the position in the list.
class XMLNodeList {
public:
    using Nodes = std::vector<std::unique_ptr<XMLNode>>;

    XMLNodeList();
    XMLNodeList(XMLNodeList&& other) noexcept;
    XMLNodeList& operator=(XMLNodeList&& other) noexcept;
    XMLNodeList(const XMLNodeList&) = delete;
    XMLNodeList& operator=(const XMLNodeList&) = delete;
    ~XMLNodeList();

    size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }
    const std::unique_ptr<XMLNode>& operator[](size_t i) const { return nodes_[i]; }
    Nodes::const_iterator begin() const { return nodes_.begin(); }
    Nodes::const_iterator end() const { return nodes_.end(); }

    void Reserve(size_t n) { nodes_.reserve(n); }
    // Adds the node at the end; the node as held.
    XMLNode* Append(std::unique_ptr<XMLNode> node);
    // Takes out the node at position i.
    std::unique_ptr<XMLNode> Take(size_t i);
    // Takes out every node.
    Nodes TakeAll();

    // The first live node so named (any case, as jstricmp compares), or null.
    XMLNode* Find(std::string_view name) const;
    // Gives the node the name, keeping the index right when the list holds
    // the node (a node it does not hold is only renamed).
    void Rename(XMLNode& node, std::string name);

    // The heap bytes the list holds, the nodes not counted.
    size_t Bytes() const;

    // Lists shorter than this are searched node by node.
    static constexpr size_t kIndexFrom = 16;

private:
    void BuildIndex();
    // Numbers the nodes by position again, from 0.
    void Renumber();

    Nodes nodes_;
    // The index, once the list has had kIndexFrom nodes; the number the
    // next node added gets.
    std::unique_ptr<NodeNameIndex> index_;
    uint32_t nextOrder_ = 0;
};
