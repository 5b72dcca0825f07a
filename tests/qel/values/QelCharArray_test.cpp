#include <gtest/gtest.h>

#include <string>

#include "values/MemoryBudget.h"
#include "values/QelCharArray.h"

TEST(QelCharArray, MadeFromAString)
{
    QelCharArray text(std::string("ab\0cd", 5));
    EXPECT_EQ(text.Size(), 5u);
    EXPECT_EQ(text.Ready(), 5u);
    EXPECT_EQ(text.ElementSize(), 1u);
    EXPECT_EQ(text.MakeString(), std::string("ab\0cd", 5));
    QelCharArray part(std::string("cd"));
    EXPECT_EQ(text.Find(part), 3);
}

TEST(QelCharArray, TextForms)
{
    QelCharArray ab(std::string("ab"));
    EXPECT_EQ(ab.SValue(true), "\"ab\"");
    EXPECT_EQ(ab.SValue(false), "ab");
    QelCharArray list(std::string("{1 }"));
    EXPECT_EQ(list.SValue(true), "{1 }");
    EXPECT_EQ(list.SValue(false), "{1 }");
    QelCharArray empty(4u);
    EXPECT_EQ(empty.SValue(true), "\"\"");
    QelCharArray escaped(std::string("a\"b\n"));
    EXPECT_EQ(escaped.SValue(true), "\"a\\\"b\\n\"");
}

TEST(QelCharArray, AssignmentFromText)
{
    QelCharArray text(2u);
    EXPECT_TRUE(text.SetValue(std::string("\"a\\tb\"")));
    EXPECT_EQ(text.MakeString(), "a\tb");
    EXPECT_EQ(text.SValue(true), "\"a\\tb\"");

    // A quote at one end only is kept; no escapes are read then.
    text.SetValue("\"ab\\t");
    EXPECT_EQ(text.MakeString(), "\"ab\\t");
    text.SetValue(std::string("\""));
    EXPECT_EQ(text.MakeString(), "\"");

    // A locked array keeps what fits.
    QelCharArray small(3u);
    small.Lock();
    small.SetValue("abcdef");
    EXPECT_EQ(small.MakeString(), "abc");
}

TEST(QelCharArray, AssignmentFromValues)
{
    QelCharArray source(std::string("x\"y\\z"));
    QelCharArray copy(0u);
    EXPECT_TRUE(copy.SetValue(source.This()));
    EXPECT_EQ(copy.MakeString(), "x\"y\\z");
    EXPECT_TRUE(copy.SetValue(copy.This()));  // itself
    EXPECT_EQ(copy.MakeString(), "x\"y\\z");

    double d = 2.5;
    copy.SetValue(QelPtr(qtDouble, &d));
    EXPECT_EQ(copy.MakeString(), "2.5");
}

TEST(QelCharArray, Initialize)
{
    QelCharArray text(0u);
    EXPECT_TRUE(text.Initialize("{72 105}"));
    EXPECT_EQ(text.MakeString(), "Hi");
    EXPECT_TRUE(text.Initialize("{ 0x41 66 }"));
    EXPECT_EQ(text.MakeString(), "AB");
    EXPECT_TRUE(text.Initialize("{65, 66}"));  // the numbers end at the comma
    EXPECT_EQ(text.MakeString(), "A");
    EXPECT_TRUE(text.Initialize("72 105"));
    EXPECT_EQ(text.MakeString(), "72 105");
    EXPECT_TRUE(text.Initialize("{}"));
    EXPECT_EQ(text.MakeString(), "");
}

TEST(QelCharArray, Elements)
{
    QelCharArray text(2u);
    text.Set(0, QelPtr());  // a handle with no value sets 0
    long v = 200;
    text.Set(1, QelPtr(qtLong, &v));
    EXPECT_EQ(text.GetLong(1), -56);
    EXPECT_EQ(text.AppendLong(300), 0);
    EXPECT_EQ(text.GetLong(0), 44);  // appended at ready 0
    EXPECT_EQ(text.AppendDouble(-1.9), 0);
    EXPECT_EQ(text.GetLong(1), -1);
}

TEST(QelCharArray, AppendPtr)
{
    QelCharArray text(std::string("ab"));
    QelCharArray more(std::string("c\0d", 3));
    EXPECT_EQ(text.AppendPtr(more.This()), 0);
    EXPECT_EQ(text.MakeString(), "abc");  // up to the zero byte
    int16_t code = 'Z';
    EXPECT_EQ(text.AppendPtr(QelPtr(qtInt, &code)), 0);
    EXPECT_EQ(text.MakeString(), "abcZ");
    EXPECT_EQ(text.AppendPtr(text.This()), 0);
    EXPECT_EQ(text.MakeString(), "abcZabcZ");
    QelPtr pointer(qtPtr, nullptr);
    EXPECT_EQ(text.AppendPtr(pointer), -1);
}

// Bytes go into the room past the ready part first; the array grows once
// for the rest, stops where a locked array ends, and at the largest
// storage, as appends one by one do.
TEST(QelCharArray, AppendBytesFillsTheRoomThenGrowsOrStops)
{
    QelCharArray text(4u);
    text.SetReady(1);
    EXPECT_EQ(text.AppendBytes("b\0cdefg", 7), 7u);
    EXPECT_EQ(text.Size(), 8u);
    EXPECT_EQ(text.Ready(), 8u);
    EXPECT_EQ(text.MakeString().substr(1), std::string("b\0cdefg", 7));
    EXPECT_EQ(text.Append("hi"), 0);
    EXPECT_EQ(text.Size(), 10u);

    QelCharArray locked(3u);
    locked.Lock();
    EXPECT_EQ(locked.AppendBytes("wxyz", 4), 3u);
    EXPECT_EQ(locked.MakeString(), "wxy");
    EXPECT_EQ(locked.Append("q"), -1);

    // The largest storage; growing into it holds the storage grown out of
    // too, which the budget is made large enough for.
    const uint32_t most = 256u * 1024 * 1024;
    const uint64_t limit = MemoryBudget::Limit();
    MemoryBudget::SetLimit(MemoryBudget::Used() + 2ull * most + (1u << 20));
    QelCharArray large(most - 2);
    large.SetReady(most - 2);
    EXPECT_EQ(large.Append("abcde"), -1);
    EXPECT_EQ(large.Size(), most);
    EXPECT_EQ(large.Ready(), most);
    EXPECT_EQ(large.GetLong(most - 1), 'b');
    MemoryBudget::SetLimit(limit);
}

TEST(CharArrayAdapter, GetAndSet)
{
    CharArrayAdapter none;
    EXPECT_EQ(none.Get(), "");
    EXPECT_EQ(none.Set("x"), 0);

    QelCharArray text(std::string("old"));
    CharArrayAdapter adapter(&text);
    EXPECT_EQ(adapter.Set("new text"), 0);
    EXPECT_EQ(adapter.Get(), "new text");
    text.Lock();
    EXPECT_EQ(adapter.Set("0123456789"), -1);
    EXPECT_EQ(adapter.Get(), "01234567");
}
