#pragma once

#include <cmath>
#include <cstdint>

#include "compiler/ExecCode.h"
#include "values/NumberConversion.h"
#include "values/QelType.h"

struct StackItem;

// The work of the typed records, one small function for each kind of their
// numbers (CHAR, INT, LONG, FLOAT or DOUBLE) and each operation, chosen
// when the code is decoded. A record's run then reads and writes its
// numbers where they lie without asking their types, with the results of
// the plain records:
// - + - * in wrapping integers when both numbers are CHAR, INT or LONG (the
//   top number, a LONG, through a double), else in doubles; stored as =
//   stores an integer or a real;
// - the comparisons in doubles, == and != within 2.220446049250313e-16;
// - MOD BSHIFT BINAND BINIOR BINEOR in integers (the top through a double,
//   a real truncated), the result in the deeper number's kind;
// - AND and OR in doubles, a NaN counting as nonzero;
// - / MIN MAX as + - * take their numbers (MixedOpOnLongs, MixedOpOnDoubles),
//   ^ in doubles;
// - a comparison's, AND's and OR's 1 or 0 on the stack in the deeper
//   number's kind.
namespace typed_kernels {

// a b op &z =, op + - or *.
using Store = void (*)(const void* a, const void* b, void* z);
// a b cmp: whether it holds.
using Compare = bool (*)(const void* a, const void* b);
// a b c op cmp: whether a cmp (b op c) holds, op + - or *, b op c worked
// out as a b op &z = works it out (in integers or in doubles).
using ComputedCompare = bool (*)(const void* a, const void* b, const void* c, ExecCode op, ExecCode cmp);
// a &z = of a number where it lies (an element's value into a variable).
using Move = void (*)(const void* a, void* z);
// a b op of two numbers onto the stack, op + - *, a comparison, MOD
// BSHIFT BINAND BINIOR BINEOR, AND, OR, / MIN MAX or ^: the result as a
// stack item (given back in registers); an empty item for MOD or / by 0 and
// for ^ that reports, which the plain records report.
using Binary = StackItem (*)(const void* a, const void* b);

// The kernel for the types and the operation; null for any other type or
// operation.
Store StoreOf(uint8_t a, uint8_t b, uint8_t z, ExecCode op);
Compare CompareOf(uint8_t a, uint8_t b, ExecCode op);
ComputedCompare ComputedCompareOf(uint8_t a, uint8_t b, uint8_t c, ExecCode op, ExecCode cmp);
Move MoveOf(uint8_t a, uint8_t z);
Binary BinaryOf(uint8_t a, uint8_t b, ExecCode op);

// + - or * (Op) of two numbers of one kind: unsigned integers wrap. In
// line wherever it is used.
template <ExecCode Op, typename N>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline N Apply(N a, N b)
{
    static_assert(Op == ecPLUS || Op == ecMINUS || Op == ecTIMES);
    if constexpr (Op == ecPLUS)
        return a + b;
    else if constexpr (Op == ecMINUS)
        return a - b;
    else
        return a * b;
}

// MOD BSHIFT BINAND BINIOR BINEOR on two integers (b the top, as it
// entered): false for MOD by 0. In line wherever it is used: the
// interpreter's records work on it.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool IntegerOpOnLongs(ExecCode code, long a, long b, long& result)
{
    switch (code) {
    case ecMOD:
        if (b == 0)
            return false;
        // Truncating, with the deeper number's sign; by -1 always 0.
        result = b == -1 ? 0 : a % b;
        return true;
    case ecBSHIFT:
        // Right (arithmetic) by n mod 64 for n > 0, else left by (-n) mod 64.
        result = b > 0 ? a >> (b % 64)
                       : static_cast<long>(static_cast<uint64_t>(a) << ((0 - static_cast<uint64_t>(b)) & 63u));
        return true;
    case ecBINAND: result = a & b; return true;
    case ecBINIOR: result = a | b; return true;
    default: result = a ^ b; return true;
    }
}

// / MIN MAX on two integers (b the top, as it entered): / truncating toward
// zero, the most negative number by -1 giving itself; MIN and MAX as the
// reals compare them, the result truncated back (as the math keywords work
// them out). False for / by 0, which the handler reports or makes 0.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool MixedOpOnLongs(ExecCode code, long a, long b, long& result)
{
    if (code == ecDIVIDE) {
        if (b == 0)
            return false;
        result = b == -1 ? static_cast<long>(0 - static_cast<uint64_t>(a)) : a / b;
        return true;
    }
    const auto x = static_cast<double>(a);
    const auto y = static_cast<double>(b);
    result = TruncToLong(code == ecMIN ? (y < x ? y : x) : (y > x ? y : x));
    return true;
}

// / MIN MAX ^ on two reals (^ on any two numbers, which it takes as reals).
// False for / by 0 and for a negative number to a power that is not a whole
// number from -32768 to 32767, which the handler reports or makes 0.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool MixedOpOnDoubles(ExecCode code, double a, double b, double& result)
{
    switch (code) {
    case ecDIVIDE:
        if (b == 0.0)   // a NaN divisor counts as nonzero
            return false;
        result = a / b;
        return true;
    case ecMIN: result = b < a ? b : a; return true;
    case ecMAX: result = b > a ? b : a; return true;
    default:
        if (a == 0.0) {
            result = 0.0;
            return true;
        }
        if (b == 0.0) {
            result = 1.0;
            return true;
        }
        if (!(a > 0.0) && !(b >= -32768.0 && b <= 32767.0 && b == std::trunc(b)))
            return false;
        result = std::pow(a, b);
        return true;
    }
}

// The element type of a CHAR, INT, LONG, FLOAT or DOUBLE array type;
// qtEmpty for any other.
inline uint8_t ElementType(QelType array)
{
    switch (array) {
    case qtCharArray: return qtChar;
    case qtIntArray: return qtInt;
    case qtLongArray: return qtLong;
    case qtFloatArray: return qtFloat;
    case qtDoubleArray: return qtDouble;
    default: return qtEmpty;
    }
}

}  // namespace typed_kernels
