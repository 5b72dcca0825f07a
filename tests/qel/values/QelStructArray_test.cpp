/*
 * Tests arrays whose elements are whole structs, built from one definition that acts as the
 * template for new elements. Text is the usual way in and out: a struct reads its members from
 * text, and SValue shows the array's ready elements as nested blocks. The cases cover what happens
 * when a value's definition differs from the template, when the array is full or locked, and when
 * an index lies outside it. Copies must be deep, since elements are objects of their own.
 */
#include <gtest/gtest.h>

#include "StructFixtures.h"
#include "values/QelStructArray.h"
#include "values/QelTypedArrays.h"

namespace {

class QelStructArrayTest : public ::testing::Test {
protected:
    UserStructDef pair = Def("PAIR", {Member(qtLong, "a"), Member(qtLong, "b")});

    // Makes a struct of the fixture's definition from text: "1 9" sets a to 1 and b to 9.
    UserStruct Value(const std::string& text)
    {
        UserStruct value(pair);
        value.SetValue(text);
        return value;
    }
};

}  // namespace

TEST_F(QelStructArrayTest, AppendRule)
{
    QelStructArray array(3, pair);
    EXPECT_EQ(array.Size(), 3u);
    EXPECT_EQ(array.Ready(), 0u);
    // The three places made by the constructor are filled first, so the size stays 3; the fourth
    // append grows it to 4.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(array.AppendStruct(Value(std::to_string(i) + " 9")), 0);
    EXPECT_EQ(array.Size(), 3u);
    EXPECT_EQ(array.AppendStruct(Value("3 9")), 0);
    EXPECT_EQ(array.Size(), 4u);
    EXPECT_EQ(array.SValue(true), "{ { 0 9  } { 1 9  } { 2 9  } { 3 9  }  }");

    QelStructArray locked(2, pair);
    locked.Lock();
    locked.AppendStruct(Value("1 1"));
    locked.AppendStruct(Value("2 2"));
    // Both places are taken and the lock forbids growth, so the append returns -1 and the contents
    // stay.
    EXPECT_EQ(locked.AppendStruct(Value("3 3")), -1);
    EXPECT_EQ(locked.Ready(), 2u);
}

TEST_F(QelStructArrayTest, ElementsOfAnotherDefinition)
{
    UserStructDef other = Def("OTHER", {Member(qtDouble, "x")});
    UserStruct foreign(other);
    foreign.SetValue("2.5");
    QelStructArray array(1, pair);
    // Into free room: STRUCT assignment, which leaves the element as it was.
    EXPECT_EQ(array.AppendStruct(foreign), 0);
    // The append counts as a success and the element becomes ready, but it still shows the
    // template's zeros because no member was taken over.
    EXPECT_EQ(array.SValue(false), "{ 0 0  } ");
    array.Set(0, foreign.This());
    EXPECT_EQ(array.SValue(false), "{ 0 0  } ");
    // Growing: a value of other member types is refused.
    EXPECT_EQ(array.AppendStruct(foreign), -1);
    EXPECT_EQ(array.Size(), 1u);
    // The same member types under another name: the copy keeps its own.
    UserStruct renamed(Def("RENAMED", {Member(qtLong, "p"), Member(qtLong, "q")}));
    renamed.SetValue("5 6");
    EXPECT_EQ(array.AppendStruct(renamed), 0);
    // Member types decide whether a value may be added by growth; the struct's name and its member
    // names may differ.
    EXPECT_EQ(array.Element(1)->Name(), "RENAMED");
    EXPECT_EQ(array.SValue(false), "{ 0 0  } { 5 6  } ");
}

TEST_F(QelStructArrayTest, NumbersAreRefused)
{
    QelStructArray array(1, pair);
    long n = 4;
    // A struct element has no number, so plain numbers are refused on the way in and read as 0 on
    // the way out. Text and struct handles are the accepted forms.
    EXPECT_EQ(array.AppendPtr(QelPtr(qtLong, &n)), -1);
    EXPECT_EQ(array.AppendLong(1), -1);
    EXPECT_EQ(array.AppendDouble(1), -1);
    EXPECT_EQ(array.GetLong(0), 0);
    EXPECT_EQ(array.Append("{5 6}"), 0);
    EXPECT_EQ(array.SValue(false), "{ 5 6  } ");
    UserStruct v = Value("7 8");
    EXPECT_EQ(array.AppendPtr(v.This()), 0);
    EXPECT_EQ(array.Ready(), 2u);
}

TEST_F(QelStructArrayTest, ReadingText)
{
    // One outer pair of braces is dropped, pair or not: without it, the
    // blocks' own braces are the ones taken away.
    QelStructArray bare(0, pair);
    // Dropping the braces leaves "1 2", and each number is then read as a block of its own. Each
    // sets the first member and leaves the second at 0, giving two elements where one might be
    // expected.
    bare.SetValue("{1 2}");
    EXPECT_EQ(bare.SValue(false), "{ 1 0  } { 2 0  } ");

    QelStructArray array(0, pair);
    EXPECT_TRUE(array.SetValue("{ {1 2} {3 4} }"));
    EXPECT_EQ(array.Ready(), 2u);
    EXPECT_EQ(array.SValue(true), "{ { 1 2  } { 3 4  }  }");
    // The 9 shows that the index is written. The first element is reported although the second
    // holds larger numbers.
    uint32_t index = 9;
    EXPECT_TRUE(array.MaxIndex(index));
    EXPECT_EQ(index, 0u);
}

