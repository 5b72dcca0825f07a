#include "program/MathKeywords.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "compiler/InstructionInfo.h"
#include "device/clock/ClockFunctions.h"
#include "program/MathModes.h"
#include "program/MathOperations.h"
#include "values/NumberConversion.h"
#include "values/QelArray.h"
#include "values/QelPtrArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

using math_ops::ApplyBinary;
using math_ops::ApplyUnary;
using math_ops::GetDouble;

namespace {

// Pointer arrays may hold one another, or themselves: walking through them
// stops at this depth with "Too much recursion".
constexpr int kMaxNesting = 100;

void CheckNesting(int depth)
{
    if (depth > kMaxNesting)
        QELfatal_error(qeTooMuchRecursion);
}

QelPtrArray* AsPtrArray(const QelPtr& value)
{
    return value.type == qtPtrArray ? static_cast<QelPtrArray*>(IsArray(value)) : nullptr;
}

// Applies the top operand to the deeper one, routed by their shapes.
void xfm2_do(ExecCode code, QelPtr deeper, QelPtr top, int depth)
{
    CheckNesting(depth);
    deeper.Resolve();
    top.Resolve();
    QelPtrArray* deeperPointers = AsPtrArray(deeper);
    QelPtrArray* topPointers = AsPtrArray(top);
    if (topPointers && deeperPointers) {
        // Element by element, as far as both go.
        const uint32_t n = std::min(topPointers->Ready(), deeperPointers->Ready());
        for (uint32_t i = 0; i < n; ++i)
            xfm2_do(code, deeperPointers->Stored(i), topPointers->Stored(i), depth + 1);
        return;
    }
    if (topPointers) {
        for (uint32_t i = 0; i < topPointers->Ready(); ++i)
            xfm2_do(code, deeper, topPointers->Stored(i), depth + 1);
        return;
    }
    if (deeperPointers) {
        for (uint32_t i = 0; i < deeperPointers->Ready(); ++i)
            xfm2_do(code, deeperPointers->Stored(i), top, depth + 1);
        return;
    }
    QelArray* deeperArray = IsArray(deeper);
    QelArray* topArray = IsArray(top);
    if (deeperArray && topArray) {
        // mat_xfm2: element by element up to the shorter ready count.
        const uint32_t n = std::min(deeperArray->Ready(), topArray->Ready());
        for (uint32_t i = 0; i < n; ++i)
            ApplyBinary(code, deeperArray->GetPtr(i), topArray->GetPtr(i));
    } else if (deeperArray) {
        // mat_scalar_xfm2: the scalar is read once, as a double, so that an
        // element of the array itself does not change under the loop.
        double value = GetDouble(top);
        const QelPtr scalar(qtDouble, &value);
        for (uint32_t i = 0; i < deeperArray->Ready(); ++i)
            ApplyBinary(code, deeperArray->GetPtr(i), scalar);
    } else if (topArray) {
        // scalar_mat_xfm2: a fold over the top array.
        if (!IsScalarType(deeper.type))
            QELfatal_error(qeIllegalObject);
        for (uint32_t i = 0; i < topArray->Ready(); ++i)
            ApplyBinary(code, deeper, topArray->GetPtr(i));
    } else if (IsScalarType(deeper.type)) {
        ApplyBinary(code, deeper, top);
    } else {
        QELfatal_error(qeIllegalObject);
    }
}

void xfm1_do(ExecCode code, QelPtr operand, int depth)
{
    CheckNesting(depth);
    operand.Resolve();
    if (QelPtrArray* pointers = AsPtrArray(operand)) {
        for (uint32_t i = 0; i < pointers->Ready(); ++i)
            xfm1_do(code, pointers->Stored(i), depth + 1);
    } else if (QelArray* array = IsArray(operand)) {
        for (uint32_t i = 0; i < array->Ready(); ++i)
            ApplyUnary(code, array->GetPtr(i));
    } else if (IsScalarType(operand.type)) {
        ApplyUnary(code, operand);
    } else {
        QELfatal_error(qeIllegalObject);
    }
}

// Turns a stack integer on top into a stack double of the same value.
void WidenTopToDouble(Stack& stack)
{
    if (stack.NextItem() == qtStkLong) {
        const double value = stack.PopDouble();
        stack.Push(value);
    }
}

// The sum of an array's ready elements; a pointer array adds what each of
// its elements designates.
double array_sum(const QelPtr& value, int depth)
{
    CheckNesting(depth);
    QelPtr resolved = value;
    resolved.Resolve();
    if (QelPtrArray* pointers = AsPtrArray(resolved)) {
        double sum = 0.0;
        for (uint32_t i = 0; i < pointers->Ready(); ++i)
            sum += array_sum(pointers->Stored(i), depth + 1);
        return sum;
    }
    if (IsNumericArrayType(resolved.type)) {
        const QelArray* array = IsArray(resolved);
        double sum = 0.0;
        for (uint32_t i = 0; i < array->Ready(); ++i)
            sum += array->GetDouble(i);
        return sum;
    }
    return resolved.IsSingleValueNumeric() ? resolved.DValue() : 0.0;
}

std::mt19937& Generator()
{
    static std::mt19937 generator;
    return generator;
}

}  // namespace

