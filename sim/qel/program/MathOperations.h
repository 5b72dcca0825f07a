#pragma once

#include "compiler/ExecCode.h"
#include "values/QelPtr.h"

// The single operations behind the math keywords: reading a scalar (a
// variable, an array element or a stack number seen as LONG or DOUBLE) in a
// work type, applying one operator, and storing the result back in the
// scalar's own type.
//
// Integer work values wrap in 64-bit two's complement; reals are converted to
// integers by truncation toward zero, a NaN or a real out of range giving 0.
namespace math_ops {

// Two reals closer than this compare equal (== and !=).
inline constexpr double kEqualityTolerance = 2.220446049250313e-16;

enum class WorkType { Long, Double };

// Whether a type counts as integer-like: everything but FLOAT, DOUBLE and
// their arrays.
bool IsIntegerLike(QelType type);

// Reading and storing a scalar (types CHAR to DOUBLE, with a storage
// address); any other handle is the fatal run-time error 53.
long GetLong(const QelPtr& scalar);
double GetDouble(const QelPtr& scalar);
void SetLong(const QelPtr& scalar, long value);
void SetDouble(const QelPtr& scalar, double value);

// The work type of a two-operand operator for a deeper operand of that type.
WorkType BinaryWorkType(ExecCode code, QelType deeper);
// One two-operand operation: deeper op top, stored into deeper. Restricted
// cases (division by zero, a negative number to a non-integer power) report
// their non-fatal error unless math_fudge is set.
void ApplyBinary(ExecCode code, const QelPtr& deeper, const QelPtr& top);

// The work type of a one-operand operator for an operand of that type.
WorkType UnaryWorkType(ExecCode code, QelType operand);
// One one-operand operation in place.
void ApplyUnary(ExecCode code, const QelPtr& operand);

// deeper to the power top: 0 for a zero base, 1 for a zero exponent; a
// negative base needs an integral exponent from -32768 to 32767.
double double_power(double deeper, double top);

}  // namespace math_ops