TEST_F(QelStructArrayTest, InsertMovesElementsAsValues)
{
    QelStructArray array(0, pair);
    array.SetValue("{ {1 1} {2 2} }");
    QelStructArray one(0, pair);
    one.SetValue("{ {0 0} }");
    array.Insert(0, one);
    EXPECT_EQ(array.SValue(false), "{ 0 0  } { 1 1  } { 2 2  } ");
    // The array is not locked, so deleting gives the place back and the size drops from 3 to 2.
    array.Delete(0, 1);
    EXPECT_EQ(array.SValue(false), "{ 1 1  } { 2 2  } ");
    EXPECT_EQ(array.Size(), 2u);
}

TEST_F(QelStructArrayTest, Compare)
{
    QelStructArray a(3, pair), b(3, pair);
    a.SetValue("{ {1 2} }");
    b.SetValue("{ {1 2} }");
    EXPECT_TRUE(a.Compare(b));
    b.Element(2)->SetValue("5 5");  // outside the ready part, still compared
    EXPECT_FALSE(a.Compare(b));
    // The size is the same, but no element is ready and the first one still holds zeros.
    QelStructArray shorter(3, pair);
    EXPECT_FALSE(a.Compare(shorter));
}

TEST_F(QelStructArrayTest, FindRuns)
{
    QelStructArray a(0, pair), b(0, pair), empty(0, pair);
    a.SetValue("{ {1 2} }");
    b.SetValue("{ {1 2} }");
    // An array finds itself at 0, and an empty run is found at 0 in a non-empty array but not in
    // an empty one. A separate array with equal values is not found; to look for a struct by its
    // value, pass a struct handle.
    EXPECT_EQ(a.Find(a), 0);
    EXPECT_EQ(a.Find(empty), 0);
    EXPECT_EQ(a.Find(b), -1);
    EXPECT_EQ(empty.Find(empty), -1);
    UserStruct v = Value("1 2");
    EXPECT_EQ(a.Find(v.This()), 0);  // a STRUCT value by its text form
}

TEST_F(QelStructArrayTest, FakeElementIsTheTemplate)
{
    QelStructArray array(1, pair);
    // Indexes 5 and 9 both lie outside the array and lead to the same spare element, so what is
    // written through one is read through the other.
    QelPtr outside = array.GetPtr(5);
    ASSERT_EQ(outside.type, qtUserStruct);
    outside.SetValue("7 8");
    EXPECT_EQ(array.GetPtr(9).SValue(true), "{ 7 8  }");
}

TEST_F(QelStructArrayTest, CloneIsDeep)
{
    QelStructArray array(0, pair);
    array.SetValue("{ {1 2} }");
    array.Lock();
    QelPtr copy = array.Clone();
    // The downcast holds because a clone has the same class as its source. The caller owns the
    // clone and must destroy it.
    auto* c = static_cast<QelStructArray*>(IsArray(copy));
    EXPECT_TRUE(c->Locked());
    // Changing the source after cloning shows that the copy has its own elements and not handles
    // to the old ones.
    array.Element(0)->SetValue("9 9");
    EXPECT_EQ(c->SValue(false), "{ 1 2  } ");
    EXPECT_EQ(c->Name(), "PAIR");
    copy.Suicide();
}

TEST_F(QelStructArrayTest, BuildXMLShallow)
{
    QelStructArray array(0, pair);
    array.SetValue("{ {1 2} {3 4} }");
    XMLNode node = NamedNode("list");
    // With true, each element gets a node but its members get none. Node names and subscripts
    // count from 1, so the second child carries subscript 2.
    array.BuildXML(&node, true);
    EXPECT_EQ(Tree(node), "list\n  list[1]\n  list[2]\n");
    EXPECT_TRUE(node.Children()[0]->Attributes().Extra().nodes.subs.empty());
    EXPECT_EQ(node.Children()[1]->Attributes().Extra().addr.subs, std::vector<int32_t>{2});
}

TEST(QelArrayXML, OnlyContainersGetElementNodes)
{
    QelLongArray array;
    array.SetValue("5 6");
    XMLNode plain = NamedNode("v");
    // A number array adds children just when the node's attributes mark it as an array; the plain
    // node stays a leaf.
    array.BuildXML(&plain, false);
    EXPECT_TRUE(plain.Children().empty());
    NodeAttr container;
    container.isArray = true;
    XMLNode node = NamedNode("v", container);
    array.BuildXML(&node, false);
    EXPECT_EQ(Tree(node), "v\n  v[1]\n  v[2]\n");
}
