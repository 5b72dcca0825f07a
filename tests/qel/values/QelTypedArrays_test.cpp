/*
 * Tests the behaviour shared by the number and character arrays. An array has a size, the places
 * it owns, and a ready count, the places in use. Printing, filling and comparing go by the ready
 * count, while single reads are bounded by the size. An unlocked array grows when it is full and
 * shrinks on deletion; a locked one keeps its size and takes what fits. Several cases pass an
 * array to itself, where the old elements must be read before they are overwritten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "values/QelCharArray.h"
#include "values/QelTypedArrays.h"

namespace {

// Appends the values one by one, converting each to the element type. A size above the number of
// values leaves spare places: two values with size 5 give two ready elements of five.
template <class A>
A Filled(std::initializer_list<double> values, uint32_t size = 0)
{
    A array(size);
    for (double v : values)
        array.AppendDouble(v);
    return array;
}

// The handle refers to the array itself and copies nothing, so the array must outlive it.
QelPtr Handle(QelArray& array) { return array.This(); }

}  // namespace

TEST(QelArray, TextForms)
{
    QelLongArray empty(4);
    // Four places exist but none is ready, so nothing stands between the braces.
    EXPECT_EQ(empty.SValue(true), "{  }");
    EXPECT_EQ(empty.SValue(false), "");
    auto two = Filled<QelLongArray>({1, 2});
    // Each element is followed by a space and the closing brace brings another, hence the two
    // spaces at the end.
    EXPECT_EQ(two.SValue(true), "{ 1 2  }");
    EXPECT_EQ(two.SValue(false), "1 2 ");
    auto reals = Filled<QelDoubleArray>({0.5, 1e20});
    EXPECT_EQ(reals.SValue(true), "{ 0.5 1e+20  }");
}

TEST(QelArray, ReadingText)
{
    for (const char* text : {"{1, 2}", "1 2", "1,,2", " 1\t2\r\n", "{ 1 /* one */ 2 }"}) {
        QelLongArray array(8);
        // The 9 must be gone afterwards: reading text replaces the elements and does not append to
        // them. The size of 8 is kept.
        array.AppendLong(9);
        EXPECT_TRUE(array.SetValue(text)) << text;
        EXPECT_EQ(array.Ready(), 2u) << text;
        EXPECT_EQ(array.GetLong(0), 1) << text;
        EXPECT_EQ(array.GetLong(1), 2) << text;
        EXPECT_EQ(array.Size(), 8u) << text;
    }
    QelIntArray hex;
    // Each token is read in its own notation: hexadecimal 0x1F is 31, the quoted character is its
    // code 65, and 2.9 loses its fraction.
    hex.SetValue("0x1F 'A' 2.9 -3");
    EXPECT_EQ(hex.SValue(true), "{ 31 65 2 -3  }");
    // A locked array reads what fits and stops at the first refusal.
    QelLongArray locked(2);
    locked.Lock();
    EXPECT_TRUE(locked.SetValue("1 2 3 4"));
    EXPECT_EQ(locked.SValue(false), "1 2 ");
}

TEST(QelArray, SetReadyAndResize)
{
    QelLongArray open(3);
    // Raising the ready count beyond the size grows an unlocked array to 8, with zeros in the new
    // places. The locked array below stops at its 3 places.
    open.SetReady(8);
    EXPECT_EQ(open.Size(), 8u);
    EXPECT_EQ(open.Ready(), 8u);
    EXPECT_EQ(open.GetLong(7), 0);

    QelLongArray locked(3);
    locked.Lock();
    locked.SetReady(8);
    EXPECT_EQ(locked.Size(), 3u);
    EXPECT_EQ(locked.Ready(), 3u);
    locked.Resize(1);
    EXPECT_EQ(locked.Size(), 3u);

    // Shrinking below the ready count lowers that count as well, so it never exceeds the size.
    open.Resize(2);
    EXPECT_EQ(open.Ready(), 2u);
    EXPECT_EQ(open.Size(), 2u);
}

TEST(QelArray, AppendRule)
{
    QelLongArray full(2);
    full.AppendLong(1);
    full.AppendLong(2);
    full.Lock();
    EXPECT_EQ(full.AppendLong(3), -1);
    EXPECT_EQ(full.Size(), 2u);
    EXPECT_EQ(full.SValue(false), "1 2 ");
    // Unlocking is enough to let the same append succeed; it grows the array by one place.
    full.Unlock();
    EXPECT_EQ(full.AppendLong(3), 0);
    EXPECT_EQ(full.Size(), 3u);
    EXPECT_EQ(full.Ready(), 3u);
}

