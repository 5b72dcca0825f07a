/*
 * Builds worksheet formula tokens that reproduce the program's own arithmetic. Operands arrive as
 * terms holding tokens, a kind, a truth flag and sometimes a known constant; Binary, Unary and
 * Stored first turn comparisons into numbers, then join the tokens in evaluation order. The kind
 * decides between truncating and real division, and a known constant lets a guard be left out of
 * the formula. Guards for restricted operands are built as comparisons and passed to Choice, which
 * wraps both results in an IF. An empty result means the operation has no formula here.
 */
#include "xml/spreadsheet/FormulaArithmetic.h"

#include <cmath>

#include "program/MathOperations.h"
#include "xml/spreadsheet/FormulaTokens.h"
#include "xml/spreadsheet/XLBuilder.h"

namespace formula_arithmetic {

namespace {

using namespace formula_tokens;

// The powers the program takes of a negative number: whole numbers in this
// range.
constexpr double kLowestPower = -32768.0;
constexpr double kHighestPower = 32767.0;

// A formula put together from terms and tokens in evaluation order.
class Tokens {
public:
    Tokens& operator<<(const FormulaTerm& term)
    {
        form_.Append(term.form);
        return *this;
    }
    Tokens& operator<<(unsigned char token)
    {
        form_.PushBack(token);
        return *this;
    }
    // This token carries no argument count, so it suits functions whose number of arguments is
    // fixed; the overload below writes the count before the function.
    Tokens& Call(Function function)
    {
        form_.PushBack(kFunction);
        form_.PushBack(function);
        return *this;
    }
    Tokens& Call(Function function, int arguments)
    {
        form_.PushBack(kFunctionVar);
        form_.PushBack(static_cast<unsigned char>(arguments));
        form_.PushBack(function);
        return *this;
    }
    // No constant is set, so a computed value counts as unknown even when its operands were
    // constants. A caller that still knows the value must set it, as Truncated does.
    FormulaTerm Term(TermKind kind, bool truth = false) const
    {
        FormulaTerm term;
        term.form = form_;
        term.kind = kind;
        term.truth = truth;
        return term;
    }

private:
    FormulaForm form_;
};

// Integer needs both sides integer, while one real side is enough for Real. Integer with Either
// stays Either, which can later make a division impossible to translate.
TermKind Joined(TermKind a, TermKind b)
{
    if (a == TermKind::Integer && b == TermKind::Integer)
        return TermKind::Integer;
    if (a == TermKind::Real || b == TermKind::Real)
        return TermKind::Real;
    return TermKind::Either;
}

// A comparison taken as a number: 1 or 0, as the program has it.
FormulaTerm AsNumber(const FormulaTerm& value)
{
    // Multiplying by 1 turns the worksheet's TRUE or FALSE into 1 or 0. The result no longer
    // carries the truth flag, so applying this twice adds nothing.
    if (!value.truth)
        return value;
    return (Tokens() << value << kParen << Number(1, TermKind::Integer) << kMul).Term(value.kind);
}

// The result takes the kind of the compared value, not Integer, and AsNumber keeps that kind
// later.
FormulaTerm Compare(const FormulaTerm& value, unsigned char comparison, double with)
{
    return (Tokens() << value << Number(with, TermKind::Integer) << comparison).Term(value.kind, true);
}

FormulaTerm WithKind(FormulaTerm term, TermKind kind)
{
    term.kind = kind;
    return term;
}

// A real made whole as the program does when it takes it as an integer:
// truncated toward zero.
FormulaTerm Truncated(const FormulaTerm& value)
{
    if (value.kind == TermKind::Integer)
        return value;
    // A value of kind Either is truncated too, which changes nothing if it turns out whole.
    FormulaTerm whole = (Tokens() << value).Call(kFnTrunc, 1).Term(TermKind::Integer);
    // Carrying the constant over lets Remainder settle its zero test at translation: 0.5 becomes a
    // known 0, and -2.7 a known -2.
    if (value.constant)
        whole.constant = std::trunc(*value.constant);
    return whole;
}

// An integer's low bits as a signed number of that many bits.
FormulaTerm Wrapped(const FormulaTerm& value, int bits)
{
    // Computes MOD(value+half, 2*half)-half, relying on the worksheet's MOD being non-negative for
    // a positive divisor. With 16 bits half is 32768: 40000 gives 72768, then 7232, then -25536.
    // The value must already be whole, since MOD would keep a fraction.
    const double half = std::ldexp(1.0, bits - 1);
    Tokens wrapped;
    wrapped << value << Number(half, TermKind::Integer) << kAdd << kParen << Number(2 * half, TermKind::Integer);
    wrapped.Call(kFnMod) << Number(half, TermKind::Integer) << kSub << kParen;
    return wrapped.Term(TermKind::Integer);
}

bool NonZeroConstant(const FormulaTerm& value)
{
    // False for an unknown value as well as for 0, so callers keep their zero test in both cases.
    return value.constant && *value.constant != 0;
}

// a / b: between two integers truncated, else real. By 0 it gives 0 or the
// dividend.
std::optional<FormulaTerm> Quotient(const FormulaTerm& a, const FormulaTerm& b, const ArithmeticModes& modes,
                                    bool bracketDivisor)
{
    const bool whole = a.kind == TermKind::Integer && b.kind == TermKind::Integer;
    // With one side Either and neither Real, it is unknown whether the result must be truncated,
    // so there is no formula. One Real side settles it.
    if (!whole && a.kind != TermKind::Real && b.kind != TermKind::Real)
        return std::nullopt;
    const TermKind kind = whole ? TermKind::Integer : TermKind::Real;
    Tokens quotient;
    quotient << a << b;
    // Tokens are in evaluation order, so the bracket must directly follow the divisor and come
    // before the division.
    if (bracketDivisor)
        quotient << kParen;
    quotient << kDiv;
    // TRUNC rounds toward zero for negative results too: -7 / 2 gives -3.5, then -3.
    if (whole)
        quotient.Call(kFnTrunc, 1);
    if (NonZeroConstant(b))
        return quotient.Term(kind);
    const FormulaTerm byZero = modes.restrictedGiveZero ? Number(0, kind) : a;
    // The dividend may be an integer while the quotient is real, which Choice would report as
    // Either; the kind is therefore set again.
    return WithKind(Choice(Compare(b, kEqual, 0), byZero, quotient.Term(kind)), kind);
}

// a ^ b, both reals: 0 to any power is 0, a negative number to a power that
// is no whole number from -32768 to 32767 is restricted.
FormulaTerm Power(const FormulaTerm& a, const FormulaTerm& b, const ArithmeticModes& modes)
{
    const FormulaTerm power = (Tokens() << a << b << kPower).Term(TermKind::Real);
    const FormulaTerm restricted = modes.restrictedGiveZero ? Number(0, TermKind::Real) : WithKind(a, TermKind::Real);
    FormulaTerm nonZero = power;
    // A base known to be positive can never be restricted, so both tests of the exponent are
    // skipped for it.
    const bool positive = a.constant && *a.constant > 0;
    if (b.constant) {
        const double e = *b.constant;
        // A fitting constant exponent such as 2 needs no test of the base's sign. With 0.5 the
        // formula must check a<0 when it is calculated.
        if (!positive && !(e == std::trunc(e) && e >= kLowestPower && e <= kHighestPower))
            nonZero = Choice(Compare(a, kLess, 0), restricted, power);
    } else if (!positive) {
        // Builds AND(a<0, OR(INT(b)<>b, b<-32768, b>32767)). For a = -8 and b = 0.5, INT gives 0,
        // which differs from 0.5, so the restricted value is used: 0 or -8 by the mode.
        Tokens notWhole;
        notWhole << a << Number(0, TermKind::Integer) << kLess;
        (notWhole << b << b).Call(kFnInt) << kNotEqual;
        notWhole << b << Number(kLowestPower, TermKind::Integer) << kLess;
        notWhole << b << Number(kHighestPower, TermKind::Integer) << kGreater;
        notWhole.Call(kFnOr, 3).Call(kFnAnd, 2);
        nonZero = Choice(notWhole.Term(TermKind::Integer, true), restricted, power);
    }
    if (NonZeroConstant(a))
        return WithKind(nonZero, TermKind::Real);
    // The zero test goes outermost so that 0 to the power 0 or to a negative power never reaches
    // the worksheet's operator, which gives an error for them.
    return WithKind(Choice(Compare(a, kEqual, 0), Number(0, TermKind::Real), nonZero), TermKind::Real);
}

// a MOD b: both truncated, the remainder with the dividend's sign, in the
// dividend's kind. By 0 it gives 0 or the truncated dividend.
FormulaTerm Remainder(const FormulaTerm& a, const FormulaTerm& b, const ArithmeticModes& modes)
{
    const FormulaTerm dividend = Truncated(a);
    const FormulaTerm divisor = Truncated(b);
    const FormulaTerm byZero = modes.restrictedGiveZero ? Number(0, a.kind) : WithKind(dividend, a.kind);
    // Tested after truncation, so a constant divisor of 0.5 also counts as 0. Any constant past
    // this point is nonzero and needs no IF.
    if (divisor.constant && *divisor.constant == 0)
        return byZero;
    // Builds SIGN(a)*MOD(ABS(a),ABS(b)), because the worksheet's MOD follows the divisor's sign.
    // For -7 MOD 3 this is -1 * 1 = -1, where MOD(-7,3) would give 2.
    Tokens remainder;
    (remainder << dividend).Call(kFnSign);
    (remainder << dividend).Call(kFnAbs);
    if (divisor.constant)
        remainder << Number(std::fabs(*divisor.constant), TermKind::Integer);
    else
        (remainder << divisor).Call(kFnAbs);
    remainder.Call(kFnMod) << kMul;
    if (divisor.constant)
        return remainder.Term(a.kind);
    return WithKind(Choice(Compare(divisor, kEqual, 0), byZero, remainder.Term(a.kind)), a.kind);
}

unsigned char ComparisonToken(ExecCode code)
{
    switch (code) {
    case ecLESS: return kLess;
    case ecGREATER: return kGreater;
    case ecGREATER_EQUAL: return kGreaterEqual;
    case ecLESS_EQUAL: return kLessEqual;
    // Means no comparison, which Binary tests for. Equality also ends here, since Binary handles
    // it earlier with the tolerance.
    default: return 0;
    }
}

// A function of the angle x in the program's unit.
FormulaTerm OfAngle(const FormulaTerm& x, Function function, const ArithmeticModes& modes)
{
    Tokens angle;
    angle << x;
    // In degrees the factor is pi/180, so 90 becomes about 1.5708 before the function is applied.
    if (modes.radiansPerUnit != 1.0)
        angle << Number(modes.radiansPerUnit, TermKind::Real) << kMul;
    return angle.Call(function).Term(TermKind::Real);
}

// A logarithm: 0 for 0 and below.
FormulaTerm Logarithm(const FormulaTerm& x, Function function)
{
    const FormulaTerm logarithm = (Tokens() << x).Call(function).Term(TermKind::Real);
    // Only a constant known to be above 0 goes without the IF; an unknown value or a constant of 0
    // or below keeps it.
    if (x.constant && *x.constant > 0)
        return logarithm;
    return WithKind(Choice(Compare(x, kGreater, 0), logarithm, Number(0, TermKind::Real)), TermKind::Real);
}

}  // namespace

FormulaTerm Number(double value, TermKind kind)
{
    FormulaTerm number;
    number.form.PushBack(kNumber);
    number.form.PushBack(XLBuilder::LENum(value));
    number.kind = kind;
    // Keeping the value beside its tokens is what lets later operations leave out their guards.
    number.constant = value;
    return number;
}

FormulaTerm TypeCode(int code)
{
    FormulaTerm number;
    number.form.PushBack(kInteger);
    // The token holds a signed 16-bit word, so the code must lie within -32768 to 32767 to agree
    // with the constant.
    number.form.PushBack(XLBuilder::LEInt(static_cast<short>(code)));
    number.kind = TermKind::Integer;
    number.constant = code;
    return number;
}

std::optional<FormulaTerm> Binary(ExecCode code, const FormulaTerm& deeper, const FormulaTerm& top,
                                  const ArithmeticModes& modes, bool bracketDivisor)
{
    const FormulaTerm a = AsNumber(deeper);
    const FormulaTerm b = AsNumber(top);
    if (code == ecEQUAL || code == ecNOT_EQUAL) {
        // Within the program's tolerance: ABS(a-b)<=tolerance.
        Tokens near;
        (near << a << b << kSub).Call(kFnAbs) << Number(math_ops::kEqualityTolerance, TermKind::Real);
        // The two tests are exact opposites: a difference equal to the tolerance counts as equal.
        return (near << (code == ecEQUAL ? kLessEqual : kGreater)).Term(a.kind, true);
    }
    if (const unsigned char comparison = ComparisonToken(code))
        return (Tokens() << a << b << comparison).Term(a.kind, true);
    switch (code) {
    // The bracket after a sum or difference keeps it together when the formula is shown inside a
    // product, as in (a+b)*c. The calculated value does not depend on it.
    case ecPLUS: return (Tokens() << a << b << kAdd << kParen).Term(Joined(a.kind, b.kind));
    case ecMINUS: return (Tokens() << a << b << kSub << kParen).Term(Joined(a.kind, b.kind));
    case ecTIMES: return (Tokens() << a << b << kMul).Term(Joined(a.kind, b.kind));
    case ecDIVIDE: return Quotient(a, b, modes, bracketDivisor);
    case ecPOWER: return Power(a, b, modes);
    case ecMOD: return Remainder(a, b, modes);
    default: return std::nullopt;
    }
}

std::optional<FormulaTerm> Unary(ExecCode code, const FormulaTerm& operand, const ArithmeticModes& modes)
{
    const FormulaTerm x = AsNumber(operand);
    switch (code) {
    case ecCHS: return (Tokens() << x << kMinus).Term(x.kind);
    case ecABS: return (Tokens() << x).Call(kFnAbs).Term(x.kind);
    case ecSQRT:
        // 0 for 0 and below.
        if (x.constant && *x.constant > 0)
            return (Tokens() << x).Call(kFnSqrt).Term(TermKind::Real);
        // MAX(x,0) replaces an IF here: for -4 it gives 0, whose root is 0.
        return (Tokens() << x << Number(0, TermKind::Integer)).Call(kFnMax, 2).Call(kFnSqrt).Term(TermKind::Real);
    case ecLOG: return Logarithm(x, kFnLn);
    case ecLGT: return Logarithm(x, kFnLog10);
    case ecEXP: return (Tokens() << x).Call(kFnExp).Term(TermKind::Real);
    case ecSIN: return OfAngle(x, kFnSin, modes);
    case ecCOS: return OfAngle(x, kFnCos, modes);
    case ecTAN: return OfAngle(x, kFnTan, modes);
    case ecATAN: {
        Tokens angle;
        (angle << x).Call(kFnAtan);
        // ATAN returns radians, so the factor divides here where OfAngle multiplies: about 0.7854
        // becomes 45 in degrees.
        if (modes.radiansPerUnit != 1.0)
            angle << Number(modes.radiansPerUnit, TermKind::Real) << kDiv;
        return angle.Term(TermKind::Real);
    }
    default: return std::nullopt;
    }
}

FormulaTerm Choice(const FormulaTerm& condition, const FormulaTerm& then, const FormulaTerm& otherwise)
{
    const FormulaTerm x = AsNumber(then);
    const FormulaTerm y = AsNumber(otherwise);
    FormulaTerm choice;
    // The condition is left as it is, since IF accepts TRUE or FALSE as well as a number. Its
    // tokens must come before IFStart, and each branch must be appended between the matching IF
    // calls, because the jump distances are measured from the token lengths at those moments.
    choice.form = condition.form;
    choice.form.IFStart();
    choice.form.Append(x.form);
    choice.form.IFElse();
    choice.form.Append(y.form);
    choice.form.IFEnd();
    // Which branch applies is known only when the worksheet calculates, so differing kinds leave
    // Either. Callers that know better override it with WithKind.
    choice.kind = x.kind == y.kind ? x.kind : TermKind::Either;
    return choice;
}

std::optional<FormulaTerm> Stored(const FormulaTerm& value, QelType target)
{
    const FormulaTerm x = AsNumber(value);
    switch (target) {
    case qtFloat:
    case qtDouble: return x;
    case qtLong: return Truncated(x);
    // Truncation has to come before the wrap. For a char, 300.9 becomes 300, and (300+128) MOD 256
    // - 128 gives 44.
    case qtInt: return Wrapped(Truncated(x), 16);
    case qtChar: return Wrapped(Truncated(x), 8);
    default: return std::nullopt;
    }
}

}  // namespace formula_arithmetic
