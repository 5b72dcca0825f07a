/*
 * Gives the language's curve-fit values their lifetime, conversions and printing on top of the
 * polynomial in PolyFct. The constructors enter the object's address in LiveFits and the
 * destructor removes it; FromHandle looks there before it turns a handle into a pointer. The
 * functions CurveFitValueKind hands out go through that check, apart from MakeFit, which has no
 * handle yet, and DestroyFit, which gets raw storage. Text and arrays become coefficients through
 * Define, while another fit is taken over through Equate.
 */
#include "fit/QelPolyFct.h"

#include <unordered_set>

#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "values/QelArray.h"
#include "values/TextUtils.h"
#include "values/ValueKinds.h"

namespace {

// The live curve fits, by the address a type-25 handle holds (language
// thread only).
std::unordered_set<const void*>& LiveFits()
{
    // A function-local static is built on first use, so even a fit constructed during static
    // initialisation finds the set ready.
    static std::unordered_set<const void*> live;
    return live;
}

}  // namespace

QelPolyFct::QelPolyFct()
{
    Enlist();
}

QelPolyFct::QelPolyFct(int power, bool throughOrigin) : PolyFct(power, throughOrigin)
{
    Enlist();
}

// A copy has its own address and must be enlisted too, or the handle Clone returns would resolve
// to null. owner_ is not in the initialiser list and so starts null, whatever the source had.
QelPolyFct::QelPolyFct(const QelPolyFct& other) : PolyFct(other), ComplexObject(other)
{
    Enlist();
}

QelPolyFct::~QelPolyFct()
{
    LiveFits().erase(static_cast<const void*>(this));
}

void QelPolyFct::Enlist()
{
    // The address must be that of the whole QelPolyFct, as in Handle and the destructor. With two
    // base classes the ComplexObject part can lie at another address, which FromHandle would not
    // find.
    LiveFits().insert(static_cast<const void*>(this));
}

QelPolyFct* QelPolyFct::FromHandle(const QelPtr& handle)
{
    if (handle.type != qtCurveFit || !handle.ptr || !LiveFits().count(handle.ptr))
        return nullptr;
    return static_cast<QelPolyFct*>(handle.ptr);
}

QelPtr QelPolyFct::Clone() const
{
    // No manager holds the new object, so the returned handle is the only reference to it.
    return (new QelPolyFct(*this))->Handle();
}

bool QelPolyFct::SetValue(const char* text)
{
    // A null text is read as an empty one, which hands Define an empty list.
    BufferPath source{std::string(text ? text : "")};
    std::vector<double> coefficients;
    double value = 0;
    // The first scan that does not return 0 ends the list, so "1 2.5 -3" gives three coefficients.
    while (source.ScanDouble(0, skipAny, &value) == 0)
        coefficients.push_back(value);
    Define(coefficients);
    return true;
}

bool QelPolyFct::SetValue(const std::string& text)
{
    return SetValue(text.c_str());
}

bool QelPolyFct::SetValue(const QelPtr& source)
{
    if (source.type == qtCurveFit) {
        const QelPolyFct* other = FromHandle(source);
        if (!other)
            return false;
        Equate(*other);
        return true;
    }
    if (const QelArray* array = IsArray(source))
        return DefineFromArray(array);
    return false;
}

std::string QelPolyFct::SValue(bool braces) const
{
    std::string text = braces ? "{ " : "";
    // Each number brings its own leading space, so 1 and 2.5 with braces give "{  1 2.5 }". %g
    // keeps six significant digits: 0.123456789 becomes 0.123457, and reading the text back does
    // not restore the rest.
    for (const double c : coeffs_)
        text += Printed(" %g", c);
    if (braces)
        text += " }";
    return text;
}