TEST(QelArray, Conversions)
{
    QelIntArray ints;
    ints.AppendLong(300);
    // An Int keeps the low 16 bits: 70000 - 65536 = 4464.
    ints.AppendLong(70000);
    ints.AppendDouble(-1.9);
    EXPECT_EQ(ints.SValue(false), "300 4464 -1 ");

    QelLongArray longs;
    longs.AppendDouble(2.9);
    longs.AppendDouble(-2.9);
    // NaN and 1e300 have no integer value, so both are stored as 0.
    longs.AppendDouble(NAN);
    longs.AppendDouble(1e300);
    EXPECT_EQ(longs.SValue(false), "2 -2 0 0 ");

    QelFloatArray floats;
    // A float has 24 bits of precision, so 2^24 + 1 = 16777217 is rounded to 16777216.
    floats.AppendLong((1L << 24) + 1);
    EXPECT_EQ(floats.GetDouble(0), 16777216.0);
    floats.AppendDouble(-2.9);
    EXPECT_EQ(floats.GetLong(1), -2);
    // Unlike the integer arrays, a float array turns a value that is too large into infinity and
    // not into 0.
    floats.AppendDouble(1e300);
    EXPECT_TRUE(std::isinf(floats.GetDouble(2)));

    QelDoubleArray doubles;
    doubles.AppendDouble(NAN);
    EXPECT_EQ(doubles.GetLong(0), 0);
}

TEST(QelArray, ReadsAreBoundedByTheSize)
{
    auto array = Filled<QelLongArray>({5, 6}, 4);
    // Lowering the ready count hides the 6 without erasing it, so index 1 can still be read.
    array.SetReady(1);
    EXPECT_EQ(array.GetLong(1), 6);  // stored, though not ready
    EXPECT_EQ(array.GetLong(4), 0);
    EXPECT_EQ(array.GetDouble(100), 0.0);
    // The signed index -1 must give 0 as well, and not reach memory in front of the array.
    EXPECT_EQ(ArrGetLong(&array, -1), 0);
    EXPECT_EQ(array.SValue(false), "5 ");
    array.Set(9, QelPtr());  // out of range: nothing
    EXPECT_EQ(array.Size(), 4u);
}

TEST(QelArray, FakeElement)
{
    auto array = Filled<QelDoubleArray>({1, 2});
    const std::string before = array.SValue(true);
    // An index past the end gives a handle to a spare element. It can be written and keeps its
    // value for the next read outside, while the stored elements stay as they were.
    QelPtr outside = array.GetPtr(array.Size() + 3);
    ASSERT_EQ(outside.type, qtDouble);
    *static_cast<double*>(outside.ptr) = 42.0;
    EXPECT_EQ(array.GetPtr(array.Size() + 9).DValue(), 42.0);
    EXPECT_EQ(array.SValue(true), before);
    // A copy starts with a zero fake element.
    QelPtr copy = array.Clone();
    EXPECT_EQ(IsArray(copy)->GetPtr(100).DValue(), 0.0);
    copy.Suicide();
}

TEST(QelArray, AssignmentFromValues)
{
    auto array = Filled<QelLongArray>({1, 2, 3});
    long seven = 7;
    // A single number goes into each ready element. With none ready, as below, the call succeeds
    // and changes nothing.
    EXPECT_TRUE(array.SetValue(QelPtr(qtLong, &seven)));
    EXPECT_EQ(array.SValue(false), "7 7 7 ");

    QelLongArray empty(3);
    EXPECT_TRUE(empty.SetValue(QelPtr(qtLong, &seven)));
    EXPECT_EQ(empty.Ready(), 0u);

    // From another array: the ready count follows, elements convert.
    auto source = Filled<QelDoubleArray>({1.5, -2.5, 9});
    // The target starts with one place and must grow to three; 1.5 and -2.5 lose their fractions.
    QelIntArray ints(1);
    EXPECT_TRUE(ints.SetValue(Handle(source)));
    EXPECT_EQ(ints.SValue(false), "1 -2 9 ");
}

TEST(QelArray, AppendPtr)
{
    QelLongArray array;
    int16_t i16 = -5;
    double d = 2.5;
    EXPECT_EQ(array.AppendPtr(QelPtr(qtInt, &i16)), 0);
    EXPECT_EQ(array.AppendPtr(QelPtr(qtDouble, &d)), 0);
    auto reals = Filled<QelDoubleArray>({7.9, 8.1});
    // An array is appended element by element, so 7.9 and 8.1 arrive as 7 and 8.
    EXPECT_EQ(array.AppendPtr(Handle(reals)), 0);
    EXPECT_EQ(array.SValue(false), "-5 2 7 8 ");
    QelPtr nothing;
    EXPECT_EQ(array.AppendPtr(nothing), -1);

    // Appended to itself, an unlocked array doubles once.
    auto self = Filled<QelLongArray>({1, 2});
    // The number of elements to add must be fixed before the first append, or the copy would keep
    // running after its own new elements.
    EXPECT_EQ(self.AppendPtr(Handle(self)), 0);
    EXPECT_EQ(self.SValue(false), "1 2 1 2 ");
}

