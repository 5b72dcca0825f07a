/*
 * Runs the curve keywords: operands come off the program's operand stack, the polynomial fit does
 * the work, and the result is pushed back. The CF words reach their fit through _PopCFFatal,
 * except CFNEW, which creates one, stores it in made_ and pushes a handle that refers to it
 * without owning it. Operands are popped in the reverse of the order they were pushed, so the
 * order of the Pop calls is part of each word's interface. exec_poly and exec_regress work on
 * plain arrays and leave made_ alone.
 */
#include "fit/QelCurveFitMgr.h"

#include <algorithm>
#include <string>

#include "fit/QelPolyFct.h"
#include "program/ExecFrame.h"
#include "program/QelApp.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

QelCurveFitMgr::QelCurveFitMgr(QelApp& program) : program_(program) {}

QelCurveFitMgr::~QelCurveFitMgr() = default;

// Compares addresses only and does not read through fit, so a pointer that is not in made_ gives
// false. Erasing the unique_ptr deletes the object, whose destructor takes it off the live list;
// handles the program still holds then resolve to null in FromHandle.
bool QelCurveFitMgr::Free(QelPolyFct* fit)
{
    const auto it = std::find_if(made_.begin(), made_.end(), [fit](const auto& p) { return p.get() == fit; });
    if (it == made_.end())
        return false;
    made_.erase(it);
    return true;
}

QelPolyFct* QelCurveFitMgr::_PopCFFatal()
{
    Stack& stack = program_.OperandStack();
    if (stack.NextNonPtrItem(false).type != qtCurveFit)
        QELfatal_error(qeCurveFitterRequired);
    // The type on the stack proves only that this was a curve fit once. FromHandle looks the
    // address up among the live fits, so a handle kept after CFFREE ends in the second error.
    QelPolyFct* fit = QelPolyFct::FromHandle(QelPtr(qtCurveFit, stack.PopIF(qtCurveFit)));
    if (!fit)
        QELfatal_error(qeCurveFitterRequired, "The curve fit was freed");
    return fit;
}

// ---- keywords --------------------------------------------------------------------

void QelCurveFitMgr::CFNEW()
{
    Stack& stack = program_.OperandStack();
    const int16_t power = stack.PopShortInt();
    const int16_t flag = stack.PopShortInt();
    stack.Drop(1);
    made_.push_back(std::make_unique<QelPolyFct>(power, flag != 0));
    QelPolyFct* fit = made_.back().get();
    // This mark is what CFFREE tests: a fit without an owner, such as a clone, is popped there but
    // not deleted.
    fit->SetOwner(&program_);
    stack.Push(fit->Handle());
}

// The manager is looked up through the fit's owner, because the fit on the stack may have been
// made by a program other than this one.
void QelCurveFitMgr::CFFREE()
{
    QelPolyFct* fit = _PopCFFatal();
    // A fit CFNEW made lives in its program's manager, and that program is
    // alive as long as the fit is.
    if (fit->ProgramOwned())
        if (QelCurveFitMgr* keeper = fit->Owner()->FindManager<QelCurveFitMgr>())
            keeper->Free(fit);
}

void QelCurveFitMgr::CFDEF()
{
    QelPolyFct* fit = _PopCFFatal();
    Stack& stack = program_.OperandStack();
    const int16_t power = stack.PopShortInt();
    const int16_t flag = stack.PopShortInt();
    // Only the settings change; the stored coefficients stay until a fit or an assignment replaces
    // them.
    fit->ForceInt(flag != 0);
    fit->SetPower(power);
}

void QelCurveFitMgr::CFFIT()
{
    QelPolyFct* fit = _PopCFFatal();
    Stack& stack = program_.OperandStack();
    // The optional operands are told from the data by type. With xs ys 1 2 cf the 2 becomes the
    // power and the 1 the constraint; with xs ys 2 cf an array lies under the 2, so the constraint
    // stays as it was.
    if (stack.Numeric()) {
        const int16_t power = stack.PopShortInt();
        if (stack.Numeric())
            fit->ForceInt(stack.PopShortInt() != 0);
        fit->SetPower(power);
    }
    std::vector<double> xs;
    std::vector<double> ys;
    // ys was pushed last and must be popped first; swapping the two would exchange the axes of the
    // fit.
    if (!stack.Pop_MakeDoubleVector(ys) || !stack.Pop_MakeDoubleVector(xs)) {
        QELruntime_error(qeNumericArrayRequired, rtNotFatal);
        stack.Push(0L);
        return;
    }
    fit->FitCurve(xs, ys);
    stack.Push(fit->SValid() ? 1L : 0L);
}

