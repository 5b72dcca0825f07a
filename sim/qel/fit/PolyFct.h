#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fit/PolyFitter.h"

// A polynomial y = c0 + c1 x + ... + cp x^p, fitted by least squares or
// defined from coefficients, with its value, slope, a numerical inverse and
// five fit statistics (those of a straight line in x, whatever the power).
//
// Two flags tell its state: coefficients valid (it may be evaluated) and
// statistics valid (the statistics belong to the coefficients). A failed fit
// never throws: its message becomes the last error.
//
// Evaluation reads the terms 0 .. power that the coefficient list holds; a
// term beyond the list counts as 0, so a list shorter than the power (from a
// definition, or a power set afterwards) is never read past its end.
class PolyFct : public PolyFitter {
public:
    PolyFct() = default;
    PolyFct(int power, bool throughOrigin) : power_(power), throughOrigin_(throughOrigin) {}
    PolyFct(const std::vector<double>& coeffs, int power, bool throughOrigin)
        : coeffs_(coeffs), power_(power), throughOrigin_(throughOrigin)
    {
    }
    PolyFct(const std::vector<double>& coeffs, bool throughOrigin)
        : coeffs_(coeffs), power_(int(coeffs.size()) - 1), throughOrigin_(throughOrigin)
    {
    }
    // Everything but the determinant, which the next fit sets.
    PolyFct(const PolyFct& other) : PolyFitter() { Equate(other); }
    PolyFct& operator=(const PolyFct& other)
    {
        Equate(other);
        return *this;
    }
    ~PolyFct() override = default;

    virtual void Define(const std::vector<double>& coeffs, int power, bool throughOrigin);
    // The coefficients only; power and constraint stay.
    virtual void Define(const std::vector<double>& coeffs);
    virtual void FitCurve(const double* x, const double* y, long n, int order, bool throughOrigin);
    virtual void FitCurve(const double* x, const double* y, long n);
    // The first min(xs, ys) points.
    virtual void FitCurve(const std::vector<double>& xs, const std::vector<double>& ys);
    virtual void Equate(const PolyFct& other);
    virtual double Value(double x) const;
    virtual double Slope(double x) const;
    // Newton's method on f(x) - y from *start, or from (y - c0) / c1 when
    // start is null; 0 while the coefficients are not valid.
    virtual double Invert(double y, const double* start) const;
    // c_i for i below the count (valid or not), else 0.
    virtual double Coefficient(unsigned i) const;
    virtual void Coefficients(std::vector<double>& out) const { out = coeffs_; }
    virtual unsigned CCount() const { return unsigned(coeffs_.size()); }
    // The five statistics of the fit over the n points.
    virtual void _CompStats(const double* x, const double* y, long n);

    bool CValid() const { return coeffsValid_; }
    bool SValid() const { return statsValid_; }
    double R2() const { return statsValid_ ? r2_ : 0; }
    double ErrorMeanSquare() const { return statsValid_ ? mse_ : 0; }
    double StdErrSlope() const { return statsValid_ ? ses_ : 0; }
    double StdErrIntercept() const { return statsValid_ ? sei_ : 0; }
    double ResidSS() const { return statsValid_ ? ssr_ : 0; }
    std::string LastError() const { return lastError_; }

    int Power() const { return power_; }
    bool ThroughOrigin() const { return throughOrigin_; }

protected:
    // The value of the terms 0 .. power held in the list.
    double Sum(double x) const;

    std::vector<double> coeffs_;
    int32_t power_ = 0;
    bool throughOrigin_ = false;
    bool coeffsValid_ = false;
    bool statsValid_ = false;
    std::string lastError_;
    double r2_ = 0;
    double mse_ = 0;
    double ses_ = 0;
    double sei_ = 0;
    double ssr_ = 0;
};
