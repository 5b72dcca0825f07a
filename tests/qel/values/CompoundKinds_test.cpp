/*
 * Makes array, struct and struct-definition values through QelPtr and checks their size, contents,
 * copies and printed form. A handle with a type and a null address serves as the pattern: Make
 * returns a handle to new storage, which the test releases with Suicide. Clones have storage of
 * their own and need their own Suicide.
 */
#include <gtest/gtest.h>

#include "StructFixtures.h"
#include "values/QelStructArray.h"
#include "values/QelTypedArrays.h"
#include "values/UserStruct.h"

TEST(CompoundKinds, MakeArrays)
{
    const QelType codes[] = {qtCharArray, qtIntArray, qtLongArray, qtFloatArray, qtDoubleArray, qtPtrArray};
    for (QelType code : codes) {
        QelPtr array = QelPtr(code, nullptr).Make(MakeInfo(10u));
        ASSERT_EQ(array.type, code);
        QelArray* a = IsArray(array);
        ASSERT_NE(a, nullptr) << code;
        EXPECT_EQ(a->Code(), code);
        EXPECT_EQ(a->Size(), 10u);
        // MakeInfo(10u) gives room for ten elements, of which none is filled yet.
        EXPECT_EQ(a->Ready(), 0u);
        array.Suicide();
    }
}

TEST(CompoundKinds, StructValuesAndArrays)
{
    UserStructDef point = Def("POINT", {Member(qtLong, "x", "3"), Member(qtDouble, "y")});
    QelPtr value = QelPtr(qtUserStruct, nullptr).Make(MakeInfo(0, &point));
    ASSERT_EQ(value.type, qtUserStruct);
    // x starts from its default 3, and y, which has none, from 0.
    EXPECT_EQ(value.SValue(true), "{ 3 0  }");
    EXPECT_EQ(value.GetSub(0).LValue(), 3);
    EXPECT_TRUE(value.GetSub(5).IsEmpty());

    QelPtr copy = value.Clone();
    EXPECT_TRUE(copy.Compare(value));
    // The change stays in the copy until SetValue carries it back into value.
    copy.GetSub(0).SetValue(4L);
    EXPECT_FALSE(copy.Compare(value));
    EXPECT_TRUE(value.SetValue(copy));
    EXPECT_EQ(value.SValue(true), "{ 4 0  }");

    QelPtr array = QelPtr(qtStructArray, nullptr).Make(MakeInfo(3, &point));
    ASSERT_EQ(array.type, qtStructArray);
    EXPECT_EQ(IsArray(array)->Size(), 3u);
    EXPECT_EQ(array.GetSub(1).SValue(true), "{ 3 0  }");
    EXPECT_TRUE(array.AppendValue(1L) == false);
    IsArray(array)->AppendPtr(value);
    // Printing covers just the one appended struct, though the array was made with size 3.
    EXPECT_EQ(array.SValue(true), "{ { 4 0  }  }");
    QelPtr arrays = array.Clone();
    EXPECT_TRUE(arrays.Compare(array));

    // The structs were made from point, a local, so they are released before it goes.
    arrays.Suicide();
    array.Suicide();
    copy.Suicide();
    value.Suicide();

    // Without a definition: a STRUCT with no members.
    QelPtr bare = QelPtr(qtUserStruct, nullptr).Make(MakeInfo());
    EXPECT_EQ(bare.SValue(true), "{  }");
    bare.Suicide();
}

TEST(CompoundKinds, Definitions)
{
    QelPtr def = QelPtr(qtStructDef, nullptr).Make(MakeInfo());
    ASSERT_NE(def.ptr, nullptr);
    auto* d = static_cast<UserStructDef*>(def.ptr);
    EXPECT_TRUE(d->elements.empty());
    d->name = "P";
    d->elements.push_back(Member(qtLong, "x"));
    QelPtr copy = def.Clone();
    ASSERT_NE(copy.ptr, def.ptr);
    EXPECT_EQ(static_cast<UserStructDef*>(copy.ptr)->name, "P");
    EXPECT_TRUE(static_cast<UserStructDef*>(copy.ptr)->Compare(*d));
    EXPECT_EQ(def.SValue(true), "{ Unknown! }");
    copy.Suicide();
    def.Suicide();
}
