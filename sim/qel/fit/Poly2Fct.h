#pragma once

#include <vector>

#include "fit/PolyFitter.h"

// A polynomial of two variables, z = sum of c[a (oy + 1) + b] x^a y^b for
// a = 0 .. ox and b = 0 .. oy, fitted by least squares or defined from
// coefficients, with its value and both partial slopes. Evaluation reads
// only the terms the coefficient list holds (a missing one counts as 0).
class Poly2Fct : public PolyFitter {
public:
    Poly2Fct(int ox, int oy) : ox_(ox), oy_(oy) {}
    Poly2Fct(const std::vector<double>& coeffs, int ox, int oy) : coeffs_(coeffs), ox_(ox), oy_(oy), valid_(true) {}
    // Everything but the determinant.
    Poly2Fct(const Poly2Fct& other) : PolyFitter(), coeffs_(other.coeffs_), ox_(other.ox_), oy_(other.oy_), valid_(other.valid_) {}
    Poly2Fct& operator=(const Poly2Fct&) = default;
    ~Poly2Fct() override = default;

    virtual void Define(const std::vector<double>& coeffs, int ox, int oy);
    virtual void Define(const std::vector<double>& coeffs);
    virtual void FitCurve(const double* x, const double* y, const double* z, long n, int ox, int oy);
    // On success the coefficients are valid; any failure only clears the flag.
    virtual void FitCurve(const double* x, const double* y, const double* z, long n);
    // The first min(xs, ys, zs) points.
    virtual void FitCurve(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& zs);
    virtual double Value(double x, double y) const;
    virtual double SlopeX(double x, double y) const;
    virtual double SlopeY(double x, double y) const;
    // c_i when valid and held, else 0.
    virtual double Coefficient(unsigned i) const;
    virtual void Coefficients(std::vector<double>& out) const { out = coeffs_; }
    // The count when valid, else 0.
    virtual unsigned CCount() const { return valid_ ? unsigned(coeffs_.size()) : 0; }

    bool Valid() const { return valid_; }

private:
    // Sum over the held terms of c[a (oy + 1) + b] times the term's factor;
    // dx and dy pick the derivative (0 or 1) in x and in y.
    double Sum(double x, double y, int dx, int dy) const;

    std::vector<double> coeffs_;
    int ox_ = 0;
    int oy_ = 0;
    bool valid_ = false;
};
