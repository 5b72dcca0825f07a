#pragma once

#include <string>
#include <vector>

#include "fit/PolyFct.h"
#include "values/ComplexObject.h"

class IOPath;
class QelApp;
class QelArray;
struct ValueKind;

// The language's curve fit (type 25, printed "CurveFit"): a polynomial that
// programs declare with POLYFCT, make with CFNEW or copy, and then fit,
// evaluate, print and convert. A handle of type 25 holds the address of the
// whole object (its PolyFct part comes first).
//
// Text form: the coefficients, each " %g", between "{ " and " }" when
// braces are asked for. Reading text takes every number it finds as the
// new coefficient list (power and constraint stay).
//
// Every live curve fit is known by its address, so a handle kept after its
// fit was freed is recognised without reading freed storage (FromHandle).
class QelPolyFct : public PolyFct, public ComplexObject {
public:
    QelPolyFct();
    QelPolyFct(int power, bool throughOrigin);
    // The fit state is copied; the copy is not program-owned.
    QelPolyFct(const QelPolyFct& other);
    QelPolyFct& operator=(const QelPolyFct&) = delete;
    ~QelPolyFct() override;

    QelType Code() const override { return qtCurveFit; }
    QelPtr Clone() const override;
    bool SetValue(const char* text) override;
    bool SetValue(const std::string& text) override;
    // A curve fit: its state is copied. An array: DefineFromArray. Anything
    // else is refused.
    bool SetValue(const QelPtr& source) override;
    std::string SValue(bool braces) const override;

    // The report: curve type, the terms of the whole list, then the five
    // statistics or "No fit stats".
    void Print(IOPath* path) const;
    // The array's content becomes the coefficients (ready count 0, then one
    // AppendDouble each).
    bool LoadArray(QelArray* array) const;
    // The array's ready elements become the coefficients; false, with
    // nothing changed, for an array with none.
    bool DefineFromArray(const QelArray* array);
    void ForceInt(bool throughOrigin) { throughOrigin_ = throughOrigin; }
    void SetPower(int power) { power_ = power; }

    // Made by CFNEW for that program, which frees it at its end unless
    // CFFREE comes first.
    bool ProgramOwned() const { return owner_ != nullptr; }
    QelApp* Owner() const { return owner_; }
    void SetOwner(QelApp* program) { owner_ = program; }

    // The handle of this fit.
    QelPtr Handle() const { return QelPtr(qtCurveFit, const_cast<QelPolyFct*>(this)); }
    // The curve fit a handle holds, or null when it is of another type or
    // its fit is gone.
    static QelPolyFct* FromHandle(const QelPtr& handle);

private:
    void Enlist();

    QelApp* owner_ = nullptr;
};

// The value operations of type 25 (make, copy, destroy, assignment from a
// value or a text, IF's truth).
ValueKind CurveFitValueKind();

// The loader's hand-over of a declared fit's braced coefficient list.
void DefineCurveFit(const QelPtr& fit, std::vector<double>& coefficients);

// A curve fit's coefficients assigned to a numeric array; false when the
// handle holds no live curve fit.
bool LoadCurveFitInto(const QelPtr& fit, QelArray& array);
