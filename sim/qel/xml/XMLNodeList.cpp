/*
 * Keeps a node's sub-nodes in numbered slots, with two side structures that must agree with them:
 * the name index and the set of marked nodes. Append gives a node its slot number, Take and
 * TakeAll empty the list of nodes, and Compact renumbers what is left. The set orders nodes by the
 * slot number stored in each node, so a node has to leave it while that number still holds. Find
 * uses the index once there is one and scans the slots until then.
 */
#include "xml/XMLNodeList.h"

#include "values/TextUtils.h"
#include "xml/NodeNameIndex.h"
#include "xml/XMLNode.h"

XMLNodeList::XMLNodeList() = default;
XMLNodeList::XMLNodeList(XMLNodeList&& other) noexcept = default;
XMLNodeList& XMLNodeList::operator=(XMLNodeList&& other) noexcept = default;
XMLNodeList::~XMLNodeList() = default;

size_t XMLNodeList::SlotOf(const XMLNode* node)
{
    return node->slot_;
}

const std::unique_ptr<XMLNode>& XMLNodeList::operator[](size_t i) const
{
    if (holes_ == 0)
        return nodes_[i];
    // The count drops only at filled slots: with A, empty, C and i = 1, A lowers i to 0, the empty
    // slot is passed over and C is returned.
    for (const auto& node : nodes_)
        if (node && i-- == 0)
            return node;
    return nodes_.at(nodes_.size());  // past the end: throws, as at() does
}

XMLNode* XMLNodeList::Append(std::unique_ptr<XMLNode> node)
{
    XMLNode* added = node.get();
    added->slot_ = static_cast<uint32_t>(nodes_.size());
    added->inList_ = true;
    nodes_.push_back(std::move(node));
    if (index_)
        index_->Insert(added);
    else if (size() >= kIndexFrom)
        BuildIndex();
    return added;
}

std::unique_ptr<XMLNode> XMLNodeList::Take(const XMLNode* node)
{
    const size_t slot = node->slot_;
    // The stored slot alone proves nothing, since a node of another list may carry the same
    // number; the pointer in the slot must match too.
    if (!node->inList_ || slot >= nodes_.size() || nodes_[slot].get() != node)
        return nullptr;
    // The marked set finds its entry through the node's slot number, so this comes before the slot
    // is given up.
    UnmarkReading(const_cast<XMLNode*>(node));
    if (index_)
        index_->Erase(node);
    std::unique_ptr<XMLNode> taken = std::move(nodes_[slot]);
    taken->inList_ = false;
    ++holes_;
    // Empty slots at the end go at once: no slot number changes.
    while (!nodes_.empty() && !nodes_.back()) {
        nodes_.pop_back();
        --holes_;
    }
    if (nodes_.empty())
        index_.reset();
    return taken;
}

XMLNodeList::Nodes XMLNodeList::TakeAll()
{
    index_.reset();
    reading_.reset();
    Nodes taken = std::move(nodes_);
    nodes_.clear();
    holes_ = 0;
    // The nodes keep their old slot numbers; clearing inList_ is what makes a later Take refuse
    // them.
    for (const auto& node : taken)
        if (node)
            node->inList_ = false;
    return taken;
}

void XMLNodeList::CompactIfSparse()
{
    // With 10 slots, 5 empty ones are left alone and 6 bring on a Compact.
    if (holes_ > 0 && 2 * size_t(holes_) > nodes_.size())
        Compact();
}

// Numbers only fall and the nodes keep their relative order, so the marked set stays correctly
// sorted without being rebuilt.
void XMLNodeList::Compact()
{
    size_t to = 0;
    for (auto& node : nodes_) {
        if (!node)
            continue;
        node->slot_ = static_cast<uint32_t>(to);
        // The target is either the node's own slot or an earlier one already empty, so no node is
        // overwritten.
        if (&nodes_[to] != &node)
            nodes_[to] = std::move(node);
        ++to;
    }
    nodes_.resize(to);
    nodes_.shrink_to_fit();
    holes_ = 0;
}

XMLNode* XMLNodeList::Find(std::string_view name) const
{
    if (index_)
        return index_->Find(name);
    for (const auto& node : nodes_)
        if (node && node->live && jstricmp(node->TagName(), name) == 0)
            return node.get();
    return nullptr;
}

void XMLNodeList::Rename(XMLNode& node, std::string name)
{
    // The node leaves the index under its old name, before that name is lost, and goes back only
    // if it was there.
    const bool indexed = index_ && index_->Erase(&node);
    node.name_ = std::move(name);
    if (indexed)
        index_->Insert(&node);
}

void XMLNodeList::MarkReading(XMLNode* node)
{
    if (!reading_)
        reading_ = std::make_unique<std::set<XMLNode*, BySlot>>();
    reading_->insert(node);
}

void XMLNodeList::UnmarkReading(XMLNode* node)
{
    if (!reading_)
        return;
    reading_->erase(node);
    if (reading_->empty())
        reading_.reset();
}

XMLNode* XMLNodeList::NextReading(size_t slot) const
{
    if (!reading_)
        return nullptr;
    // The search is by slot number, not by node, so a walk can go on even when the node it last
    // saw has since been unmarked.
    const auto next = slot == kFromStart ? reading_->begin() : reading_->upper_bound(slot);
    return next == reading_->end() ? nullptr : *next;
}

void XMLNodeList::BuildIndex()
{
    index_ = std::make_unique<NodeNameIndex>(size());
    for (const auto& node : nodes_)
        if (node)
            index_->Insert(node.get());
}

size_t XMLNodeList::Bytes() const
{
    // A set's entry: the node pointer and three links and a colour, in a
    // block of its own.
    constexpr size_t kSetEntry = 48;
    return nodes_.capacity() * sizeof(Nodes::value_type) + (index_ ? index_->Bytes() : 0)
           + (reading_ ? sizeof(*reading_) + reading_->size() * kSetEntry : 0);
}
