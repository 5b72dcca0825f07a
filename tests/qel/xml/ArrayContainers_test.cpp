// Array containers: element nodes follow the bound arrays, [n] tags set the
// arrays' length, and the arrays are captured and reverted whole.
#include "XmlFixture.h"
#include "values/UserStruct.h"

namespace {

const char* const kProgram =
    ":INT vals[3] { 1 2 3 }\n"
    ":LONG other[2] { 7 8 }\n"
    ":STRUCT pt { :INT x 0 :INT y 0 }\n"
    ":pt pts[2] { {1 2} {3 4} }\n"
    ":XML doc { <vals nodearray=vals>.</vals><pair nodearray=vals subnodearray=pts>.</pair> }\n"
    ":FCT main { }\n";

uint32_t Ready(const QelPtr& array)
{
    return IsArray(array)->Ready();
}

}  // namespace

TEST_F(XmlFixture, ElementNodesFollowTheArrays)
{
    Run(kProgram);
    XMLInfo& doc = Doc("doc");
    EXPECT_EQ(Reply(doc, "vals"), "<vals><vals[1]>1</vals[1]><vals[2]>2</vals[2]><vals[3]>3</vals[3]></vals>");
    XMLNode* vals = doc.FindNode("vals");
    EXPECT_EQ(vals->Children()[2]->id, 3);
    // Both arrays: the shorter one decides, and each element node has the
    // STRUCT's fields.
    EXPECT_EQ(Reply(doc, "pair"),
              "<pair><pair[1]>1<x>1</x><y>2</y></pair[1]><pair[2]>2<x>3</x><y>4</y></pair[2]></pair>");

    // Shrinking keeps the nodes but not as live ones; growing brings them back.
    IsArray(Symbol("vals"))->SetReady(1);
    EXPECT_EQ(Reply(doc, "vals"), "<vals><vals[1]>1</vals[1]></vals>");
    EXPECT_EQ(doc.FindNode("vals vals[2]"), nullptr);
    std::string names;
    EXPECT_EQ(vals->GetNodeNames(names), 3);
    EXPECT_EQ(names, "\"vals[1]\"\n\"vals[2]\"\n\"vals[3]\"\n");
    XMLNode* second = vals->Children()[1].get();
    IsArray(Symbol("vals"))->SetReady(3);
    EXPECT_EQ(doc.FindNode("vals vals[2]"), second);
}

TEST_F(XmlFixture, IndexedTagsSetTheArraysLength)
{
    Run(kProgram);
    XMLInfo& doc = Doc("doc");
    Exec(doc, "<vals><vals[5]>9</vals[5]></vals>");
    EXPECT_EQ(Ready(Symbol("vals")), 5u);
    EXPECT_EQ(Reply(doc, "vals"),
              "<vals><vals[1]>1</vals[1]><vals[2]>2</vals[2]><vals[3]>3</vals[3]><vals[4]>0</vals[4]>"
              "<vals[5]>9</vals[5]></vals>");
    // The name before the bracket is not compared.
    Exec(doc, "<vals><x[2]>.</x[2]></vals>");
    EXPECT_EQ(Ready(Symbol("vals")), 2u);
    Exec(doc, "<vals><v[0]>4</v[0]></vals>");
    EXPECT_EQ(Reply(doc, "vals"), "<vals><vals[1]>1</vals[1]><vals[2]>2</vals[2]><vals[3]>4</vals[3]></vals>");
    // Setting v[1] ... v[3] in turn rebuilds a three-element array.
    Exec(doc, "<vals><v[1]>5</v[1]><v[2]>6</v[2]><v[3]>7</v[3]></vals>");
    EXPECT_EQ(Reply(doc, "vals"), "<vals><vals[1]>5</vals[1]><vals[2]>6</vals[2]><vals[3]>7</vals[3]></vals>");
    // An index no array is grown to from text names nothing.
    bool result = true;
    EXPECT_EQ(Exec(doc, "<vals><v[70000]>1</v[70000]><v[-2]>1</v[-2]></vals>", false, &result),
              "ERROR: Can't find tag 'v[70000]'\nERROR: Can't find tag 'v[-2]'\n");
    EXPECT_FALSE(result);
    EXPECT_EQ(Ready(Symbol("vals")), 3u);
}

TEST_F(XmlFixture, ArraysAreCapturedRevertedAndEmptiedWhole)
{
    Run(kProgram);
    XMLInfo& doc = Doc("doc");
    XMLNode* vals = doc.FindNode("vals");
    vals->CaptureValue();
    EXPECT_FALSE(vals->HasChanged(true));
    Exec(doc, "<vals><v[4]>4</v[4]><vals[1]>0</vals[1]></vals>");
    EXPECT_TRUE(vals->HasChanged(false));
    doc.RevertThis(vals);
    EXPECT_EQ(Reply(doc, "vals"), "<vals><vals[1]>1</vals[1]><vals[2]>2</vals[2]><vals[3]>3</vals[3]></vals>");
    // An empty value empties both arrays.
    Exec(doc, "<pair></pair>");
    EXPECT_EQ(Ready(Symbol("vals")), 0u);
    EXPECT_EQ(Ready(Symbol("pts")), 0u);
    EXPECT_EQ(Reply(doc, "pair"), "<pair></pair>");
}

TEST_F(XmlFixture, AContainerWithoutArraysIsReported)
{
    Run(":LONG n 4\n:XML doc { <data><vals nodearray=n>.</vals></data> }\n:FCT main { }\n");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Messages().front(), "XMLNode 'A' attr with no arrays");
    EXPECT_NE(std::find(reports[0].begin(), reports[0].end(), "Details: /data/vals"), reports[0].end())
        << ::testing::PrintToString(reports[0]);
    EXPECT_TRUE(Doc("doc").FindNode("data vals")->IsContainer());
}

TEST_F(XmlFixture, StructValuesTakeAndGiveTagText)
{
    Run(":STRUCT pt { :INT x 0 :INT y 0 }\n:STRUCT box { :CHAR name[8] \"b\" :pt corner :pt path[2] }\n"
        ":box b { }\n:CHAR shown[200] \"\"\n:CHAR set[200] \"\"\n:LONG n 9\n"
        ":FCT main { shown \"?\" b XMEXEC DROP\n"
        "  set \"<corner><y>5</y></corner><path><path[2]><x>7</x></path[2]></path><name>\\\"c\\\"</name>\" b XMEXEC "
        "&n = }\n");
    EXPECT_EQ(Text("shown"), "<name>\"b\"</name><corner><x>0</x><y>0</y></corner><path></path>");
    EXPECT_EQ(Long("n"), 0);
    EXPECT_EQ(Symbol("b").SValue(false), "c 0 5  { 0 0  } { 7 0  }  ");
    // Assigning tag text to a STRUCT: fields that no tag names stay.
    UserStruct* b = static_cast<UserStruct*>(static_cast<ComplexObject*>(Symbol("b").ptr));
    EXPECT_TRUE(b->SetValue("{ <corner><x>3</x></corner> }"));
    EXPECT_EQ(Symbol("b").SValue(false), "c 3 5  { 0 0  } { 7 0  }  ");
    std::string reply;
    EXPECT_FALSE(b->SetValueXML("<nosuch>1</nosuch>", reply));
    EXPECT_EQ(reply, "ERROR: Can't find tag 'nosuch'\n");
}
