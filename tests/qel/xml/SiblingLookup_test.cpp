// Looking a sub-node up by name among many siblings: whatever is added,
// removed, renamed, cleared, copied or stops being live, Find gives the node
// a walk over the list gives, and the list keeps its nodes in the order
// they came.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "values/TextUtils.h"
#include "xml/XMLNode.h"

namespace {

// The first live sub-node so named, found by walking the list.
XMLNode* Walk(const XMLNode& parent, const std::string& name)
{
    for (const auto& child : parent.Children())
        if (child->live && jstricmp(child->TagName(), name) == 0)
            return child.get();
    return nullptr;
}

const std::vector<std::string> kNames = {"", "a", "A", "b", "ab", "aB", "AB", "n1", "N1", "n10", "x[2]", "X[2]"};

// Every name against the walk, on the node and on a copy of it.
void ExpectFindsAsWalk(const XMLNode& parent, int step)
{
    for (const std::string& name : kNames)
        ASSERT_EQ(parent.Find(name), Walk(parent, name)) << "step " << step << " name '" << name << "'";
}

}  // namespace

TEST(SiblingLookup, FindGivesTheFirstLiveNodeOfTheNameThroughEveryChange)
{
    std::mt19937 random(7);
    const auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    XMLNode root;
    XMLNode* parent = root.Add("p", NodeAttr());
    // The nodes in the order they should stand.
    std::vector<XMLNode*> order;
    for (int i = 0; i < 60; ++i)
        order.push_back(parent->Add("n" + std::to_string(i), NodeAttr()));
    const auto take = [&order, &parent](XMLNode* node) {
        if (node->live)
            order.erase(std::find(order.begin(), order.end(), node));
        parent->Remove(node);
    };
    for (int step = 0; step < 4000; ++step) {
        const XMLNodeList& children = parent->Children();
        XMLNode* some = children.empty() ? nullptr : children[pick(children.size())].get();
        const size_t op = pick(20);
        if (op < 8) {
            order.push_back(parent->Add(kNames[pick(kNames.size())], NodeAttr()));
        } else if (!some) {
            continue;
        } else if (op < 11) {
            take(some);
        } else if (op < 13) {
            // Takes the name (and all else) of another node.
            const XMLNode donor(kNames[pick(kNames.size())], NodeAttr(), nullptr);
            *some = donor;
        } else if (op < 14) {
            some->Clear();
        } else if (op < 17) {
            some->live = !some->live;
        } else if (op < 18 && pick(8) == 0) {
            // The list falls below the indexed size, and grows again later.
            while (children.size() > 3) {
                XMLNode* node = children[pick(children.size())].get();
                node->live = true;
                take(node);
            }
        }
        ExpectFindsAsWalk(*parent, step);
        ASSERT_EQ(children.size(), order.size()) << "step " << step;
        size_t i = 0;
        for (const auto& child : children) {
            ASSERT_EQ(child.get(), order[i]) << "step " << step << " position " << i;
            if (step % 64 == 0) {
                ASSERT_EQ(children[i].get(), order[i]) << "step " << step << " position " << i;
            }
            ++i;
        }
    }
    XMLNode copy(*parent);
    ExpectFindsAsWalk(copy, -1);
    for (const auto& child : copy.Children())
        EXPECT_EQ(child->Parent(), &copy);
}
