/*
 * Carries out one math keyword on scalars: the operator and the deeper operand's type pick the
 * work type, the operands are read into it, the operator runs, and the result is stored in that
 * operand's own type. The top operand's type therefore has no say: an INT 7 divided by a DOUBLE
 * 2.9 is computed as 7 / 2 and stores 3. Restricted cases meet in one helper that reads
 * math_fudge, and angles are scaled by to_rad, so both must match the running program's modes
 * beforehand.
 */
#include "program/MathOperations.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "program/MathModes.h"
#include "program/TypedKernels.h"
#include "values/NumberConversion.h"
#include "values/RuntimeError.h"

namespace math_ops {

namespace {

constexpr long kMinLong = std::numeric_limits<long>::min();

const void* StorageOf(const QelPtr& scalar)
{
    // Stopping other handles here lets the default branches of the four accessors below mean
    // DOUBLE; a type added inside this range needs its own case there.
    if (!scalar.ptr || scalar.type < qtChar || scalar.type > qtDouble)
        QELfatal_error(qeStackItemNotNumeric);
    return scalar.ptr;
}

// A restricted operation: the report, unless errors are to give 0; gives
// whether the operation should fall back to 0 (true) or keep the operand.
bool RestrictedGivesZero(QelErrorCode code)
{
    if (math_fudge)
        return true;
    // The error is non-fatal, so execution continues and the caller still needs a result.
    QELruntime_error(code, rtNotFatal);
    return false;
}

// Signed overflow is undefined in C++, so callers compute in unsigned and convert back here.
long Wrap(uint64_t v) { return static_cast<long>(v); }

long LongOperation(ExecCode code, long a, long b)
{
    switch (code) {
    case ecPLUS: return Wrap(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    case ecMINUS: return Wrap(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
    case ecTIMES: return Wrap(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    case ecDIVIDE:
        if (b == 0)
            return RestrictedGivesZero(qeDivideByZero) ? 0 : a;
        // The one quotient that does not fit wraps back onto itself.
        if (b == -1)
            return a == kMinLong ? kMinLong : -a;
        return a / b;
    case ecMOD:
        // For 7 MOD 0 the result is 0 under math_fudge; otherwise the error is reported and 7
        // stays.
        if (b == 0)
            return RestrictedGivesZero(qeDivideByZero) ? 0 : a;
        // The most negative value % -1 would overflow, and the remainder by -1 is 0 anyway.
        // Elsewhere the sign follows a: -7 % 3 is -1.
        return b == -1 ? 0 : a % b;
    case ecBSHIFT:
        // A positive count shifts right, zero or a negative one left: 8 by 1 gives 4, 1 by -3
        // gives 8. The count is reduced modulo 64 because shifting by the full width is undefined,
        // so a count of 64 leaves a unchanged.
        if (b > 0)
            return a >> (b % 64);   // arithmetic: the sign is kept
        // Left by (-b) mod 64, computed without negating the most negative value.
        return Wrap(static_cast<uint64_t>(a) << ((0 - static_cast<uint64_t>(b)) & 63u));
    case ecBINAND: return a & b;
    case ecBINIOR: return a | b;
    case ecBINEOR: return a ^ b;
    default: return a;
    }
}

double DoubleOperation(ExecCode code, double a, double b)
{
    switch (code) {
    case ecPLUS: return a + b;
    case ecMINUS: return a - b;
    case ecTIMES: return a * b;
    case ecDIVIDE:
        if (b == 0.0)   // a NaN divisor counts as nonzero
            return RestrictedGivesZero(qeDivideByZero) ? 0.0 : a;
        return a / b;
    case ecPOWER: return double_power(a, b);
    // The top operand is y and the deeper one x: 0 below 1 gives a quarter turn, about 90 in
    // degrees mode.
    case ecATAN2: return std::atan2(b, a) / to_rad;
    // Comparisons with a NaN are false, so MIN and MAX then keep the deeper operand.
    case ecMIN: return b < a ? b : a;
    case ecMAX: return b > a ? b : a;
    // The tolerance is absolute, not relative: 0.1 + 0.2 and 0.3 differ by about 5.6e-17 and so
    // compare equal.
    case ecEQUAL: return std::fabs(a - b) <= kEqualityTolerance ? 1.0 : 0.0;
    case ecNOT_EQUAL: return std::fabs(a - b) > kEqualityTolerance ? 1.0 : 0.0;
    case ecLESS: return a < b ? 1.0 : 0.0;
    case ecGREATER: return a > b ? 1.0 : 0.0;
    case ecGREATER_EQUAL: return a >= b ? 1.0 : 0.0;
    case ecLESS_EQUAL: return a <= b ? 1.0 : 0.0;
    case ecAND: return a != 0.0 && b != 0.0 ? 1.0 : 0.0;   // a NaN is nonzero
    case ecOR: return a != 0.0 || b != 0.0 ? 1.0 : 0.0;
    default: return a;
    }
}

long LongUnary(ExecCode code, long x)
{
    switch (code) {
    // Negating the most negative value wraps back onto itself, here and in ABS.
    case ecCHS: return Wrap(0 - static_cast<uint64_t>(x));
    case ecABS: return x < 0 ? Wrap(0 - static_cast<uint64_t>(x)) : x;
    case ecBINCMP: return ~x;
    // Only the 26 ASCII letters change: 97 ('a') becomes 65 ('A'), and any other number passes
    // through.
    case ecUPC: return x >= 'a' && x <= 'z' ? x - ('a' - 'A') : x;
    case ecLWC: return x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x;
    default: return x;
    }
}

// The functions that are defined only on part of the line give 0 outside it.
double OutOfRange()
{
    // The returned choice is ignored because both settings give 0 here; the call matters only for
    // the report.
    RestrictedGivesZero(qeArgumentOutOfRange);
    return 0.0;
}

double DoubleUnary(ExecCode code, double x)
{
    switch (code) {
    case ecCHS: return -x;
    case ecABS: return std::fabs(x);
    case ecNOT: return x == 0.0 ? 1.0 : 0.0;
    case ecSQRT: return x <= 0.0 ? OutOfRange() : std::sqrt(x);
    case ecLOG: return x <= 0.0 ? OutOfRange() : std::log(x);
    case ecLGT: return x <= 0.0 ? OutOfRange() : std::log10(x);
    case ecEXP: return std::exp(x);
    // Angles going in are multiplied by to_rad and angles coming out are divided by it, so one
    // factor serves both directions.
    case ecSIN: return std::sin(x * to_rad);
    case ecCOS: return std::cos(x * to_rad);
    case ecTAN: return std::tan(x * to_rad);
    case ecASIN: return std::fabs(x) > 1.0 ? OutOfRange() : std::asin(x) / to_rad;
    case ecACOS: return std::fabs(x) > 1.0 ? OutOfRange() : std::acos(x) / to_rad;
    case ecATAN: return std::atan(x) / to_rad;
    default: return x;
    }
}

}  // namespace

bool IsIntegerLike(QelType type)
{
    return type != qtFloat && type != qtDouble && type != qtFloatArray && type != qtDoubleArray;
}

long GetLong(const QelPtr& scalar)
{
    const void* p = StorageOf(scalar);
    switch (scalar.type) {
    case qtChar: return *static_cast<const int8_t*>(p);
    case qtInt: return *static_cast<const int16_t*>(p);
    case qtLong: return *static_cast<const int64_t*>(p);
    case qtFloat: return TruncToLong(*static_cast<const float*>(p));
    default: return TruncToLong(*static_cast<const double*>(p));
    }
}

double GetDouble(const QelPtr& scalar)
{
    const void* p = StorageOf(scalar);
    switch (scalar.type) {
    case qtChar: return *static_cast<const int8_t*>(p);
    case qtInt: return *static_cast<const int16_t*>(p);
    case qtLong: return static_cast<double>(*static_cast<const int64_t*>(p));
    case qtFloat: return *static_cast<const float*>(p);
    default: return *static_cast<const double*>(p);
    }
}

void SetLong(const QelPtr& scalar, long value)
{
    void* p = const_cast<void*>(StorageOf(scalar));
    switch (scalar.type) {
    case qtChar: *static_cast<int8_t*>(p) = LowByte(value); break;
    case qtInt: *static_cast<int16_t*>(p) = LowShort(value); break;
    case qtLong: *static_cast<int64_t*>(p) = value; break;
    case qtFloat: *static_cast<float*>(p) = static_cast<float>(value); break;
    default: *static_cast<double*>(p) = static_cast<double>(value); break;
    }
}

void SetDouble(const QelPtr& scalar, double value)
{
    void* p = const_cast<void*>(StorageOf(scalar));
    switch (scalar.type) {
    // CHAR and INT go through 32 bits first, so 3e9 stored in an INT gives 0, while a LONG
    // receives 3000000000.
    case qtChar: *static_cast<int8_t*>(p) = LowByte(TruncToInt32(value)); break;
    case qtInt: *static_cast<int16_t*>(p) = LowShort(TruncToInt32(value)); break;
    case qtLong: *static_cast<int64_t*>(p) = TruncToLong(value); break;
    case qtFloat: *static_cast<float*>(p) = ToFloat(value); break;
    default: *static_cast<double*>(p) = value; break;
    }
}

WorkType BinaryWorkType(ExecCode code, QelType deeper)
{
    switch (code) {
    case ecPLUS: case ecMINUS: case ecTIMES: case ecDIVIDE:
        return IsIntegerLike(deeper) ? WorkType::Long : WorkType::Double;
    case ecMOD: case ecBSHIFT: case ecBINAND: case ecBINIOR: case ecBINEOR:
        return WorkType::Long;
    // Comparisons, MIN, MAX, AND and OR land here too, so integer operands are also worked in
    // double.
    default:
        return WorkType::Double;
    }
}

void ApplyBinary(ExecCode code, const QelPtr& deeper, const QelPtr& top)
{
    if (BinaryWorkType(code, deeper.type) == WorkType::Long) {
        const long a = GetLong(deeper);
        const long b = GetLong(top);
        SetLong(deeper, LongOperation(code, a, b));
    } else {
        // With a real deeper operand nothing is truncated: a DOUBLE 7 divided by an INT 2 gives
        // 3.5.
        const double a = GetDouble(deeper);
        const double b = GetDouble(top);
        SetDouble(deeper, DoubleOperation(code, a, b));
    }
}

WorkType UnaryWorkType(ExecCode code, QelType operand)
{
    switch (code) {
    case ecCHS: case ecABS:
        return IsIntegerLike(operand) ? WorkType::Long : WorkType::Double;
    // Bit and letter operators force integer work even on reals: BINCMP of a DOUBLE 5.7 truncates
    // to 5 and stores -6.0.
    case ecBINCMP: case ecUPC: case ecLWC:
        return WorkType::Long;
    default:
        return WorkType::Double;
    }
}

void ApplyUnary(ExecCode code, const QelPtr& operand)
{
    // The result returns to the operand's type, so SQRT of an INT 10 stores 3.
    if (UnaryWorkType(code, operand.type) == WorkType::Long)
        SetLong(operand, LongUnary(code, GetLong(operand)));
    else
        SetDouble(operand, DoubleUnary(code, GetDouble(operand)));
}

double double_power(double deeper, double top)
{
    double result = 0.0;
    if (typed_kernels::MixedOpOnDoubles(ecPOWER, deeper, top, result))
        return result;
    // Reached when the kernel yields no result: -8 to the power 0.5 gives 0 under math_fudge,
    // otherwise the error is reported and -8 is kept.
    return RestrictedGivesZero(qeNegativeToNonIntegerPower) ? 0.0 : deeper;
}

}  // namespace math_ops