TEST(QelArray, Subset)
{
    auto source = Filled<QelLongArray>({1, 2, 3, 4});
    QelLongArray dest(10);
    // The arguments are the start index and the count. Indexes 2 to 5 are asked for, but just 2
    // and 3 exist, so two zeros follow; the target shrinks from 10 places to 4.
    source.Subset(dest, 2, 4);
    EXPECT_EQ(dest.Size(), 4u);
    EXPECT_EQ(dest.SValue(false), "3 4 0 0 ");  // past the source's size: its fake element

    QelLongArray locked(2);
    locked.Lock();
    // Three elements are asked for, but the locked target keeps its two places and takes the first
    // two.
    source.Subset(locked, 1, 3);
    EXPECT_EQ(locked.SValue(false), "2 3 ");

    // Into itself: the elements are read before the array shrinks.
    source.Subset(source, 1, 2);
    EXPECT_EQ(source.SValue(false), "2 3 ");
}

TEST(QelArray, Find)
{
    QelCharArray text(std::string("hello"));
    QelCharArray part(std::string("ll"));
    EXPECT_EQ(text.Find(part), 2);
    QelCharArray none(std::string("lo!"));
    EXPECT_EQ(text.Find(none), -1);  // would run past the size

    QelCharArray empty(0u);
    // An empty run is found at the start of a non-empty array, but an empty array finds nothing,
    // not even itself.
    EXPECT_EQ(text.Find(empty), 0);
    EXPECT_EQ(empty.Find(empty), -1);

    auto longs = Filled<QelLongArray>({4, 5});
    EXPECT_EQ(text.Find(longs), -1);  // other element type

    auto reals = Filled<QelDoubleArray>({1, 2.5, 3});
    // A single value is searched for by its printed form, so a small difference that printing
    // rounds away does not matter.
    double wanted = 2.5000001;  // prints as 2.5
    EXPECT_EQ(reals.Find(QelPtr(qtDouble, &wanted)), 1);
    long other = 3;
    // The element 3 prints the same, but the wanted value is a Long and the elements are Doubles;
    // the type has to match too.
    EXPECT_EQ(reals.Find(QelPtr(qtLong, &other)), -1);
}

TEST(QelArray, Insert)
{
    auto array = Filled<QelLongArray>({1, 2, 3});
    auto more = Filled<QelLongArray>({8, 9});
    array.Insert(1, more);
    EXPECT_EQ(array.SValue(false), "1 8 9 2 3 ");
    array.Insert(99, more);  // past the end: appended
    EXPECT_EQ(array.SValue(false), "1 8 9 2 3 8 9 ");

    auto locked = Filled<QelLongArray>({1, 2, 3}, 5);
    locked.Lock();
    auto five = Filled<QelLongArray>({5, 6, 7, 8, 9});
    // Three of five places are in use, so just two of the five new elements go in. The old ones
    // move up and none is pushed out.
    locked.Insert(0, five);
    EXPECT_EQ(locked.SValue(false), "5 6 1 2 3 ");
    locked.Insert(0, five);  // full: nothing
    EXPECT_EQ(locked.SValue(false), "5 6 1 2 3 ");

    // Into itself: a copy of the old elements goes in.
    auto self = Filled<QelLongArray>({1, 2, 3});
    // The old 1 2 3 goes in between 1 and 2 3. Reading the source while it shifts would pick up
    // elements that had already moved.
    self.Insert(1, self);
    EXPECT_EQ(self.SValue(false), "1 1 2 3 2 3 ");
}

TEST(QelArray, Delete)
{
    auto open = Filled<QelLongArray>({1, 2, 3, 4, 5});
    // The count is cut to the four elements after index 1, and the unlocked array gives their
    // places back.
    open.Delete(1, 100);
    EXPECT_EQ(open.Ready(), 1u);
    EXPECT_EQ(open.Size(), 1u);

    auto locked = Filled<QelLongArray>({1, 2, 3, 4, 5});
    locked.Lock();
    // Under the lock just the ready count falls, from 5 to 3; the size stays 5.
    locked.Delete(1, 2);
    EXPECT_EQ(locked.SValue(false), "1 4 5 ");
    EXPECT_EQ(locked.Size(), 5u);
    locked.Delete(3, 1);  // at the ready count: nothing
    EXPECT_EQ(locked.Ready(), 3u);
    // Start plus count would wrap around in 32 bits and could look like a valid end, so the start
    // has to be checked by itself.
    locked.Delete(UINT32_MAX, UINT32_MAX);
    EXPECT_EQ(locked.Ready(), 3u);
}

