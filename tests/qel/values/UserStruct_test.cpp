/*
 * Builds struct values from definitions and checks how fields are found, read from text, copied,
 * compared and turned into XML nodes. A UserStruct creates its members from the definition's
 * elements, applies their initial texts and can hold further structs and arrays. Fields are
 * reached by a position among its direct members or by a position in the flattened list, which
 * also counts nested fields. The XML runner is shared by all values, so a test that installs one
 * takes it out again at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StructFixtures.h"
#include "values/QelCharArray.h"
#include "values/QelStructArray.h"
#include "values/UserStruct.h"

namespace {

class UserStructTest : public ::testing::Test {
protected:
    // POINT {x: Long, y: Long}; OUTER {a: POINT, b: Long}
    UserStructDef point = Def("POINT", {Member(qtLong, "x"), Member(qtLong, "y")});
    UserStructDef outer = Def("OUTER", {Member(qtUserStruct, "a", "", MakeInfo(0, &point)), Member(qtLong, "b")});
    UserStructDef mixed = Def("MIXED", {Member(qtLong, "n", "7"), Member(qtDouble, "d"),
                                        Member(qtCharArray, "s", "", MakeInfo(4))});
};

}  // namespace

TEST_F(UserStructTest, FlattenedNames)
{
    UserStruct value(outer);
    std::vector<std::string> names;
    for (const auto& member : value.Flattened())
        names.push_back(member.first);
    EXPECT_EQ(names, (std::vector<std::string>{".a", ".a.x", ".a.y", ".b"}));
    // A position in the flattened list, where a nested struct comes before its own fields: .a is
    // 0, .a.x is 1, .a.y is 2.
    EXPECT_EQ(value.Lookup(".a.y"), 2);
    EXPECT_EQ(value.Lookup(".A.Y"), 2);
    EXPECT_EQ(value.Lookup("a.y"), -1);
    // GetItem and GetItemName count direct members only, so b is 1 here but 3 in the flattened
    // list.
    EXPECT_EQ(value.GetItemName("B"), 1);
    EXPECT_EQ(value.GetItemName("c"), -1);
    EXPECT_EQ(value.Lookup(2L).type, qtLong);
    EXPECT_TRUE(value.Lookup(9L).IsEmpty());
    EXPECT_TRUE(value.GetItem(-1).IsEmpty());
    EXPECT_EQ(value.GetItem(0).type, qtUserStruct);
    EXPECT_EQ(value.Name(), "OUTER");
}

TEST_F(UserStructTest, InitialTextsAndTextForm)
{
    UserStruct value(mixed);
    // Each member is followed by a blank and the closing brace brings its own, hence two blanks at
    // the end.
    EXPECT_EQ(value.SValue(true), "{ 7 0 \"\"  }");
    EXPECT_EQ(value.SValue(false), "7 0  ");
    EXPECT_TRUE(value.SetValue("{ 1, 2.5, \"a b\" }"));
    EXPECT_EQ(value.SValue(true), "{ 1 2.5 \"a b\"  }");
}

TEST_F(UserStructTest, ReadingText)
{
    UserStruct value(outer);
    EXPECT_TRUE(value.SetValue("{ {1 2} 3 }"));
    EXPECT_EQ(value.SValue(true), "{ { 1 2  } 3  }");
    EXPECT_EQ(value.Lookup(2L).LValue(), 2);

    UserStruct few(mixed);
    EXPECT_FALSE(few.SetValue("4"));  // the leading field is set
    EXPECT_EQ(few.GetItem(0).LValue(), 4);
    // The token x fills s, and whatever follows the last field is ignored.
    EXPECT_TRUE(few.SetValue("5 6 x extra tokens"));
    EXPECT_EQ(few.SValue(true), "{ 5 6 \"x\"  }");
}

TEST_F(UserStructTest, AssignmentFromStructs)
{
    UserStructDef longDouble = Def("LD", {Member(qtLong, "l"), Member(qtDouble, "d")});
    UserStructDef longDoubleChar = Def("LDC", {Member(qtLong, "l"), Member(qtDouble, "d"), Member(qtChar, "c", "65")});
    UserStructDef longChar = Def("LC", {Member(qtLong, "l"), Member(qtChar, "c")});

    UserStruct source(longDouble);
    source.SetValue("1 2.5");
    UserStruct target(longDoubleChar);
    // The leading fields match in type, so both are copied and c keeps its initial 65, the letter
    // A.
    EXPECT_TRUE(target.SetValue(source.This()));
    EXPECT_EQ(target.SValue(false), "1 2.5 A ");

    UserStruct other(longChar);
    // Double does not match Char in the second field, and the refusal comes before the first is
    // written, so l is still 0.
    EXPECT_FALSE(other.SetValue(source));
    EXPECT_EQ(other.GetItem(0).LValue(), 0);

    long five = 5;
    EXPECT_FALSE(target.SetValue(QelPtr(qtLong, &five)));  // one token for three fields
    // Unlike the refused struct above, a value with too few tokens is written as far as it goes
    // before false is returned.
    EXPECT_EQ(target.GetItem(0).LValue(), 5);
    UserStruct single(Def("S", {Member(qtLong, "l")}));
    EXPECT_TRUE(single.SetValue(QelPtr(qtLong, &five)));
}

TEST_F(UserStructTest, XMLText)
{
    EXPECT_TRUE(UserStruct::IsXML("{ <a>1</a> }"));
    EXPECT_FALSE(UserStruct::IsXML("<a> 1 <b>"));
    UserStruct value(point);
    std::string reply;
    EXPECT_FALSE(value.SetValueXML("<x>1</x>", reply));
    EXPECT_FALSE(reply.empty());

    // A lambda without captures can reach this variable only because it is static.
    static std::string seen;
    UserStruct::InstallXMLRunner([](UserStruct&, const std::string& text, std::string& out) {
        seen = text;
        out = "ran";
        return true;
    });
    EXPECT_TRUE(value.SetValue("  { <x>1</x> }\n"));
    // Outer blanks and braces are stripped; blanks inside the braces reach the runner.
    EXPECT_EQ(seen, " <x>1</x> ");
    UserStruct::InstallXMLRunner(nullptr);
}

TEST_F(UserStructTest, AnInitialTextThatEndsTheBuildLeavesNoMembersBehind)
{
    // A member's XML text can end the build with an error (thrown, as a
    // run-time error is); the members made before it are destroyed, which
    // the sanitizer build's leak check sees.
    UserStruct::InstallXMLRunner([](UserStruct&, const std::string&, std::string&) -> bool { throw 1; });
    const UserStructDef xml = Def("XMLREC", {Member(qtLong, "n", "3"), Member(qtCharArray, "s", "", MakeInfo(8)),
                                             Member(qtUserStruct, "p", "<p>1</p>", MakeInfo(0, &point))});
    // p comes last, so n and s already exist when its text throws.
    EXPECT_THROW(UserStruct value(xml), int);
    UserStruct::InstallXMLRunner(nullptr);
}

TEST_F(UserStructTest, Compare)
{
    UserStructDef renamed = Def("OTHER", {Member(qtLong, "p"), Member(qtLong, "q")});
    UserStruct a(point), b(renamed);
    a.SetValue("1 2");
    b.SetValue("1 2");
    // Names of structs and fields do not count, only their types and values.
    EXPECT_TRUE(a.Compare(b));
    b.SetValue("1 3");
    EXPECT_FALSE(a.Compare(b));
    UserStruct c(mixed);
    EXPECT_FALSE(a.Compare(c));

    UserStruct n1(outer), n2(outer);
    n1.SetValue("{1 2} 3");
    n2.SetValue("{1 2} 3");
    EXPECT_TRUE(n1.Compare(n2));
    n2.SetValue("{1 9} 3");
    EXPECT_FALSE(n1.Compare(n2));
}

TEST_F(UserStructTest, CopiesAreIndependent)
{
    auto source = std::make_unique<UserStruct>(outer);
    source->SetValue("{1 2} 3");
    QelPtr copy = source->Clone();
    ASSERT_EQ(copy.type, qtUserStruct);
    // ptr holds the ComplexObject address, so the cast must pass through that base before it goes
    // down to UserStruct.
    auto* c = static_cast<UserStruct*>(static_cast<ComplexObject*>(copy.ptr));
    EXPECT_EQ(c->SValue(true), "{ { 1 2  } 3  }");
    EXPECT_EQ(c->Lookup(".a.x"), 1);
    EXPECT_NE(c->Lookup(1L).ptr, source->Lookup(1L).ptr);
    copy.Suicide();
    EXPECT_EQ(source->SValue(true), "{ { 1 2  } 3  }");
}

TEST_F(UserStructTest, ADefinitionThatContainsItselfEnds)
{
    UserStructDef node("NODE");
    node.elements.push_back(Member(qtLong, "v"));
    node.elements.push_back(Member(qtUserStruct, "next", "", MakeInfo(0, &node)));
    node.elements.push_back(Member(qtStructArray, "kids", "", MakeInfo(3, &node)));
    UserStruct value(node);
    EXPECT_EQ(value.FieldCount(), 3u);
    // Nested NODE values get no members, which ends the recursion, and the array shows no elements
    // even though 3 were requested.
    EXPECT_EQ(value.SValue(true), "{ 0 {  } {  }  }");
}

TEST_F(UserStructTest, BuildXML)
{
    UserStructDef withArray = Def("W", {Member(qtLong, "n"), Member(qtUserStruct, "p", "", MakeInfo(0, &point)),
                                        Member(qtStructArray, "list", "", MakeInfo(2, &point))});
    UserStruct value(withArray);
    static_cast<QelStructArray*>(static_cast<ComplexObject*>(value.GetItem(2).ptr))->SetReady(2);
    XMLNode root = NamedNode("root");
    value.BuildXML(&root);
    EXPECT_EQ(Tree(root), "root\n  n\n  p\n    x\n    y\n  list\n    list[1]\n      x\n      y\n"
                           "    list[2]\n      x\n      y\n");
    // Bindings: the value itself, then 1-based member and element subscripts.
    const NodeAttr& n = root.Children()[0]->Attributes();
    EXPECT_EQ(n.Extra().addr.base.ptr, static_cast<ComplexObject*>(&value));
    EXPECT_EQ(n.Extra().addr.subs, std::vector<int32_t>{1});
    const NodeAttr& px = root.Children()[1]->Children()[0]->Attributes();
    // Read from the outside in: member 2 is p, and its member 1 is x.
    EXPECT_EQ(px.Extra().addr.subs, (std::vector<int32_t>{2, 1}));
    const NodeAttr& list = root.Children()[2]->Attributes();
    EXPECT_TRUE(list.isArray);
    EXPECT_EQ(list.Extra().subNodeArray.subs, std::vector<int32_t>{3});
    const NodeAttr& second = root.Children()[2]->Children()[1]->Attributes();
    EXPECT_EQ(second.Extra().nodes.subs, (std::vector<int32_t>{3, 2}));
    // Member 3 is list, then element 2, then its field 2, which is y.
    EXPECT_EQ(root.Children()[2]->Children()[1]->Children()[1]->Attributes().Extra().addr.subs, (std::vector<int32_t>{3, 2, 2}));
}
