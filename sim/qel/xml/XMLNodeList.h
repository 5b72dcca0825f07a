#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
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
// The nodes stand in slots, numbered in list order. A node taken out leaves
// its slot empty, so that taking a node out costs the same wherever it
// stands; the slots close up (Compact) once more than half are empty, which
// renumbers them. Iteration and operator[] see only the nodes.
//
// Find looks a name up. A list of more than a few nodes keeps an index of
// them by name for it (NodeNameIndex), made as the list reaches that size
// and kept right through every change of the list and every rename of a
// node in it, so that a look-up costs the same however many nodes the list
// holds. The index orders nodes that share a name by their slot.
//
// The list also keeps, in slot order, the nodes below which a refresh of
// the tree from its bindings has something to read (see XMLNode::Prep), as
// their node marks them, so that a refresh passes over the others without
// looking at them.
class XMLNodeList {
public:
    using Nodes = std::vector<std::unique_ptr<XMLNode>>;

    // The nodes in list order, past empty slots.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::unique_ptr<XMLNode>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator(Nodes::const_iterator at, Nodes::const_iterator end) : at_(at), end_(end) { Skip(); }
        reference operator*() const { return *at_; }
        pointer operator->() const { return &*at_; }
        const_iterator& operator++()
        {
            ++at_;
            Skip();
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }
        bool operator!=(const const_iterator& other) const { return at_ != other.at_; }

    private:
        void Skip()
        {
            while (at_ != end_ && !*at_)
                ++at_;
        }
        Nodes::const_iterator at_;
        Nodes::const_iterator end_;
    };

    XMLNodeList();
    XMLNodeList(XMLNodeList&& other) noexcept;
    XMLNodeList& operator=(XMLNodeList&& other) noexcept;
    XMLNodeList(const XMLNodeList&) = delete;
    XMLNodeList& operator=(const XMLNodeList&) = delete;
    ~XMLNodeList();

    size_t size() const { return nodes_.size() - holes_; }
    bool empty() const { return size() == 0; }
    // The node at position i of the list (costs a pass over the slots while
    // some are empty).
    const std::unique_ptr<XMLNode>& operator[](size_t i) const;
    const_iterator begin() const { return {nodes_.begin(), nodes_.end()}; }
    const_iterator end() const { return {nodes_.end(), nodes_.end()}; }

    // The slots, for walks that must stay sound while bound functions change
    // the list under them: read Slots() afresh after every step; a slot may
    // be empty (null). Slots keep their numbers until Compact.
    size_t Slots() const { return nodes_.size(); }
    XMLNode* AtSlot(size_t slot) const { return nodes_[slot].get(); }

    void Reserve(size_t n) { nodes_.reserve(n); }
    // Adds the node at the end; the node as held.
    XMLNode* Append(std::unique_ptr<XMLNode> node);
    // Takes out a node the list holds, leaving its slot empty; null when
    // the list does not hold it.
    std::unique_ptr<XMLNode> Take(const XMLNode* node);
    // Takes out every node (empty slots come out as nulls).
    Nodes TakeAll();
    // Moves the nodes into the first slots, in order, and numbers them
    // again; CompactIfSparse does so once more than half the slots are
    // empty.
    void Compact();
    void CompactIfSparse();

    // The first live node so named (any case, as jstricmp compares), or null.
    XMLNode* Find(std::string_view name) const;
    // Gives the node the name, keeping the index right when the list holds
    // the node (a node it does not hold is only renamed).
    void Rename(XMLNode& node, std::string name);

    // The nodes with something to read below them, in slot order: marked
    // and unmarked by their node (XMLNode) as that changes; taking a node
    // out unmarks it.
    void MarkReading(XMLNode* node);
    void UnmarkReading(XMLNode* node);
    // The first marked node after the slot (from the first slot when
    // slot is kFromStart), or null.
    static constexpr size_t kFromStart = SIZE_MAX;
    XMLNode* NextReading(size_t slot) const;
    size_t ReadingCount() const { return reading_ ? reading_->size() : 0; }
    static size_t SlotOf(const XMLNode* node);

    // The heap bytes the list holds, the nodes not counted.
    size_t Bytes() const;

    // Lists shorter than this are searched node by node.
    static constexpr size_t kIndexFrom = 16;

private:
    struct BySlot {
        using is_transparent = void;
        bool operator()(const XMLNode* a, const XMLNode* b) const { return SlotOf(a) < SlotOf(b); }
        bool operator()(const XMLNode* a, size_t b) const { return SlotOf(a) < b; }
        bool operator()(size_t a, const XMLNode* b) const { return a < SlotOf(b); }
    };

    void BuildIndex();

    Nodes nodes_;
    // The index, once the list has had kIndexFrom nodes.
    std::unique_ptr<NodeNameIndex> index_;
    // The marked nodes, while there are any: most lists have none, and
    // every node has a list.
    std::unique_ptr<std::set<XMLNode*, BySlot>> reading_;
    uint32_t holes_ = 0;
};