void QelCurveFitMgr::CFVALID()
{
    QelPolyFct* fit = _PopCFFatal();
    program_.OperandStack().Push(fit->SValid() ? 1L : 0L);
}

void QelCurveFitMgr::CFERR()
{
    QelPolyFct* fit = _PopCFFatal();
    const std::string text = fit->SValid() ? std::string() : fit->LastError();
    program_.OperandStack().StringToPathOrChar(program_.OS() ? program_.OS()->GetDisplayPath() : nullptr, text);
}

void QelCurveFitMgr::CFVAL()
{
    QelPolyFct* fit = _PopCFFatal();
    Stack& stack = program_.OperandStack();
    const double x = stack.PopDouble();
    stack.Push(fit->Value(x));
}

void QelCurveFitMgr::CFINV()
{
    QelPolyFct* fit = _PopCFFatal();
    Stack& stack = program_.OperandStack();
    const double y = stack.PopDouble();
    const double start = stack.PopDouble();
    stack.Push(fit->Invert(y, &start));
}

void QelCurveFitMgr::CFSTATS()
{
    QelPolyFct* fit = _PopCFFatal();
    Stack& stack = program_.OperandStack();
    double value = 0;
    switch (stack.PopShortInt()) {
    case 1: value = fit->R2(); break;
    case 2: value = fit->ErrorMeanSquare(); break;
    case 3: value = fit->StdErrSlope(); break;
    case 4: value = fit->StdErrIntercept(); break;
    case 5: value = fit->ResidSS(); break;
    default: break;
    }
    stack.Push(value);
}

void QelCurveFitMgr::CFCOEFFS()
{
    QelPolyFct* fit = _PopCFFatal();
    Stack& stack = program_.OperandStack();
    if (stack.NextNonPtrItem(false).type == qtDoubleArray) {
        QelPtr handle;
        fit->LoadArray(stack.PopIFArray(handle));
        return;
    }
    if (stack.Numeric()) {
        // The index is taken as unsigned: a negative one names no coefficient.
        const int16_t index = stack.PopShortInt();
        stack.Push(fit->Coefficient(static_cast<unsigned>(static_cast<int>(index))));
        return;
    }
    stack.Push(0L);
}

// ---- POLY and REGRESS -------------------------------------------------------------

void exec_poly(QelApp& program)
{
    Stack& stack = program.OperandStack();
    const double x = stack.PopDouble();
    std::vector<double> coeffs;
    if (!stack.Pop_MakeDoubleVector(coeffs))
        QELfatal_error(qeNumericArrayRequired);
    // Must come before back(), which is undefined on an empty vector.
    if (coeffs.empty()) {
        QELruntime_error(qeInsufficientData, rtNotFatal);
        stack.Push(0L);
        return;
    }
    // Horner's rule from the highest term down.
    double result = coeffs.back();
    // The test i-- > 0 compares before it decrements, so the unsigned index ends after 0 without
    // being used wrapped. With coefficients 1 2 3 and x = 2 the result goes 3, then 2 + 3*2 = 8,
    // then 1 + 8*2 = 17.
    for (size_t i = coeffs.size() - 1; i-- > 0;)
        result = coeffs[i] + result * x;
    stack.Push(result);
}

void exec_regress(QelApp& program)
{
    Stack& stack = program.OperandStack();
    // Stays 0 when the sizes do not fit, so the word leaves a result on that path too.
    double result = 0;
    bool throughOrigin = false;
    if (stack.Numeric())
        throughOrigin = stack.PopShortInt() != 0;
    QelPtr outHandle;
    QelArray* out = stack.PopIFNumericArray(outHandle);
    std::vector<double> xs;
    std::vector<double> ys;
    if (!out || !stack.Pop_MakeDoubleVector(ys) || !stack.Pop_MakeDoubleVector(xs))
        QELfatal_error(qeDoubleArrayRequired);
    // Held to 1..10 before out is measured: 0 becomes 1 and 15 becomes 10. Order 2 needs room for
    // 3 coefficients.
    const int order = std::clamp<int>(stack.PopShortInt(), 1, 10);
    if (xs.size() != ys.size() || out->Size() < uint32_t(order) + 1) {
        QELruntime_error(qeArrayTooSmall, rtNotFatal);
    } else {
        // A failed fit still fills the array: zeros after too few points,
        // the divisor-1 elimination's values after a zero determinant.
        PolyFct fit(order, throughOrigin);
        fit.FitCurve(xs, ys);
        result = fit.Determinant();
        out->SetReady(0);
        for (int i = 0; i <= order; ++i)
            out->AppendDouble(fit.Coefficient(unsigned(i)));
    }
    stack.Push(result);
}