void xfm2(Stack& stack, ExecCode code, TypeOfMath kind)
{
    if (stack.Count() == 0)
        QELfatal_error(qeStackEmpty);
    // The top operand: a stack number enters as a double.
    double topValue = 0.0;
    QelPtr top;
    const bool topIsNumber = stack.Numeric();
    const bool topWasLong = stack.NextItem() == qtStkLong;
    if (topIsNumber) {
        topValue = stack.PopDouble();
        top = QelPtr(qtDouble, &topValue);
    } else {
        top = stack.PopAndResolve();
    }
    if (stack.Count() == 0)
        QELfatal_error(qeStackEmpty);
    if (kind == mathReal || (kind == mathMixed && !topWasLong))
        WidenTopToDouble(stack);

    if (code == ecSAME) {
        const bool same = !topIsNumber && !stack.Numeric() && stack.NextNonPtrItem(false) == top;
        stack.Push(same ? 1L : 0L);
        return;
    }
    // The deeper operand stays on the stack; a stack number is worked on in
    // its own cell, seen as a LONG or DOUBLE variable.
    xfm2_do(code, stack.NextNonPtrItem(true), top, 0);
}

void xfm1(Stack& stack, ExecCode code, TypeOfMath kind)
{
    if (stack.Count() == 0)
        QELfatal_error(qeStackEmpty);
    if (kind == mathReal)
        WidenTopToDouble(stack);
    xfm1_do(code, stack.NextNonPtrItem(true), 0);
}

void do_sum(Stack& stack)
{
    if (stack.Numeric()) {
        QELruntime_error(qeNumericArrayRequired, rtNotFatal);
        return;
    }
    const QelPtr value = stack.PopAndResolve();
    switch (value.type) {
    case qtFloatArray: case qtDoubleArray: case qtPtrArray:
        stack.Push(array_sum(value, 0));
        break;
    case qtCharArray: case qtIntArray: case qtLongArray:
        stack.Push(TruncToLong(array_sum(value, 0)));
        break;
    default:
        QELruntime_error(qeNumericArrayRequired, rtNotFatal);
        stack.Push(0L);
        break;
    }
}

void ExecTrim(Stack& stack)
{
    const QelPtr top = stack.NextNonPtrItem(false);
    QelArray* array = top.type == qtCharArray ? IsArray(top) : nullptr;
    if (!array)
        return;
    const auto* chars = static_cast<const unsigned char*>(array->TheData(0));
    uint32_t end = array->Ready();
    while (end > 0 && std::isspace(chars[end - 1]))
        --end;
    uint32_t begin = 0;
    while (begin < end && std::isspace(chars[begin]))
        ++begin;
    array->Move(0, begin, end - begin);
    array->SetReady(end - begin);
}

void ExecRnd(Stack& stack)
{
    const long value = static_cast<long>(Generator()() & 0x7FFFFFFFu);
    stack.Push(static_cast<double>(value) / 2147483647.0);
}

void ExecRandomize()
{
    Generator().seed(static_cast<uint32_t>(GetMsCount()) & 0xFFFFu);
}

void ExecAngleUnits(Stack& stack, ExecCode code)
{
    stack.SetRadians(code == ecRAD);
    set_math_personality(stack);
}

void ExecMathErr(Stack& stack)
{
    stack.SetMathErrors(stack.PopShortInt() != 0);
    set_math_personality(stack);
}
