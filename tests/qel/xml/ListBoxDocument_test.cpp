// Documents in a program's list box: their lines, node texts and node
// actions, and lines whose node or document has gone.
#include "XmlFixture.h"
#include "console/QelListBox.h"

namespace {

std::vector<std::string> Lines(const QelListBox& box)
{
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < box.Count(); ++i)
        lines.push_back(box.GetStr(i));
    return lines;
}

const char* const kListProgram =
    ":LONG sw 0\n"
    ":XML doc { <cfg><mode toggle=off/on addr=sw>.</mode><lim><lo>1</lo><hi>9</hi></lim></cfg><info>x</info> }\n"
    ":FCT main { }\n";

}  // namespace

TEST_F(XmlFixture, ListBoxLinesShowAndActOnTheDocument)
{
    Run(kListProgram);
    QelListBox box(nullptr, 5, 1);
    box.Append("top");
    box.Append("Config", Symbol("doc"), "cfg", 4 | 8 | 32);
    box.Append("bottom");
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"top", "\x10" "Config", "bottom"}));
    EXPECT_EQ(box.GetNodeInfo(1, 0), " cfg");

    // Open the start node with all below it: the document's lines are
    // written again in place.
    box.StartingIndex(1);
    box.StdOps(eoNodeToggleAll);
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"top", "\x1f" "Config", "\xc3 mode=\x81 off \x80", "\xc0\x1flim",
                                                     " \xc3 lo= 1", " \xc0 hi= 9", "bottom"}));
    EXPECT_EQ(box.GetNodeInfo(4, 0), " cfg lim lo");
    EXPECT_EQ(box.GetNodeInfo(4, 1), "1");
    EXPECT_EQ(box.GetNodeInfo(3, 2), "<cfg><lim><lo>1</lo><hi>9</hi></lim></cfg>");
    EXPECT_EQ(box.GetNodeInfo(6, 1), "bottom");

    // Edit the toggle on its line.
    box.StartingIndex(2);
    box.StdOps(eoNodeEdit);
    EXPECT_EQ(Long("sw"), 1);
    EXPECT_EQ(box.GetStr(2), "\xc3 mode=\x81 on \x80");
}

TEST_F(XmlFixture, ListBoxStartsAtANodeAndOpensItsAncestors)
{
    Run(kListProgram);
    QelListBox box(nullptr, 5, 1);
    box.Append("", Symbol("doc"), "", 4 | 8);
    box.StartingIndexNode(0, "cfg lim hi");
    // The lines are not written again: hi is not among them yet.
    EXPECT_EQ(box.CursorIndex(), 0);
    EXPECT_TRUE(Doc("doc").FindNode("cfg lim")->IsExpanded());
    EXPECT_TRUE(Doc("doc").FindNode("cfg")->IsExpanded());
    box.Clear();
    box.Append("", Symbol("doc"), "", 4 | 8);
    box.StartingIndexNode(0, "cfg lim hi");
    EXPECT_EQ(box.GetStr(size_t(box.CursorIndex())), "\xb3 \xc0 hi= 9");
}

TEST_F(XmlFixture, ListBoxLinesOfRemovedNodesOrDocumentsActOnNothing)
{
    Run(kListProgram);
    QelListBox box(nullptr, 5, 1);
    box.Append("", Symbol("doc"), "", 4 | 8);
    Doc("doc").FindNode("cfg")->SetState(1, 1);
    box.Clear();
    box.Append("", Symbol("doc"), "", 4 | 8);
    ASSERT_EQ(box.Count(), 6u);
    // The program takes cfg out of the document; its lines stay shown.
    Doc("doc").Remove(Doc("doc").FindNode("cfg"));
    EXPECT_EQ(box.GetNodeInfo(1, 0), "");
    box.StartingIndex(1);
    box.StdOps(eoNodeEdit);
    EXPECT_EQ(Long("sw"), 0);
    // The action wrote the document's lines again from what is left.
    EXPECT_EQ(Lines(box), std::vector<std::string>{"\xc0 info= x"});

    // A document that is destroyed while its lines are shown. Made outside
    // the program, it is given the program's bound-call runner, through
    // which assigned tag text defines.
    auto* temporary = new XMLInfo;
    temporary->SetCalls(Doc("doc").Calls());
    temporary->SetValue("<a>1</a>");
    box.Append("", QelPtr(qtXMLInfo, static_cast<ComplexObject*>(temporary)), "", 4);
    ASSERT_EQ(box.Count(), 2u);
    delete temporary;
    EXPECT_EQ(box.GetNodeInfo(1, 1), box.GetStr(1));
    box.StartingIndex(1);
    box.StdOps(eoNodeToggleAll);
    EXPECT_EQ(box.Count(), 2u);
}
