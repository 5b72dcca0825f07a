#pragma once

#include <optional>

#include "compiler/ExecCode.h"
#include "values/QelType.h"
#include "xml/spreadsheet/FormulaTerm.h"

// The settings of the program's arithmetic that its formulas follow, as they
// stand when a function is translated.
struct ArithmeticModes {
    // Radians per angle unit of SIN, COS, TAN and ATAN: 1 in radians.
    double radiansPerUnit = 1.0;
    // True when a restricted operation (a division by 0, a negative number
    // to a power that is no whole number) gives 0; else it gives the number
    // it worked on.
    bool restrictedGiveZero = false;
};

// Formulas that compute what the program's arithmetic computes. Where the
// worksheet's operators and functions work otherwise, the formula does what
// the program does: integer division and MOD truncate (MOD keeping the
// dividend's sign), angles may be degrees, a restricted operation gives a
// number where the worksheet gives an error, 0 to any power is 0, == and !=
// allow the program's tolerance, a comparison gives 1 or 0, and a store into
// an integer truncates and keeps the variable's bits. Nothing
// where no formula can: a division whose operands may each be integer or
// real.
namespace formula_arithmetic {

// A number written in the code, and the number a type word stands for.
FormulaTerm Number(double value, TermKind kind);
FormulaTerm TypeCode(int code);

// deeper op top, for + - * / ^ MOD and the comparisons. The bracket shows a
// divisor that is itself a product, quotient or power in brackets.
std::optional<FormulaTerm> Binary(ExecCode code, const FormulaTerm& deeper, const FormulaTerm& top,
                                  const ArithmeticModes& modes, bool bracketDivisor);
// CHS ABS SQRT LOG EXP LGT SIN COS TAN ATAN.
std::optional<FormulaTerm> Unary(ExecCode code, const FormulaTerm& operand, const ArithmeticModes& modes);
// condition IF then ELSE otherwise THEN.
FormulaTerm Choice(const FormulaTerm& condition, const FormulaTerm& then, const FormulaTerm& otherwise);
// The value a variable of the type holds once the value is stored into it;
// nothing for a variable that holds no number.
std::optional<FormulaTerm> Stored(const FormulaTerm& value, QelType target);

}  // namespace formula_arithmetic
