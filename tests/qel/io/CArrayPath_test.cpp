/*
 * Exercises a path whose storage is a char array that belongs to someone else. Reading moves the
 * path's own position, while appending and moving the fill change the array's ready count, so the
 * cases check both sides. The remaining cases cover a full or locked array, an unbound or closed
 * path, and an array resized behind the path's back.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestCharArray.h"
#include "io/CArrayPath.h"
#include "io/PathAccess.h"

namespace {

TEST(CArrayPath, ReadsTheReadyTextAndAppendsToIt) {
    TestCharArray array(4, "ab");
    CArrayPath path(&array);
    EXPECT_TRUE(path.IsValid());
    EXPECT_EQ(path.Type(), ptCharArray);
    EXPECT_EQ(path.GetFill(), 2u);
    EXPECT_EQ(path.GetSize(), 4u);
    EXPECT_EQ(path.GetChar(), 'a');

    EXPECT_EQ(output_string(&path, "xyz"), 3);
    EXPECT_EQ(array.ReadyText(), "abxyz");   // grew by one past its capacity
    EXPECT_EQ(path.GetFill(), 5u);
    EXPECT_EQ(path.GetSize(), 5u);
    // MakeString without arguments starts at the read position, so the 'a' already read is
    // missing.
    EXPECT_EQ(path.MakeString(), "bxyz");

    path.SetFill(1, srStart);
    EXPECT_EQ(array.Ready(), 1u);
}

TEST(CArrayPath, ALockedFullArrayRefusesWrites) {
    TestCharArray array(2, "ab", true);
    CArrayPath path(&array);
    EXPECT_EQ(path.AddChar('c'), -1);
    EXPECT_EQ(path.GetError(), peWriteRefused);
    EXPECT_FALSE(path.Grow(3));
    EXPECT_EQ(array.ReadyText(), "ab");
}

TEST(CArrayPath, TerminatedTextNeedsRoomForTheTerminator) {
    TestCharArray full(5, "abcde");
    CArrayPath path(&full);
    // All 5 places are taken, so no zero byte fits and the C string comes back empty; the capacity
    // of 6 below leaves room.
    EXPECT_STREQ(path.DataAsCStr(), "");
    EXPECT_EQ(path.MakeString(), "abcde");

    TestCharArray roomy(6, "abcde");
    CArrayPath other(&roomy);
    other.GetChar();
    EXPECT_STREQ(other.DataAsCStr(), "bcde");
}

TEST(CArrayPath, DirectAccessStopsAtTheCapacity) {
    TestCharArray array(6, "abc");
    CArrayPath path(&array);
    // Of the ten stars only indexes 4 and 5 lie below the capacity of 6; index 3 keeps its zero
    // byte, and the write at 7 is dropped whole.
    path.Set(4, '*', 10);
    path.Set(7, '!', 1);
    EXPECT_EQ(path.MakeString(0, 99), std::string("abc\0**", 6));
    EXPECT_EQ(path.DataAt(6), nullptr);
    EXPECT_TRUE(path.Grow(2));
    EXPECT_EQ(path.GetSize(), 8u);
    // Direct writes past the fill do not count as ready text.
    EXPECT_EQ(array.Ready(), 3u);
}

TEST(CArrayPath, ResetEmptiesTheArrayButCloseLeavesItAlone) {
    TestCharArray array(4, "abc");
    CArrayPath path(&array);
    path.Close();
    EXPECT_FALSE(path.IsValid());
    EXPECT_EQ(path.GetSize(), 0u);
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(array.ReadyText(), "abc");

    EXPECT_TRUE(path.Open(&array));
    path.Reset();
    EXPECT_EQ(array.Ready(), 0u);
    EXPECT_EQ(array.Size(), 4u);
}

TEST(CArrayPath, UnboundPathRefusesEverything) {
    CArrayPath path;
    EXPECT_FALSE(path.IsValid());
    EXPECT_FALSE(path.Open(nullptr));
    EXPECT_EQ(path.GetSize(), 0u);
    EXPECT_EQ(path.AddChar('a'), -1);
    EXPECT_EQ(path.DataAt(0), nullptr);
    EXPECT_STREQ(NtsFromPath(&path), "");
}

TEST(CArrayPath, ShrinkingTheArrayBehindThePathIsSafe) {
    TestCharArray array(8, "abcdefgh");
    CArrayPath path(&array);
    array.Resize(2);
    EXPECT_EQ(path.GetChar(), 'a');
    EXPECT_EQ(path.GetChar(), 'b');
    EXPECT_EQ(path.GetChar(), -1);
    EXPECT_EQ(path.MakeString(0, 99), "ab");
}

}  // namespace
