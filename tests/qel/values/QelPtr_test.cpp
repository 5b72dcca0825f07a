/*
 * Exercises the handle that pairs a type code with a storage pointer: making, cloning and
 * destroying values, converting numbers, printing, comparing and following pointers. Storage comes
 * from Make or Clone and is given back with Suicide, which Var does for scalars when it leaves
 * scope. Printing, formatting and comparing first walk through pointer handles to the value at the
 * end, so they share one limit of 100 hops. The same error also ends the printing of arrays that
 * contain themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "HeldValues.h"
#include "values/QelPtrArray.h"
#include "ProgramFixture.h"
#include "values/MakeInfo.h"
#include "values/QelPtr.h"

namespace {

// A scalar variable made the way the loader makes it, destroyed on exit.
struct Var {
    // The null handle serves just to carry the type; Make returns a second handle with storage of
    // its own, which the destructor gives back.
    explicit Var(QelType t) : h(QelPtr(t, nullptr).Make(MakeInfo())) {}
    ~Var() { h.Suicide(); }
    QelPtr h;
};

}  // namespace

TEST(QelPtrNumbers, SetValueDoubleConvertsPerType)
{
    Var c(qtChar), i(qtInt), l(qtLong), f(qtFloat), d(qtDouble);
    // The fraction goes first and the low eight bits are kept: 300.7 becomes 300, and 300 - 256 =
    // 44.
    EXPECT_TRUE(c.h.SetValue(300.7));
    EXPECT_EQ(c.h.LValue(), 44);
    // Reals are cut toward zero, so -1.9 gives -1 and not -2.
    EXPECT_TRUE(i.h.SetValue(-1.9));
    EXPECT_EQ(i.h.LValue(), -1);
    EXPECT_TRUE(l.h.SetValue(-2.9));
    EXPECT_EQ(l.h.LValue(), -2);
    EXPECT_TRUE(f.h.SetValue(0.1));
    // Storing 0.1 in a float rounds it, so the value read back equals the widened float and not
    // the double 0.1.
    EXPECT_EQ(f.h.DValue(), static_cast<double>(0.1f));
    EXPECT_TRUE(d.h.SetValue(2.5));
    EXPECT_EQ(d.h.DValue(), 2.5);
    EXPECT_EQ(d.h.LValue(), 2);
}

TEST(QelPtrNumbers, NaNAndOutOfRangeRealsGiveZeroInIntegers)
{
    Var c(qtChar), i(qtInt), l(qtLong), d(qtDouble);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {nan, 1e300, -1e300, std::numeric_limits<double>::infinity()}) {
        // The 7 is put back for each value, so a zero afterwards shows that the assignment wrote
        // it and did not merely leave an old zero.
        c.h.SetValue(7L);
        i.h.SetValue(7L);
        l.h.SetValue(7L);
        EXPECT_TRUE(c.h.SetValue(v));
        EXPECT_TRUE(i.h.SetValue(v));
        EXPECT_TRUE(l.h.SetValue(v));
        EXPECT_EQ(c.h.LValue(), 0) << v;
        EXPECT_EQ(i.h.LValue(), 0) << v;
        EXPECT_EQ(l.h.LValue(), 0) << v;
        // The double can hold NaN or infinity itself; here the zero comes from reading it as an
        // integer.
        d.h.SetValue(v);
        EXPECT_EQ(d.h.LValue(), 0) << v;
    }
}

TEST(QelPtrNumbers, SetValueLongKeepsLowBits)
{
    Var c(qtChar), i(qtInt), l(qtLong);
    // 0x1FF keeps the byte 0xFF, which is -1 when signed; 70000 keeps 70000 - 65536 = 4464.
    c.h.SetValue(0x1FFL);
    i.h.SetValue(70000L);
    l.h.SetValue(std::numeric_limits<long>::min());
    EXPECT_EQ(c.h.LValue(), -1);
    EXPECT_EQ(i.h.LValue(), 4464);
    EXPECT_EQ(l.h.LValue(), std::numeric_limits<long>::min());
}

TEST(QelPtrNumbers, OnlyScalarsHaveNumbers)
{
    long payload = 5;
    // The handle points at a real 5 and still reads as 0, because the type decides whether a
    // handle has a number.
    QelPtr stackNumber(qtStkLong, &payload);
    EXPECT_EQ(stackNumber.LValue(), 0);
    EXPECT_FALSE(stackNumber.SetValue(1.0));
    Var p(qtPtr);
    EXPECT_FALSE(p.h.SetValue(3L));
    EXPECT_FALSE(QelPtr().SetValue(3L));
}

TEST(QelPtrNumbers, NumericArrayTakesWholeArrayAssignmentAndAppends)
{
    Held held(qtDoubleArray, 5);
    Fill(held, {1, 2, 3});
    QelArray& array = *held.array();
    QelPtr h = held.h;
    // Assigning a number to an array overwrites its ready elements and makes no new ones: three of
    // the five places change, and index 3 stays 0.
    EXPECT_TRUE(h.SetValue(2.5));
    EXPECT_EQ(array.Ready(), 3u);
    EXPECT_EQ(array.GetDouble(2), 2.5);
    EXPECT_EQ(array.GetDouble(3), 0.0);
    EXPECT_TRUE(h.AppendValue(9L));
    EXPECT_EQ(array.Ready(), 4u);
    // Four of five places are in use, so a locked array still takes one more. The append after
    // that would have to grow the storage and is refused.
    array.Lock();
    EXPECT_TRUE(h.AppendValue(1.0));
    EXPECT_FALSE(h.AppendValue(1.0));   // full and locked
}

TEST(QelPtrMake, ScalarsAndPointersStartEmptyAndCloneIndependently)
{
    Var l(qtLong), p(qtPtr);
    EXPECT_EQ(l.h.LValue(), 0);
    EXPECT_TRUE(static_cast<QelPtr*>(p.h.ptr)->IsEmpty());

    l.h.SetValue(5L);
    QelPtr copy = l.h.Clone();
    copy.SetValue(6L);
    EXPECT_EQ(l.h.LValue(), 5);
    EXPECT_EQ(copy.LValue(), 6);
    copy.Suicide();

    Var d(qtDouble), other(qtDouble);
    *static_cast<QelPtr*>(p.h.ptr) = d.h;
    // Cloning a pointer variable copies the handle in it, not the value it leads to. The copy
    // therefore still leads to d after the original is turned to the other variable.
    QelPtr pcopy = p.h.Clone();
    *static_cast<QelPtr*>(p.h.ptr) = other.h;
    EXPECT_EQ(*static_cast<QelPtr*>(pcopy.ptr), d.h);
    pcopy.Suicide();
}

TEST(QelPtrMake, TypesWithoutStorageGiveNullHandles)
{
    for (QelType t : {qtIOPath, qtListBox, qtSoftKeys, qtEmpty, qtStkLong}) {
        QelPtr made = QelPtr(t, nullptr).Make(MakeInfo());
        EXPECT_EQ(made.type, t);
        EXPECT_EQ(made.ptr, nullptr);
        made.Suicide();   // nothing to destroy
    }
    int dummy = 0;
    // Even with a non-null pointer the clone is a null handle, so two handles never both claim an
    // object of a type that cannot be copied.
    QelPtr owned(qtListBox, &dummy);
    EXPECT_EQ(owned.Clone(), QelPtr(qtListBox, nullptr));
}

TEST(QelPtrMake, CompoundValuesCloneAndDestroyThroughTheirInterface)
{
    QelPtr h = QelPtr(qtDoubleArray, nullptr).Make(MakeInfo(2u));
    IsArray(h)->AppendDouble(1);
    QelPtr copy = h.Clone();
    // The clone must be a separate object, since both handles are destroyed below, yet it has to
    // compare equal by content.
    ASSERT_NE(copy.ptr, h.ptr);
    EXPECT_TRUE(copy.Compare(h));
    copy.Suicide();
    h.Suicide();
}

TEST(QelPtrText, TextForms)
{
    Var c(qtChar), i(qtInt), l(qtLong), d(qtDouble), p(qtPtr);
    c.h.SetValue(65L);
    i.h.SetValue(-12L);
    l.h.SetValue(1234567890123L);
    d.h.SetValue(0.5);
    EXPECT_EQ(c.h.SValue(true), "A");
    EXPECT_EQ(i.h.SValue(true), "-12");
    EXPECT_EQ(l.h.SValue(true), "1234567890123");
    EXPECT_EQ(d.h.SValue(true), "0.5");
    EXPECT_EQ(p.h.SValue(true), "{ Unknown! }");
    *static_cast<QelPtr*>(p.h.ptr) = d.h;
    EXPECT_EQ(p.h.SValue(true), "0.5");
    // A pointer handle with no storage prints as 0. The formatted form adds a space and takes no
    // notice of the conversion.
    EXPECT_EQ(QelPtr(qtPtr, nullptr).SValue(true), "0");
    EXPECT_EQ(QelPtr(qtPtr, nullptr).ValueWithFormat("%d"), "0 ");
    EXPECT_EQ(QelPtr(qtFct, &c).SValue(true), "{ Fct }");
    EXPECT_EQ(QelPtr(qtCurveFit, &c).SValue(false), "{ CurveFit }");
    long n = 3;
    EXPECT_EQ(QelPtr(qtStkLong, &n).SValue(true), "{ StkLong }");

    Var zero(qtChar);
    // A zero character prints as a string of length one. The expected value is built by count
    // because a plain literal would end at the zero and be empty.
    EXPECT_EQ(zero.h.SValue(false), std::string(1, '\0'));
}

TEST(QelPtrText, ValueWithFormatAppliesOneCheckedConversion)
{
    Var c(qtChar), i(qtInt), l(qtLong), d(qtDouble), p(qtPtr);
    c.h.SetValue(66L);
    i.h.SetValue(42L);
    l.h.SetValue(-7L);
    d.h.SetValue(3.14159);
    // Each row gives a handle, a format and the expected text. One conversion that suits the
    // stored type is accepted, with text around it and %% allowed: -7 through "%+.3ld units" is
    // padded to three digits, "-007 units". A wrong type, a second conversion, a star, %n or a
    // huge width falls back to the plain text.
    const struct {
        const QelPtr& h;
        const char* format;
        const char* text;
    } cases[] = {
        {c.h, "%5d", "B"},               // a character ignores the format
        {i.h, "[%04d]", "[0042]"},
        {i.h, "%x", "2a"},
        {l.h, "%ld", "-7"},
        {l.h, "%+.3ld units", "-007 units"},
        {d.h, "%.2f", "3.14"},
        {d.h, "%8.3e%%", "3.142e+00%"},
        {d.h, "", "3.14159"},
        // Refused formats give the plain text form.
        {i.h, "%f", "42"},
        {i.h, "%d %d", "42"},
        {i.h, "%s", "42"},
        {i.h, "%n", "42"},
        {i.h, "%*d", "42"},
        {d.h, "%d", "3.14159"},
        {d.h, "no conversion", "3.14159"},
        {d.h, "%99999f", "3.14159"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.h.ValueWithFormat(c.format), c.text) << c.format;

    *static_cast<QelPtr*>(p.h.ptr) = d.h;
    // The format is passed on to the value the pointer leads to.
    EXPECT_EQ(p.h.ValueWithFormat("%.1f"), "3.1");

    Held array(qtDoubleArray, 3);
    // Arrays print their ready elements, each followed by a space, so an array with room for three
    // but none ready gives an empty string.
    EXPECT_EQ(array.h.ValueWithFormat(""), "");
    Fill(array, {1, 2});
    EXPECT_EQ(array.h.ValueWithFormat(""), "1 2 ");
    EXPECT_EQ(array.h.ValueWithFormat("%d"), "1 2 ");
}

TEST(QelPtrCompare, ComparesValuesByTheirBytes)
{
    Var a(qtInt), b(qtInt), l(qtLong), z(qtDouble), nz(qtDouble);
    a.h.SetValue(3L);
    b.h.SetValue(3L);
    l.h.SetValue(3L);
    z.h.SetValue(0.0);
    nz.h.SetValue(-0.0);
    EXPECT_TRUE(a.h.Compare(b.h));
    // Both hold 3, but as different types, and that alone makes them unequal.
    EXPECT_FALSE(a.h.Compare(l.h));
    // The two zeros are equal as numbers but differ in the sign bit, so a comparison by bytes
    // tells them apart.
    EXPECT_FALSE(z.h.Compare(nz.h));
    EXPECT_FALSE(QelPtr().Compare(QelPtr()));

    Var p(qtPtr), q(qtPtr);
    *static_cast<QelPtr*>(p.h.ptr) = a.h;
    *static_cast<QelPtr*>(q.h.ptr) = b.h;
    // The pointers hold handles to different variables; they are equal because the comparison goes
    // on to the values, 3 and 3.
    EXPECT_TRUE(p.h.Compare(q.h));
}

// A pointer chain: hops[i] holds the handle of hops[i + 1]; the last holds a
// Long.
class PointerChain : public ProgramFixture {
protected:
    // Build(2) puts the target in cells[1] and a pointer to cells[1] in cells[0]; Head points at
    // cells[0], so reaching the Long takes two hops. Call it once per test, because TearDown
    // destroys just the last target made.
    void Build(int hops)
    {
        target = QelPtr(qtLong, nullptr).Make(MakeInfo());
        target.SetValue(77L);
        // The vector gets its final size before element addresses are taken; growing it later
        // could move the cells and leave the pointers dangling.
        cells.assign(static_cast<size_t>(hops), QelPtr());
        for (int i = hops - 1; i >= 0; --i)
            cells[static_cast<size_t>(i)] = i == hops - 1 ? target : QelPtr(qtPtr, &cells[static_cast<size_t>(i) + 1]);
    }
    void TearDown() override
    {
        target.Suicide();
        ProgramFixture::TearDown();
    }
    QelPtr Head() { return QelPtr(qtPtr, &cells[0]); }

    QelPtr target;
    std::vector<QelPtr> cells;
};

TEST_F(PointerChain, HundredHopsResolve)
{
    Build(100);
    QelPtr h = Head();
    // Resolve moves the handle itself to the end of the chain and returns the number of hops, so
    // the later checks start from a fresh Head().
    EXPECT_EQ(h.Resolve(), 100);
    EXPECT_EQ(h, target);
    EXPECT_EQ(Head().SValue(false), "77");
    EXPECT_TRUE(Head().Compare(Head()));
}

TEST_F(PointerChain, HundredAndOneHopsRaise54)
{
    // One hop more than the limit. Printing, formatting and comparing must fail the same way as
    // Resolve, since each follows the chain.
    Build(101);
    EXPECT_EQ(FatalErrorOf([&] { Head().Resolve(); }), "Too much recursion");
    EXPECT_EQ(FatalErrorOf([&] { Head().SValue(true); }), "Too much recursion");
    EXPECT_EQ(FatalErrorOf([&] { Head().ValueWithFormat("%d"); }), "Too much recursion");
    EXPECT_EQ(FatalErrorOf([&] { Head().Compare(Head()); }), "Too much recursion");
}

TEST_F(ProgramFixture, SelfHoldingValuesRaise54)
{
    QelPtr self;
    // The variable holds a handle to itself, so each hop lands on the same cell and just the hop
    // limit ends the walk.
    self = QelPtr(qtPtr, &self);
    QelPtr h(qtPtr, &self);
    EXPECT_EQ(FatalErrorOf([&] { h.Resolved(); }), "Too much recursion");
    EXPECT_EQ(FatalErrorOf([&] { h.SValue(false); }), "Too much recursion");
    EXPECT_EQ(FatalErrorOf([&] { h.Compare(h); }), "Too much recursion");

    // A Ptr array that holds itself, directly and through a STRUCT-free
    // pointer variable.
    Held array(qtPtrArray, 0);
    IsArray(array.h)->AppendPtr(array.h);
    EXPECT_EQ(FatalErrorOf([&] { array.h.SValue(true); }), "Too much recursion");
    EXPECT_EQ(FatalErrorOf([&] { array.h.ValueWithFormat("%d"); }), "Too much recursion");
    Held viaPointer(qtPtrArray, 0);
    QelPtr holder = viaPointer.h;
    IsArray(viaPointer.h)->AppendPtr(QelPtr(qtPtr, &holder));
    EXPECT_EQ(FatalErrorOf([&] { viaPointer.h.SValue(false); }), "Too much recursion");
    // The guard unwinds completely: ordinary nesting works afterwards.
    Held inner(qtDoubleArray, 0);
    Fill(inner, {1});
    Held outer(qtPtrArray, 0);
    IsArray(outer.h)->AppendPtr(inner.h);
    EXPECT_EQ(outer.h.SValue(true), "{ { 1  }  }");
}

TEST(QelPtrResolve, EmptyTargetsAndNullStorageStopTheWalk)
{
    QelPtr empty;
    QelPtr h(qtPtr, &empty);
    // A pointer variable that holds nothing is itself the end of the walk: no hop is counted and
    // the handle keeps its pointer type.
    EXPECT_EQ(h.Resolve(), 0);
    EXPECT_EQ(h.type, qtPtr);
    QelPtr fake(qtPtr, nullptr);
    EXPECT_EQ(fake.Resolve(), 0);
    long n = 1;
    QelPtr scalar(qtLong, &n);
    EXPECT_EQ(scalar.Resolve(), 0);
}

TEST(QelPtrSub, ArraysGiveElementsOthersThemselves)
{
    Held array(qtDoubleArray, 0);
    Fill(array, {4, 5});
    QelPtr e = array.h.GetSub(1);
    EXPECT_EQ(e.type, qtDouble);
    EXPECT_EQ(e.DValue(), 5);
    long n = 1;
    QelPtr scalar(qtLong, &n);
    // A value without elements returns its own handle, whatever the index.
    EXPECT_EQ(scalar.GetSub(3), scalar);
}
