#include "xml/XMLNodeList.h"

#include <limits>

#include "values/TextUtils.h"
#include "xml/NodeNameIndex.h"
#include "xml/XMLNode.h"

XMLNodeList::XMLNodeList() = default;
XMLNodeList::XMLNodeList(XMLNodeList&& other) noexcept = default;
XMLNodeList& XMLNodeList::operator=(XMLNodeList&& other) noexcept = default;
XMLNodeList::~XMLNodeList() = default;

XMLNode* XMLNodeList::Append(std::unique_ptr<XMLNode> node)
{
    XMLNode* added = node.get();
    nodes_.push_back(std::move(node));
    if (index_) {
        if (nextOrder_ == std::numeric_limits<uint32_t>::max())
            Renumber();
        added->order_ = nextOrder_++;
        index_->Insert(added);
    } else if (nodes_.size() >= kIndexFrom) {
        BuildIndex();
    }
    return added;
}

std::unique_ptr<XMLNode> XMLNodeList::Take(size_t i)
{
    std::unique_ptr<XMLNode> taken = std::move(nodes_[i]);
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
    if (index_)
        index_->Erase(taken.get());
    if (nodes_.empty())
        index_.reset();
    return taken;
}

XMLNodeList::Nodes XMLNodeList::TakeAll()
{
    index_.reset();
    Nodes taken = std::move(nodes_);
    nodes_.clear();
    return taken;
}

XMLNode* XMLNodeList::Find(std::string_view name) const
{
    if (index_)
        return index_->Find(name);
    for (const auto& node : nodes_)
        if (node->live && jstricmp(node->TagName(), name) == 0)
            return node.get();
    return nullptr;
}

void XMLNodeList::Rename(XMLNode& node, std::string name)
{
    const bool indexed = index_ && index_->Erase(&node);
    node.name_ = std::move(name);
    if (indexed)
        index_->Insert(&node);
}

void XMLNodeList::BuildIndex()
{
    Renumber();
    index_ = std::make_unique<NodeNameIndex>(nodes_.size());
    for (const auto& node : nodes_)
        index_->Insert(node.get());
}

void XMLNodeList::Renumber()
{
    nextOrder_ = 0;
    for (const auto& node : nodes_)
        node->order_ = nextOrder_++;
}

size_t XMLNodeList::Bytes() const
{
    return nodes_.capacity() * sizeof(Nodes::value_type) + (index_ ? index_->Bytes() : 0);
}