void QelPolyFct::Print(IOPath* path) const
{
    output(path, "CurveType= Poly(%d)", int(power_));
    if (throughOrigin_)
        output(path, " Constrained to (0,0)");
    output(path, "\n");
    output(path, "f(x) = ");
    for (size_t i = 0; i < coeffs_.size(); ++i) {
        // %+g writes the sign itself, so the terms need no operator between them: 1, -2 and 3
        // print as "+1 -2x +3x^2 ".
        output(path, "%+g", coeffs_[i]);
        if (i == 0)
            output(path, " ");
        else if (i == 1)
            output(path, "x ");
        else
            output(path, "x^%d ", int(i));
    }
    if (statsValid_) {
        output(path, "\n");
        output(path, "R2= %g\n", R2());
        output(path, "MSE= %g\n", ErrorMeanSquare());
        output(path, "SES= %g\n", StdErrSlope());
        output(path, "SEI= %g\n", StdErrIntercept());
        output(path, "SSR= %g\n", ResidSS());
    } else {
        output(path, "\nNo fit stats\n");
    }
}

bool QelPolyFct::LoadArray(QelArray* array) const
{
    // With the ready count at 0, AppendDouble starts at the first element instead of adding after
    // the old content.
    array->SetReady(0);
    for (const double c : coeffs_)
        array->AppendDouble(c);
    return true;
}

bool QelPolyFct::DefineFromArray(const QelArray* array)
{
    const uint32_t ready = array->Ready();
    if (ready == 0)
        return false;
    std::vector<double> coefficients;
    coefficients.reserve(ready);
    for (uint32_t i = 0; i < ready; ++i)
        coefficients.push_back(array->GetDouble(i));
    Define(coefficients);
    return true;
}

// ---- the value operations of type 25 ------------------------------------------------

namespace {

void* MakeFit(const MakeInfo&)
{
    return static_cast<void*>(new QelPolyFct);
}

QelPtr CloneFit(const QelPtr& value)
{
    const QelPolyFct* fit = QelPolyFct::FromHandle(value);
    // A fit that is gone clones to a null handle that still has the curve-fit type; FromHandle
    // turns such a handle down.
    return fit ? fit->Clone() : QelPtr(qtCurveFit, nullptr);
}

void DestroyFit(void* storage)
{
    // storage has to be the address of a whole QelPolyFct, as MakeFit returns it. The delete runs
    // the destructor, which also takes the fit off the live list.
    delete static_cast<QelPolyFct*>(storage);
}

bool AssignFit(const QelPtr& target, const QelPtr& source)
{
    QelPolyFct* fit = QelPolyFct::FromHandle(target);
    // The target was checked above; a source that is itself a curve fit is checked inside
    // SetValue.
    return fit && fit->SetValue(source);
}

bool AssignFitText(const QelPtr& target, const char* text)
{
    QelPolyFct* fit = QelPolyFct::FromHandle(target);
    return fit && fit->SetValue(text);
}

// IF is true for a fit with valid coefficients and valid statistics.
bool FitTruth(const QelPtr& value)
{
    const QelPolyFct* fit = QelPolyFct::FromHandle(value);
    return fit && fit->CValid() && fit->SValid();
}

// PRINT's default form of a fit: its report.
bool ReportFit(const QelPtr& value, IOPath* path)
{
    const QelPolyFct* fit = QelPolyFct::FromHandle(value);
    if (!fit)
        return false;
    fit->Print(path);
    return true;
}

}  // namespace

ValueKind CurveFitValueKind()
{
    ValueKind kind;
    kind.make = &MakeFit;
    kind.clone = &CloneFit;
    kind.destroy = &DestroyFit;
    kind.assign = &AssignFit;
    kind.assignText = &AssignFitText;
    kind.truth = &FitTruth;
    kind.copyToArray = &LoadCurveFitInto;
    kind.report = &ReportFit;
    return kind;
}

void DefineCurveFit(const QelPtr& fit, std::vector<double>& coefficients)
{
    // A handle without a live fit is passed over silently, and the caller gets no sign of it.
    if (QelPolyFct* target = QelPolyFct::FromHandle(fit))
        target->Define(coefficients);
}

bool LoadCurveFitInto(const QelPtr& fit, QelArray& array)
{
    const QelPolyFct* source = QelPolyFct::FromHandle(fit);
    return source && source->LoadArray(&array);
}
