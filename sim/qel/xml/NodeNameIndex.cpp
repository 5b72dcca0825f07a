#include "xml/NodeNameIndex.h"

#include <cctype>

#include "values/TextUtils.h"
#include "xml/XMLNode.h"

namespace {

constexpr size_t kSmallestTable = 32;

size_t TableFor(size_t expected)
{
    size_t size = kSmallestTable;
    while (size < 2 * expected)
        size *= 2;
    return size;
}

}  // namespace

NodeNameIndex::NodeNameIndex(size_t expected) : slots_(TableFor(expected), nullptr) {}

uint64_t NodeNameIndex::FoldedHash(std::string_view name)
{
    // FNV-1a over the letters as Compare folds them, then mixed so that the
    // low bits, which pick the slot, depend on every character.
    uint64_t h = 14695981039346656037ull;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

size_t NodeNameIndex::Home(const XMLNode* node) const
{
    return static_cast<size_t>(FoldedHash(node->TagName())) & (slots_.size() - 1);
}

void NodeNameIndex::Insert(XMLNode* node)
{
    if (2 * (count_ + 1) > slots_.size())
        Grow();
    const size_t mask = slots_.size() - 1;
    size_t i = Home(node);
    while (slots_[i])
        i = (i + 1) & mask;
    slots_[i] = node;
    ++count_;
}

bool NodeNameIndex::Erase(const XMLNode* node)
{
    const size_t mask = slots_.size() - 1;
    size_t i = Home(node);
    while (slots_[i] && slots_[i] != node)
        i = (i + 1) & mask;
    if (!slots_[i])
        return false;
    slots_[i] = nullptr;
    --count_;
    // Moves back every later node of the run that the hole would cut off
    // from its home slot, so that no search stops short of it.
    for (size_t j = (i + 1) & mask; slots_[j]; j = (j + 1) & mask) {
        const size_t home = Home(slots_[j]);
        const bool reachable = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (reachable)
            continue;
        slots_[i] = slots_[j];
        slots_[j] = nullptr;
        i = j;
    }
    return true;
}

XMLNode* NodeNameIndex::Find(std::string_view name) const
{
    const size_t mask = slots_.size() - 1;
    XMLNode* first = nullptr;
    for (size_t i = static_cast<size_t>(FoldedHash(name)) & mask; slots_[i]; i = (i + 1) & mask) {
        XMLNode* node = slots_[i];
        if (node->live && jstricmp(node->TagName(), name) == 0 && (!first || node->slot_ < first->slot_))
            first = node;
    }
    return first;
}

void NodeNameIndex::Grow()
{
    std::vector<XMLNode*> old(slots_.size() * 2, nullptr);
    old.swap(slots_);
    count_ = 0;
    for (XMLNode* node : old)
        if (node)
            Insert(node);
}
