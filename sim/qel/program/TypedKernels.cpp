/*
 * Carries out number operations through functions generated at compile time, one for each
 * combination of operand kinds and, for most families, each operation. The lookups at the end turn
 * type codes and an operation into a table index and return a function pointer, or null when no
 * kernel fits. Kernels then read the operands straight from storage, a being the deeper number and
 * b the top one, and write to storage, give a bool or build a StackItem. Each table's factory
 * decodes the same index formula its lookup encodes, so the two must change together.
 */
#include "program/TypedKernels.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "values/NumberConversion.h"
#include "values/StackItem.h"

namespace typed_kernels {
namespace {

// The five number kinds, in QelType order from CHAR.
constexpr std::size_t kKinds = 5;
// The inverse of KindOf, for k from 0 to 4. It is constexpr because the table factories use its
// result as a template argument.
constexpr uint8_t KindType(std::size_t k) { return static_cast<uint8_t>(qtChar + k); }
bool IsKind(uint8_t type) { return type >= qtChar && type <= qtDouble; }
// Check IsKind first: a type below qtChar would wrap to a huge index.
std::size_t KindOf(uint8_t type) { return static_cast<std::size_t>(type - qtChar); }

template <uint8_t T> constexpr bool kReal = T == qtFloat || T == qtDouble;

// The last branch reads one byte for whatever is neither LONG nor INT, so callers must keep FLOAT
// and DOUBLE away, which they do by testing kReal. Negative values keep their sign when widened.
template <uint8_t T> int64_t IntegerAt(const void* at)
{
    if constexpr (T == qtLong)
        return *static_cast<const int64_t*>(at);
    else if constexpr (T == qtInt)
        return *static_cast<const int16_t*>(at);
    else
        return *static_cast<const int8_t*>(at);
}

// Accepts all five kinds. A LONG beyond 2^53 may be rounded here: 9007199254740993 is read as
// 9007199254740992.
template <uint8_t T> double RealAt(const void* at)
{
    if constexpr (T == qtFloat)
        return *static_cast<const float*>(at);
    else if constexpr (T == qtDouble)
        return *static_cast<const double*>(at);
    else
        return static_cast<double>(IntegerAt<T>(at));
}

// A CHAR, INT or LONG on top as it enters integer arithmetic: through a
// double, where only a LONG can lose bits.
template <uint8_t T> uint64_t EnteringTop(const void* at)
{
    const int64_t top = IntegerAt<T>(at);
    // Unsigned, so that arithmetic on it wraps instead of overflowing a signed number. A top of -1
    // enters as 2^64 - 1, and adding that subtracts one.
    return static_cast<uint64_t>(T == qtLong ? LongThroughDouble(top) : top);
}

// = of an integer.
template <uint8_t T> void IntegerTo(void* at, long v)
{
    if constexpr (T == qtLong)
        *static_cast<int64_t*>(at) = v;
    else if constexpr (T == qtInt)
        *static_cast<int16_t*>(at) = LowShort(v);
    else if constexpr (T == qtChar)
        *static_cast<int8_t*>(at) = LowByte(v);
    else if constexpr (T == qtFloat)
        *static_cast<float*>(at) = ToFloat(static_cast<double>(v));
    else
        *static_cast<double*>(at) = static_cast<double>(v);
}

// = of a real.
template <uint8_t T> void RealTo(void* at, double v)
{
    // An integer destination is reached in two steps, first to a long and then narrowed exactly as
    // an integer result would be.
    if constexpr (T == qtFloat)
        *static_cast<float*>(at) = ToFloat(v);
    else if constexpr (T == qtDouble)
        *static_cast<double*>(at) = v;
    else
        IntegerTo<T>(at, TruncToLong(v));
}

// The position of a code in these arrays is its operation index, both in the factories and in
// IndexOf. Reordering an array is harmless, but adding a code also means changing the table size,
// the divisors and the multipliers, or the new index would land in the next kind's entries.
constexpr ExecCode kArithmetic[] = {ecPLUS, ecMINUS, ecTIMES};
constexpr ExecCode kComparisons[] = {ecEQUAL, ecNOT_EQUAL, ecLESS, ecGREATER, ecGREATER_EQUAL, ecLESS_EQUAL};
constexpr ExecCode kIntegerOps[] = {ecMOD, ecBSHIFT, ecBINAND, ecBINIOR, ecBINEOR};
constexpr ExecCode kLogic[] = {ecAND, ecOR};
constexpr ExecCode kMixed[] = {ecDIVIDE, ecMIN, ecMAX, ecPOWER};

// The operands alone decide how the result is worked out, and z only how it is stored: two CHARs
// of 100 add up to 200 in 64 bits, which an INT z keeps whole. Both operands are read before z is
// written, so z may be the same storage as a or b.
template <uint8_t A, uint8_t B, uint8_t Z, ExecCode Op> void StoreKernel(const void* at, const void* bt, void* zt)
{
    if constexpr (!kReal<A> && !kReal<B>) {
        const auto a = static_cast<uint64_t>(IntegerAt<A>(at));
        IntegerTo<Z>(zt, static_cast<long>(Apply<Op>(a, EnteringTop<B>(bt))));
    } else if constexpr (A == qtFloat && B == qtFloat && Z == qtFloat) {
        // Worked out in floats: a sum, difference or product of two floats
        // rounded once to a float equals the double's rounded to a float
        // (a double has more than twice a float's digits and two more), and
        // a float overflows to the infinity ToFloat gives.
        *static_cast<float*>(zt) = Apply<Op>(*static_cast<const float*>(at), *static_cast<const float*>(bt));
    } else {
        RealTo<Z>(zt, Apply<Op>(RealAt<A>(at), RealAt<B>(bt)));
    }
}

// The tolerance is absolute and inclusive. 1.0 and the next double above it compare equal, while
// two different values of 2 or more are always further apart than this.
template <ExecCode Op> bool Holds(double a, double b)
{
    // Two reals closer than this compare equal (as the math keywords have it).
    constexpr double kEqualityTolerance = 2.220446049250313e-16;
    if constexpr (Op == ecEQUAL)
        return std::fabs(a - b) <= kEqualityTolerance;
    else if constexpr (Op == ecNOT_EQUAL)
        return std::fabs(a - b) > kEqualityTolerance;
    else if constexpr (Op == ecLESS)
        return a < b;
    else if constexpr (Op == ecGREATER)
        return a > b;
    else if constexpr (Op == ecGREATER_EQUAL)
        return a >= b;
    else
        return a <= b;
}

// Even two LONGs are compared as doubles, so beyond 2^53 neighbouring values can compare equal.
template <uint8_t A, uint8_t B, ExecCode Op> bool CompareKernel(const void* at, const void* bt)
{
    return Holds<Op>(RealAt<A>(at), RealAt<B>(bt));
}

// Picks the comparison at run time. The default stands for LESS_EQUAL, so the code must already be
// known to be a comparison.
bool HoldsFor(ExecCode cmp, double a, double b)
{
    switch (cmp) {
    case ecEQUAL: return Holds<ecEQUAL>(a, b);
    case ecNOT_EQUAL: return Holds<ecNOT_EQUAL>(a, b);
    case ecLESS: return Holds<ecLESS>(a, b);
    case ecGREATER: return Holds<ecGREATER>(a, b);
    case ecGREATER_EQUAL: return Holds<ecGREATER_EQUAL>(a, b);
    default: return Holds<ecLESS_EQUAL>(a, b);
    }
}

// Tests a against the result of b op c without storing that result. As op and cmp are run-time
// arguments, the table needs 125 kernels instead of 125 * 18.
template <uint8_t A, uint8_t B, uint8_t C>
bool ComputedCompareKernel(const void* at, const void* bt, const void* ct, ExecCode op, ExecCode cmp)
{
    double t = 0;
    if constexpr (!kReal<B> && !kReal<C>) {
        const uint64_t y = EnteringTop<C>(ct);
        const auto x = static_cast<uint64_t>(IntegerAt<B>(bt));
        // Wraps in 64 bits before becoming a double: a LONG b of 9223372036854775807 plus a CHAR c
        // of 1 gives -9223372036854775808.
        t = static_cast<double>(static_cast<long>(op == ecPLUS ? x + y : op == ecMINUS ? x - y : x * y));
    } else {
        // Two FLOATs are worked out in doubles and not rounded to a float, so the value compared
        // can differ from what StoreKernel would put in a FLOAT.
        const double x = RealAt<B>(bt);
        const double y = RealAt<C>(ct);
        t = op == ecPLUS ? x + y : op == ecMINUS ? x - y : x * y;
    }
    return HoldsFor(cmp, RealAt<A>(at), t);
}

// The source kind picks the route. A LONG moved to a LONG never passes through a double and keeps
// every bit.
template <uint8_t A, uint8_t Z> void MoveKernel(const void* at, void* zt)
{
    if constexpr (kReal<A>)
        RealTo<Z>(zt, RealAt<A>(at));
    else
        IntegerTo<Z>(zt, static_cast<long>(IntegerAt<A>(at)));
}

// A result on the stack in the deeper number's kind: 1 or 0 (a comparison,
// AND, OR) as an integer or a real.
template <uint8_t A> StackItem Truth(bool holds)
{
    StackItem out;
    if constexpr (kReal<A>) {
        out.type = qtStkDouble;
        out.d = holds ? 1.0 : 0.0;
    } else {
        out.type = qtStkLong;
        out.l = holds ? 1 : 0;
    }
    return out;
}

// The result is real when either number is, unlike Truth, which looks at a alone. Two FLOATs also
// give a qtStkDouble.
template <uint8_t A, uint8_t B, ExecCode Op> StackItem ArithmeticKernel(const void* at, const void* bt)
{
    StackItem out;
    if constexpr (!kReal<A> && !kReal<B>) {
        out.type = qtStkLong;
        out.l = static_cast<long>(Apply<Op>(static_cast<uint64_t>(IntegerAt<A>(at)), EnteringTop<B>(bt)));
    } else {
        out.type = qtStkDouble;
        out.d = Apply<Op>(RealAt<A>(at), RealAt<B>(bt));
    }
    return out;
}

template <uint8_t A, uint8_t B, ExecCode Op> StackItem ComparisonKernel(const void* at, const void* bt)
{
    return Truth<A>(CompareKernel<A, B, Op>(at, bt));
}

// Operands are tested as doubles without truncation, so 0.5 counts as true.
template <uint8_t A, uint8_t B, ExecCode Op> StackItem LogicKernel(const void* at, const void* bt)
{
    const double a = RealAt<A>(at);
    const double b = RealAt<B>(bt);
    return Truth<A>(Op == ecAND ? a != 0.0 && b != 0.0 : a != 0.0 || b != 0.0);
}

template <uint8_t A, uint8_t B, ExecCode Op> StackItem IntegerOpKernel(const void* at, const void* bt)
{
    // Both numbers are brought to longs, reals by truncation. Only the top one, when it is a LONG,
    // makes the detour through a double.
    long b = 0;
    if constexpr (kReal<B>)
        b = TruncToLong(RealAt<B>(bt));
    else
        b = static_cast<long>(EnteringTop<B>(bt));
    long a = 0;
    if constexpr (kReal<A>)
        a = TruncToLong(RealAt<A>(at));
    else
        a = static_cast<long>(IntegerAt<A>(at));
    long result = 0;
    StackItem out;
    // When the operation is refused, the item goes back as constructed, with neither type nor
    // value set here.
    if (!IntegerOpOnLongs(Op, a, b, result))
        return out;
    // The kind of a alone decides: a DOUBLE a with an INT b gives a whole number held as a
    // qtStkDouble, the reverse a qtStkLong.
    if constexpr (kReal<A>) {
        out.type = qtStkDouble;
        out.d = static_cast<double>(result);
    } else {
        out.type = qtStkLong;
        out.l = result;
    }
    return out;
}

template <uint8_t A, uint8_t B, ExecCode Op> StackItem MixedKernel(const void* at, const void* bt)
{
    StackItem out;
    // POWER is worked out in doubles even for two integers; the other operations stay in longs
    // when both numbers are integers.
    if constexpr (Op != ecPOWER && !kReal<A> && !kReal<B>) {
        long result = 0;
        if (!MixedOpOnLongs(Op, static_cast<long>(IntegerAt<A>(at)), static_cast<long>(EnteringTop<B>(bt)), result))
            return out;
        out.type = qtStkLong;
        out.l = result;
    } else {
        double result = 0.0;
        if (!MixedOpOnDoubles(Op, RealAt<A>(at), RealAt<B>(bt), result))
            return out;
        out.type = qtStkDouble;
        out.d = result;
    }
    return out;
}

// The tables, by kind of a, of b (and of z), then operation.
template <std::size_t... K> constexpr auto StoreTable(std::index_sequence<K...>)
{
    // Each K is split back into its parts. 313 gives z = 313 / 75 = 4, a = 20 % 5 = 0, b = 104 % 5
    // = 4 and operation 313 % 3 = 1: a CHAR minus a DOUBLE, stored in a DOUBLE.
    return std::array<Store, sizeof...(K)>{&StoreKernel<KindType(K / 15 % 5), KindType(K / 3 % 5), KindType(K / 75),
                                                         kArithmetic[K % 3]>...};
}
template <std::size_t... K> constexpr auto CompareTable(std::index_sequence<K...>)
{
    // The outermost kind needs no % 5, since K stays below 150 and K / 30 below 5.
    return std::array<Compare, sizeof...(K)>{&CompareKernel<KindType(K / 30), KindType(K / 6 % 5), kComparisons[K % 6]>...};
}
template <std::size_t... K> constexpr auto ComputedCompareTable(std::index_sequence<K...>)
{
    return std::array<ComputedCompare, sizeof...(K)>{&ComputedCompareKernel<KindType(K / 25), KindType(K / 5 % 5), KindType(K % 5)>...};
}
template <std::size_t... K> constexpr auto MoveTable(std::index_sequence<K...>)
{
    return std::array<Move, sizeof...(K)>{&MoveKernel<KindType(K / 5), KindType(K % 5)>...};
}
template <std::size_t... K> constexpr auto IntegerOpTable(std::index_sequence<K...>)
{
    return std::array<Binary, sizeof...(K)>{&IntegerOpKernel<KindType(K / 25), KindType(K / 5 % 5), kIntegerOps[K % 5]>...};
}
template <std::size_t... K> constexpr auto ArithmeticTable(std::index_sequence<K...>)
{
    return std::array<Binary, sizeof...(K)>{&ArithmeticKernel<KindType(K / 15), KindType(K / 3 % 5), kArithmetic[K % 3]>...};
}
template <std::size_t... K> constexpr auto ComparisonTable(std::index_sequence<K...>)
{
    return std::array<Binary, sizeof...(K)>{&ComparisonKernel<KindType(K / 30), KindType(K / 6 % 5), kComparisons[K % 6]>...};
}
template <std::size_t... K> constexpr auto MixedTable(std::index_sequence<K...>)
{
    return std::array<Binary, sizeof...(K)>{&MixedKernel<KindType(K / 20), KindType(K / 4 % 5), kMixed[K % 4]>...};
}
template <std::size_t... K> constexpr auto LogicTable(std::index_sequence<K...>)
{
    return std::array<Binary, sizeof...(K)>{&LogicKernel<KindType(K / 10), KindType(K / 2 % 5), kLogic[K % 2]>...};
}

// By z * 75 + a * 15 + b * 3 + op.
constexpr auto kStores = StoreTable(std::make_index_sequence<kKinds * kKinds * kKinds * 3>());
// By a * 30 + b * 6 + op.
constexpr auto kCompares = CompareTable(std::make_index_sequence<kKinds * kKinds * 6>());
// By a * 25 + b * 5 + c.
constexpr auto kComputedCompares = ComputedCompareTable(std::make_index_sequence<kKinds * kKinds * kKinds>());
// By a * 5 + z.
constexpr auto kMoves = MoveTable(std::make_index_sequence<kKinds * kKinds>());
// The binary kernels, each table by a, then b, then op.
constexpr auto kIntegerOpKernels = IntegerOpTable(std::make_index_sequence<kKinds * kKinds * 5>());
constexpr auto kArithmeticKernels = ArithmeticTable(std::make_index_sequence<kKinds * kKinds * 3>());
constexpr auto kComparisonKernels = ComparisonTable(std::make_index_sequence<kKinds * kKinds * 6>());
constexpr auto kLogicKernels = LogicTable(std::make_index_sequence<kKinds * kKinds * 2>());
constexpr auto kMixedKernels = MixedTable(std::make_index_sequence<kKinds * kKinds * 4>());

// Gives the code's position, or -1 when the list lacks it; callers must rule out -1 before casting
// to an unsigned index.
template <std::size_t N> int IndexOf(const ExecCode (&codes)[N], ExecCode op)
{
    for (std::size_t k = 0; k < N; ++k)
        if (codes[k] == op)
            return static_cast<int>(k);
    return -1;
}

}  // namespace

Store StoreOf(uint8_t a, uint8_t b, uint8_t z, ExecCode op)
{
    const int k = IndexOf(kArithmetic, op);
    if (!IsKind(a) || !IsKind(b) || !IsKind(z) || k < 0)
        return nullptr;
    // For a CHAR a, DOUBLE b, DOUBLE z and MINUS this is 4 * 75 + 0 * 15 + 4 * 3 + 1 = 313.
    return kStores[KindOf(z) * 75 + KindOf(a) * 15 + KindOf(b) * 3 + static_cast<std::size_t>(k)];
}

Compare CompareOf(uint8_t a, uint8_t b, ExecCode op)
{
    const int k = IndexOf(kComparisons, op);
    if (!IsKind(a) || !IsKind(b) || k < 0)
        return nullptr;
    return kCompares[KindOf(a) * 30 + KindOf(b) * 6 + static_cast<std::size_t>(k)];
}

// The operations do not select the entry but are still checked, because the kernel would take an
// unknown op for TIMES and an unknown cmp for LESS_EQUAL. The caller must pass the same two codes
// on to the kernel.
ComputedCompare ComputedCompareOf(uint8_t a, uint8_t b, uint8_t c, ExecCode op, ExecCode cmp)
{
    if (!IsKind(a) || !IsKind(b) || !IsKind(c) || IndexOf(kArithmetic, op) < 0 || IndexOf(kComparisons, cmp) < 0)
        return nullptr;
    return kComputedCompares[KindOf(a) * 25 + KindOf(b) * 5 + KindOf(c)];
}

Move MoveOf(uint8_t a, uint8_t z)
{
    if (!IsKind(a) || !IsKind(z))
        return nullptr;
    return kMoves[KindOf(a) * 5 + KindOf(z)];
}

Binary BinaryOf(uint8_t a, uint8_t b, ExecCode op)
{
    if (!IsKind(a) || !IsKind(b))
        return nullptr;
    // Ranges from 0 to 24 and is shared by all five tables, each scaling it by its own number of
    // operations. No code is in two lists, so the order of the searches does not affect the
    // result.
    const std::size_t pair = KindOf(a) * kKinds + KindOf(b);
    if (const int k = IndexOf(kArithmetic, op); k >= 0)
        return kArithmeticKernels[pair * 3 + static_cast<std::size_t>(k)];
    if (const int k = IndexOf(kComparisons, op); k >= 0)
        return kComparisonKernels[pair * 6 + static_cast<std::size_t>(k)];
    if (const int k = IndexOf(kIntegerOps, op); k >= 0)
        return kIntegerOpKernels[pair * 5 + static_cast<std::size_t>(k)];
    if (const int k = IndexOf(kLogic, op); k >= 0)
        return kLogicKernels[pair * 2 + static_cast<std::size_t>(k)];
    // A DOUBLE a, CHAR b and MAX give pair 20 and k 2, so entry 82, which MixedTable built from 82
    // / 20 = 4, 20 % 5 = 0 and 82 % 4 = 2.
    if (const int k = IndexOf(kMixed, op); k >= 0)
        return kMixedKernels[pair * 4 + static_cast<std::size_t>(k)];
    return nullptr;
}

}  // namespace typed_kernels
