// Attribute letters and keys, variable paths, toggles and index lists, and
// the reports of attributes that fail.
#include "XmlFixture.h"
#include "xml/BoundCall.h"
#include "xml/TagOptions.h"

// Pins how the attributes in a tag are decoded into a node's settings and what those settings then
// do to tag text and program variables. The first two tests work on a bare NodeAttr; the others
// run a small program, feed tag text to its document and look at the reply, the variables or the
// reports. Steps within a test build on each other, since attributes and variables keep what
// earlier calls left.
TEST(NodeAttrLetters, LettersSetFieldsInTheirOwnOrder)
{
    NodeAttr plain;
    EXPECT_EQ(plain.access, 0);
    EXPECT_TRUE(plain.write);
    EXPECT_EQ(plain.delim, '=');

    NodeAttr a;
    a.SetFrom("hi");
    EXPECT_FALSE(a.hidden);
    // D comes last here and in "dD" below, yet access ends at 1 and then at -1, so the last letter
    // does not simply win.
    a.SetFrom("rD");
    EXPECT_EQ(a.access, 1);
    // Only the fields its letters stand for change, so access stays 1 from the call before.
    a.SetFrom("h");
    EXPECT_EQ(a.access, 1);
    EXPECT_TRUE(a.hidden);
    a.SetFrom("dD");
    EXPECT_EQ(a.access, -1);
    a.SetFrom("HeCX");
    EXPECT_TRUE(a.hideSubNodes);
    EXPECT_TRUE(a.noEdit);
    EXPECT_TRUE(a.alwaysChanged);
    EXPECT_FALSE(a.write);
    // With W and X together write stays false, while c and E undo the C and e set above.
    a.SetFrom("cWXE");
    EXPECT_FALSE(a.alwaysChanged);
    EXPECT_FALSE(a.write);
    EXPECT_FALSE(a.noEdit);
}

TEST(NodeAttrLetters, ToggleTextsBecomeNumbers)
{
    NodeAttr a;
    a.EditExtra().toggleList = {"off", "on"};
    // Listed names match in any case and give their position from 0. Yes, Y, true and ok give 1
    // without being listed, and 7 passes although the list has two names, but -1 becomes 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"ON", 1}, {"off", 0}, {"yes", 1}, {"Y", 1}, {"7", 7}, {"-1", 0}, {"true", 1}, {"ok", 1}, {"no", 0}, {"", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(a.ValForBool(text), expected) << text;
}

TEST_F(XmlFixture, TogglesAndIndexListsReadAndSetTheirVariables)
{
    Run(":LONG sw 5\n:LONG lvl 9\n:PTR levels[3] { \"lo\" \"mid\" \"hi\" }\n"
        ":XML doc { <s toggle=off/on addr=sw>.</s><l indexofarray=levels addr=lvl>.</l> }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    // 5 reads as the second name; 9 as the last element.
    EXPECT_EQ(Reply(doc), "<s>on</s><l>\"hi\"</l>");
    Exec(doc, "<s>ON</s>");
    EXPECT_EQ(Long("sw"), 1);
    Exec(doc, "<s>7</s>");
    EXPECT_EQ(Long("sw"), 7);
    Exec(doc, "<s>-1</s>");
    EXPECT_EQ(Long("sw"), 0);
    EXPECT_EQ(Reply(doc, "s"), "<s>off</s>");
    // Index lists count from 1, unlike toggles, so "mid" stores 2. Quotes around the text are
    // optional, and text that matches no element stores 1.
    Exec(doc, "<l>MID</l>");
    EXPECT_EQ(Long("lvl"), 2);
    Exec(doc, "<l>\"hi\"</l>");
    EXPECT_EQ(Long("lvl"), 3);
    Exec(doc, "<l>zz</l>");
    EXPECT_EQ(Long("lvl"), 1);

    // Editing steps a toggle and an index round.
    XMLNode* l = doc.FindNode("l");
    EXPECT_TRUE(l->IsEditable());
    EXPECT_TRUE(l->ExecEditFct());
    EXPECT_EQ(Long("lvl"), 2);
    // Puts the index on the last element, 3, so that the next edit has to wrap to 1.
    Exec(doc, "<l>hi</l>");
    l->ExecEditFct();
    EXPECT_EQ(Long("lvl"), 1);
    doc.FindNode("s")->ExecEditFct();
    EXPECT_EQ(Long("sw"), 1);
}

TEST_F(XmlFixture, PathsWalkFieldsAndElements)
{
    // Each rec gives only its id, so temps keeps the declared 1 2 3 4 and temps[3] reads 3.
    Run(":STRUCT rec { :LONG id 0 :DOUBLE temps[4] {1 2 3 4} }\n"
        ":rec recs[3] { {1} {2} {3} }\n"
        ":XML doc { <t addr=recs[2].temps[3]>.</t><r addr=recs[2].nosuch>.</r><i addr=recs[3].id>.</i> }\n"
        ":FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    EXPECT_EQ(Reply(doc, "t"), "<t>3</t>");
    EXPECT_EQ(Reply(doc, "i"), "<i>3</i>");
    // The path stops at the unknown field but keeps the part already walked, so r shows the whole
    // of recs[2], including the 9.5 written through t below.
    const NameSub& r = doc.FindNode("r")->Attributes().Extra().addr;
    EXPECT_EQ(r.subs, std::vector<int32_t>{2});
    Exec(doc, "<t>9.5</t><i>30</i>");
    EXPECT_EQ(Reply(doc), "<t>9.5</t><r>{ 2 { 1 2 9.5 4  }  }</r><i>30</i>");
}

TEST_F(XmlFixture, FailingAttributesAreReportedAndTheOthersApply)
{
    Run(":LONG v 1\n:FCT f { }\n:XML doc { }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    // The final true selects define mode, in which attributes bind. A refused attribute does not
    // stop its tag: foo is reported, yet addr=v still supplies the 1 checked below.
    Exec(doc, "<a foo=1 addr=v>.</a>", true);
    Exec(doc, "<b addr=nosuch read=nosuch write=v>.</b>", true);
    Exec(doc, "<c a=b=c onread=f>.</c>", true);
    Exec(doc, "<d \tid=4 delim=\"\" disp=\"x y\"\nid=5>.</d>", true);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Unkown XML attribute foo",
                              "XMLNode addr=\"nosuch\" missing",
                              "XMLNode _read=\"nosuch\" not found",
                              "XMLNode _write=\"v\" not a FCT",
                              "Illformed XML attribute a=b=c",
                              "Illformed XML attribute ",
                          }));
    EXPECT_EQ(Reply(doc, "a"), "<a>1</a>");
    EXPECT_TRUE(IsDefined(doc.FindNode("c")->Attributes().Extra().onReadFct));
    const NodeAttr& d = doc.FindNode("d")->Attributes();
    // The first of the two ids holds, and the empty delim leaves the default in place.
    EXPECT_EQ(d.id, 4);
    EXPECT_EQ(d.delim, '=');
    EXPECT_EQ(d.Extra().disp, "x y");
}

