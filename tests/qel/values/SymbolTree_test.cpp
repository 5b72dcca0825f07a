// A name tree with an index beside it: whatever order the names come in,
// the tree takes the shape the walk from the root gives it, and every
// look-up, of a name there or not, gives what that walk gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "values/SymbolNode.h"
#include "values/SymbolTree.h"

namespace {

// The shape, node by node from the root: name, then left and right.
std::string Shape(const TreeNode* node)
{
    if (!node)
        return ".";
    return "(" + node->name + " " + Shape(node->left) + " " + Shape(node->right) + ")";
}

struct Names {
    std::string title;
    std::vector<std::string> names;
};

std::vector<Names> Orders()
{
    std::vector<std::string> sorted;
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "g%07d", i);
        sorted.push_back(name);
    }
    std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
    std::vector<std::string> shuffled = sorted;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    // Letters in either case, prefixes of each other, and bytes above 127,
    // which sort before letters.
    std::vector<std::string> mixed;
    std::mt19937 random(5);
    const std::string letters = "aAbBzZ_\x80\xE9";
    for (int i = 0; i < 400; ++i) {
        std::string name;
        for (size_t n = 1 + random() % 4; n > 0; --n)
            name.push_back(letters[random() % letters.size()]);
        mixed.push_back(name);
    }
    return {{"sorted", sorted}, {"reversed", reversed}, {"shuffled", shuffled}, {"mixed", mixed}};
}

}  // namespace

TEST(SymbolTree, HasTheWalksShapeAndFindsWhatTheWalkFinds)
{
    for (const Names& order : Orders()) {
        std::vector<std::unique_ptr<SymbolNode>> indexed;
        std::vector<std::unique_ptr<SymbolNode>> walked;
        SymbolTree tree;
        SymbolNode* root = nullptr;
        for (const std::string& name : order.names) {
            indexed.push_back(std::make_unique<SymbolNode>(name, QelPtr(), nullptr));
            const bool fresh = tree.Insert(indexed.back().get());
            // The tree built by walks from the root, as symbols were always
            // entered: a name already there stays out.
            walked.push_back(std::make_unique<SymbolNode>(name, QelPtr(), nullptr));
            short found = 0;
            SymbolNode* at = SymbolNode::Find(root, name.c_str(), found);
            EXPECT_EQ(fresh, found == 0) << order.title << " " << name;
            if (!root)
                root = walked.back().get();
            else if (!found)
                walked.back()->ConnectAsChild(at);
        }
        ASSERT_EQ(Shape(tree.Root()), Shape(root)) << order.title;

        std::vector<std::string> asked = order.names;
        for (const std::string& name : order.names) {
            asked.push_back(name + "q");
            asked.push_back(name.substr(0, name.size() - 1));
            std::string upper = name;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            asked.push_back(upper);
        }
        asked.push_back("");
        asked.push_back("\xFF");
        for (const std::string& name : asked) {
            short found = 0;
            short walkFound = 0;
            const SymbolNode* got = tree.Find(name.c_str(), found);
            const SymbolNode* walk = SymbolNode::Find(root, name.c_str(), walkFound);
            ASSERT_EQ(found, walkFound) << order.title << " '" << name << "'";
            ASSERT_EQ(got ? got->name : "-", walk ? walk->name : "-") << order.title << " '" << name << "'";
        }
    }
}

TEST(SymbolTree, AnEmptyTreeFindsNothingAndClearForgetsAll)
{
    SymbolTree tree;
    short found = 1;
    EXPECT_EQ(tree.Find("x", found), nullptr);
    EXPECT_EQ(found, 0);
    SymbolNode timer("Timer", QelPtr(), nullptr);
    SymbolNode time("Time", QelPtr(), nullptr);
    EXPECT_TRUE(tree.Insert(&timer));
    EXPECT_EQ(tree.Find("TIMER", found), &timer);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(tree.Find("Time", found), &timer);
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(tree.Insert(&time));
    EXPECT_EQ(timer.left, &time);
    SymbolNode again("TIME", QelPtr(), nullptr);
    EXPECT_FALSE(tree.Insert(&again));
    tree.Clear();
    EXPECT_EQ(tree.Root(), nullptr);
    EXPECT_EQ(tree.Find("Timer", found), nullptr);
}
