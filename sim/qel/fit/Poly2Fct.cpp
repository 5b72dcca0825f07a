/*
 * Fits, holds and evaluates a polynomial in x and y with powers up to ox_ and oy_. Define or a
 * successful FitCurve sets valid_; without it values and coefficients read as 0. Value and both
 * slopes share Sum, which takes the derivative orders.
 */
#include "fit/Poly2Fct.h"

#include <algorithm>

void Poly2Fct::Define(const std::vector<double>& coeffs, int ox, int oy)
{
    ox_ = ox;
    oy_ = oy;
    Define(coeffs);
}

void Poly2Fct::Define(const std::vector<double>& coeffs)
{
    coeffs_ = coeffs;
    valid_ = true;
}

void Poly2Fct::FitCurve(const double* x, const double* y, const double* z, long n, int ox, int oy)
{
    ox_ = ox;
    oy_ = oy;
    FitCurve(x, y, z, n);
}

void Poly2Fct::FitCurve(const double* x, const double* y, const double* z, long n)
{
    valid_ = false;
    if (ox_ < 0 || oy_ < 0)
        return;
    coeffs_.resize((size_t(ox_) + 1) * (size_t(oy_) + 1), 0.0);
    try {
        Fit2(x, y, z, n, ox_, oy_, coeffs_.data());
        // Reached only when Fit2 returns; an exception stops here and leaves the polynomial
        // invalid.
        valid_ = true;
    } catch (...) {
        valid_ = false;
    }
}

void Poly2Fct::FitCurve(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& zs)
{
    const size_t n = std::min({xs.size(), ys.size(), zs.size()});
    FitCurve(xs.data(), ys.data(), zs.data(), long(n));
}

double Poly2Fct::Sum(double x, double y, int dx, int dy) const
{
    if (!valid_)
        return 0.0;
    double sum = 0.0;
    for (long a = dx; a <= ox_; ++a) {
        for (long b = dy; b <= oy_; ++b) {
            // The y power runs fastest: with oy_ = 2, x*y (a = 1, b = 1) is at 1 * 3 + 1 = 4. A
            // short coefficient list ends the sum.
            const size_t index = size_t(a * (long(oy_) + 1) + b);
            if (index >= coeffs_.size())
                return sum;
            double term = coeffs_[index];
            for (long i = 0; i < a - dx; ++i)
                term *= x;
            for (long i = 0; i < b - dy; ++i)
                term *= y;
            // First derivative: x^2 becomes 2 * x, one factor fewer above and a = 2 here.
            if (dx)
                term *= double(a);
            if (dy)
                term *= double(b);
            sum += term;
        }
    }
    return sum;
}

double Poly2Fct::Value(double x, double y) const
{
    return Sum(x, y, 0, 0);
}

double Poly2Fct::SlopeX(double x, double y) const
{
    return Sum(x, y, 1, 0);
}

double Poly2Fct::SlopeY(double x, double y) const
{
    return Sum(x, y, 0, 1);
}

double Poly2Fct::Coefficient(unsigned i) const
{
    return valid_ && i < coeffs_.size() ? coeffs_[i] : 0.0;
}