TEST(QelArray, Move)
{
    auto array = Filled<QelLongArray>({1, 2, 3, 4, 5});
    // The arguments are target, source and count. Ten is cut to the four places from index 1 on. A
    // simple forward copy would spread the first 1 over the whole array; the overlap must be
    // handled to get 1 1 2 3 4.
    array.Move(1, 0, 10);  // overlapping, count cut to the size
    EXPECT_EQ(array.SValue(false), "1 1 2 3 4 ");
    array.Move(0, 2, 2);
    EXPECT_EQ(array.SValue(false), "2 3 2 3 4 ");
    // The target index equals the size, so there is no place to write.
    array.Move(5, 0, 1);
    EXPECT_EQ(array.SValue(false), "2 3 2 3 4 ");
}

TEST(QelArray, Compare)
{
    auto zero = Filled<QelDoubleArray>({0.0});
    auto negativeZero = Filled<QelDoubleArray>({-0.0});
    // Equality goes by bytes, and the sign bit differs.
    EXPECT_FALSE(zero.Compare(negativeZero));
    auto a = Filled<QelLongArray>({1, 2}, 5);
    auto b = Filled<QelLongArray>({1, 2});
    EXPECT_TRUE(a.Compare(b));  // only the ready elements count
    b.AppendLong(3);
    EXPECT_FALSE(a.Compare(b));
    auto ints = Filled<QelIntArray>({1, 2});
    EXPECT_FALSE(a.Compare(ints));
}

TEST(QelArray, SetAll)
{
    auto array = Filled<QelLongArray>({1, 2, 3}, 6);
    // The return value counts the elements set, which are the three ready ones and not all six
    // places. 2.7 is stored as 2.
    EXPECT_EQ(array.SetAll(2.7), 3u);
    EXPECT_EQ(array.SValue(false), "2 2 2 ");
    EXPECT_EQ(array.Size(), 6u);
    EXPECT_EQ(array.SetAll(5L), 3u);
    EXPECT_EQ(array.SValue(false), "5 5 5 ");
}

TEST(QelArray, Extremes)
{
    uint32_t index = 99;
    QelLongArray empty;
    EXPECT_FALSE(empty.MaxIndex(index));
    // The marker 99 shows that the index is left alone when there is no element to report.
    EXPECT_EQ(index, 99u);
    // Of equal values the first wins, so the index is 1 and not 2.
    EXPECT_TRUE(Filled<QelLongArray>({3, 7, 7, 1}).MaxIndex(index));
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(Filled<QelLongArray>({2, 1, 1}).MinIndex(index));
    EXPECT_EQ(index, 1u);
    // No number compares greater than NaN, so a NaN in front keeps its place as the maximum.
    EXPECT_TRUE(Filled<QelDoubleArray>({NAN, 5, 9}).MaxIndex(index));
    EXPECT_EQ(index, 0u);
}

TEST(QelArray, CloneKeepsTheLockAndStorage)
{
    auto array = Filled<QelIntArray>({4, 5}, 3);
    array.Lock();
    QelPtr copy = array.Clone();
    ASSERT_EQ(copy.type, qtIntArray);
    QelArray* c = IsArray(copy);
    EXPECT_TRUE(c->Locked());
    EXPECT_EQ(c->Size(), 3u);
    EXPECT_EQ(c->SValue(false), "4 5 ");
    // The clone has its own storage, so a change to the source leaves its 4 alone.
    array.Set(0, QelPtr());
    EXPECT_EQ(c->GetLong(0), 4);
    copy.Suicide();
}

TEST(QelArray, Codes)
{
    EXPECT_EQ(ArrCode(qtChar), qtCharArray);
    EXPECT_EQ(ArrCode(qtPtr), qtPtrArray);
    EXPECT_EQ(ArrCode(qtUserStruct), qtStructArray);
    // A type that has no array form comes back unchanged.
    EXPECT_EQ(ArrCode(qtFct), qtFct);
    QelFloatArray floats;
    EXPECT_EQ(floats.ElementSize(), 4u);
    EXPECT_EQ(floats.ElementType(), qtFloat);
    EXPECT_EQ(floats.This().type, qtFloatArray);
}