TEST_F(XmlFixture, QueryModeDecodesButBindsNothing)
{
    Run(":XML doc { <a>1</a> }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    std::string tag = "a addr=nosuch edit=-1 fmtin=x /";
    // The constructor cuts tag down to the bare name. The unknown addr name stays unbound without
    // a report, while edit=-1 is still decoded to the dialog marker.
    const TagOptions options(nullptr, tag, NodeAttr(), nullptr, nullptr);
    EXPECT_EQ(tag, "a");
    EXPECT_TRUE(options.selfClosing);
    EXPECT_TRUE(IsPtrDialogMarker(options.attr.Extra().editFct));
    EXPECT_TRUE(options.attr.Extra().addr.base.IsEmpty());
    EXPECT_TRUE(reports.empty());
    // Options of a query run never reach the node.
    Exec(doc, "<a attr=r>2</a>");
    EXPECT_EQ(doc.FindNode("a")->Attributes().access, 0);
}

TEST_F(XmlFixture, AccessRulesDecideWhoSets)
{
    // n_attr on n reaches its children: m becomes read-only and loses its 4, while k's own attr=d
    // overrides it and keeps 5.
    Run(":XML doc { <ro attr=r>1</ro><def attr=R>2</def><use attr=D>3</use><n n_attr=r><m>4</m><k attr=d>5</k></n> }\n"
        ":FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    // r never, R only in define mode (its definition took 2), D only outside it.
    EXPECT_EQ(Reply(doc), "<ro></ro><def>2</def><use></use><n><m></m><k>5</k></n>");
    Exec(doc, "<ro>7</ro><def>7</def><use>7</use><n><m>7</m><k>7</k></n>");
    EXPECT_EQ(Reply(doc), "<ro></ro><def>2</def><use>7</use><n><m></m><k>7</k></n>");
    Exec(doc, "<def>8</def><use>8</use>", true);
    EXPECT_EQ(Reply(doc), "<ro></ro><def>8</def><use>7</use><n><m></m><k>7</k></n>");
    // A read-only node never reports its own change.
    XMLNode* ro = doc.FindNode("ro");
    ro->SetCapturedValue("x");
    EXPECT_FALSE(ro->HasChanged(false));
}

TEST_F(XmlFixture, DeclaredDocumentsBindNamesDeclaredAfterThem)
{
    // Declared documents read their text once the whole program compiled.
    Run(":XML doc { <a addr=late onwrite=later>.</a> }\n:LONG late 7\n:LONG seen 0\n"
        ":FCT later { &seen = }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Reply(doc), "<a>7</a>");
    // The tag gave no id, so one is set here; later stores the id it is handed, which makes seen
    // 4.
    doc.FindNode("a")->id = 4;
    Exec(doc, "<a>8</a>");
    EXPECT_EQ(Long("late"), 8);
    EXPECT_EQ(Long("seen"), 4);
}
