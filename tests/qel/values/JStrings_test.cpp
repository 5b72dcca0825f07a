/*
 * Checks a list of lines that each carry an object pointer and a number: adding, deleting,
 * searching and writing out. Much of it pins down that an index past the end is harmless, giving
 * empty values or changing nothing.
 */
#include <gtest/gtest.h>

#include "io/BufferPath.h"
#include "values/JStrings.h"

namespace {
struct Item : JObject {};
}  // namespace

TEST(JStrings, LinesAndOutOfRangeAccess)
{
    JStrings list;
    // Lives on the stack and is destroyed before the list, so the list must not delete the objects
    // it holds.
    Item item;
    EXPECT_EQ(list.Add("alpha"), 1u);
    EXPECT_EQ(list.AddObject("beta", &item, 7), 2u);
    // Characters alone: 5 + 4, with no line ends.
    EXPECT_EQ(list.TotalSize(), 9u);
    EXPECT_EQ(list.GetJObject(1), &item);
    EXPECT_EQ(list.GetIntValue(1), 7);
    EXPECT_EQ(list.GetIntValue(9), 0);
    EXPECT_EQ(list.GetJObject(9), nullptr);
    list.Strings(5) = "scribbled";
    EXPECT_EQ(list.Strings(5), "");
    EXPECT_EQ(list.GetStringObject(9).text, "");
    list.SetJObject(9, &item);   // nothing
    EXPECT_EQ(list.FindObj(&item, 0), 1);
    // The search starts at index 2, past the match at 1.
    EXPECT_EQ(list.FindObj(&item, 2), -1);
}

TEST(JStrings, InsertDeleteResize)
{
    JStrings list;
    list.InsertObject(0, "only", nullptr);
    EXPECT_EQ(list.Count(), 1u);
    list.Resize(3);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Strings(2), "");
    EXPECT_EQ(list.GetIntValue(2), 0);
    list.Insert(1, "second");
    list.Delete(9);
    EXPECT_EQ(list.Count(), 4u);
    list.Resize(0);
    for (const char* s : {"0", "1", "2", "3", "4"})
        list.Append(std::string(s));
    list.Delete(2);
    EXPECT_EQ(list.Strings(2), "3");
    list.Append(list);
    // Five lines less one, doubled by appending the list to itself.
    EXPECT_EQ(list.Count(), 8u);
}

TEST(JStrings, FindAndFindIn)
{
    JStrings list;
    list.Add("Air temp");
    list.Add("Leaf temp");
    EXPECT_EQ(list.FindIn("TEMP", 1), 1);
    // Empty text matches at the starting index.
    EXPECT_EQ(list.FindIn("", 1), 1);
    EXPECT_EQ(list.Find("Leaf Temp", 0), 1);
    // Find needs the whole line, though not its case; FindIn accepts a part.
    EXPECT_EQ(list.Find("Leaf", 0), -1);
    EXPECT_EQ(list.FindIn("leaf", 5), -1);
}

TEST(JStrings, SaveToPath)
{
    JStrings list;
    list.Add("a");
    list.Add("bc");
    BufferPath plain;
    list.SaveToPath(&plain);
    EXPECT_EQ(plain.MakeString(), "a\nbc\n");
    BufferPath framed;
    list.SaveToPath(&framed, "<", ">");
    EXPECT_EQ(framed.MakeString(), "<a><bc>");
    list.SaveToPath(nullptr);   // nothing to write to
}
