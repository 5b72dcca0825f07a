// A node's XML text and its tree lines.
#include "XmlFixture.h"
#include "values/JStrings.h"

namespace {

std::vector<std::string> Lines(const JStrings& lines)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < lines.Count(); ++i)
        out.push_back(const_cast<JStrings&>(lines).Strings(i));
    return out;
}

}  // namespace

TEST_F(XmlFixture, NodeTextIsPrettyCompactOrOnlyChanged)
{
    Run(":XML doc { <n>v<a>1</a><b>2<c>3</c></b><h attr=X>4</h><k attr=C>5</k></n> }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    XMLNode* n = doc.FindNode("n");
    EXPECT_EQ(n->Value(XMLPrefs(false, false, false, false, false), 0), "v<a>1</a><b>2<c>3</c></b><k>5</k>");
    EXPECT_EQ(n->Value(XMLPrefs(true, false, false, false, false), 0),
              "v\n<a>1</a>\n<b>2\n\t<c>3</c>\n</b>\n<k>5</k>\n");
    EXPECT_EQ(doc.FindNode("n b c")->FullValue(XMLPrefs()), "<n><b><c>3</c></b></n>");
    EXPECT_EQ(n->FullValue(XMLPrefs()), "<n>v<a>1</a><b>2<c>3</c></b><k>5</k></n>");

    // Only changes: an always-changed node is written whatever happened.
    n->CaptureValue();
    Exec(doc, "<n><b><c>9</c></b></n>");
    EXPECT_EQ(n->Value(XMLPrefs(false, true, false, false, false), 0), "<b><c>9</c></b><k>5</k>");
}

TEST_F(XmlFixture, TreeLinesShowBranchesMarksAndEditableValues)
{
    Run(":LONG sw 1\n"
        ":XML doc { <n><a toggle=off/on addr=sw>.</a><b>2<c>3</c><d>4</d></b><e attr=H>5<f>6</f></e>"
        "<g attr=h>7</g></n> }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    XMLNode* n = doc.FindNode("n");
    n->CaptureValue();
    Exec(doc, "<n><b><d>8</d></b></n>");
    n->SetState(1, 1);

    JStrings lines;
    n->BuildTree("", "n", lines, XMLPrefs(false, false, true, true, true), 0);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{
                                "\xc3 a=\x81 on \x80",
                                "\xc3\x1f* b= 2",
                                "\xb3\xc3 c= 3",
                                "\xb3\xc0 * d= 8",
                                "\xc0 e= 5",
                            }));
    EXPECT_EQ(lines.GetJObject(3), doc.FindNode("n b d"));

    // Without names and branch lines: indented values; a closed node hides
    // its sub-nodes; the start node shows itself when asked.
    lines.Clear();
    doc.FindNode("n b")->SetState(0, 0);
    n->BuildTree("", "n", lines, XMLPrefs(1 << 5), 0);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"\x1f", "   on", "  \x10" "2", "   5"}));
    // Only changes, names only: b's own value did not change, so it has no
    // line, and its changed sub-node shows once b is open.
    lines.Clear();
    n->BuildTree("", "n", lines, XMLPrefs(64 | 8 | 2), 0);
    EXPECT_TRUE(Lines(lines).empty());
    doc.FindNode("n b")->SetState(1, 0);
    n->BuildTree("", "n", lines, XMLPrefs(64 | 8 | 2), 0);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{" \xc0 d"}));
}

TEST_F(XmlFixture, GetFunctionsRewriteTheShownText)
{
    Run(":FCT shown { \"!\" SWAP SPRINT DROP }\n:XML doc { <n><a get=shown>1</a></n> }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    JStrings lines;
    doc.FindNode("n")->BuildTree("", "n", lines, XMLPrefs(4), 0);
    EXPECT_EQ(Lines(lines), std::vector<std::string>{"   a= 1!"});
    EXPECT_EQ(doc.FindNode("n a")->value, "1");
}
