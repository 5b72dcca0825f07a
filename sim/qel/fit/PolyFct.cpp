/*
 * Fits, defines and evaluates a polynomial in one variable on top of the least-squares solver it
 * inherits. The coefficient list, the power and two validity flags are the shared state: defining
 * or fitting sets them, and value, slope and inverse are 0 until the coefficients are valid. A fit
 * runs the solver, marks the coefficients valid and only then computes the statistics, which
 * evaluate the new polynomial. A failure becomes a stored message, and the flags show how far the
 * fit got.
 */
#include "fit/PolyFct.h"

#include <algorithm>
#include <cmath>

void PolyFct::Define(const std::vector<double>& coeffs, int power, bool throughOrigin)
{
    power_ = power;
    throughOrigin_ = throughOrigin;
    Define(coeffs);
}

void PolyFct::Define(const std::vector<double>& coeffs)
{
    coeffs_ = coeffs;
    coeffsValid_ = true;
    // Any statistics held describe an earlier fit, so their getters give 0 until a fit succeeds.
    statsValid_ = false;
}

void PolyFct::FitCurve(const double* x, const double* y, long n, int order, bool throughOrigin)
{
    power_ = order;
    throughOrigin_ = throughOrigin;
    FitCurve(x, y, n);
}

void PolyFct::FitCurve(const double* x, const double* y, long n)
{
    // A negative power has no terms to fit: the list is left as it is and
    // the fitter refuses the order.
    if (power_ >= 0)
        coeffs_.resize(size_t(power_) + 1, 0.0);
    // Both flags fall before the solver runs: it writes straight into the list, and a singular fit
    // leaves its numbers there, which Value and Slope must not use.
    coeffsValid_ = false;
    statsValid_ = false;
    try {
        Fit(x, y, n, power_, throughOrigin_, coeffs_.data());
        // Must come before _CompStats: Value gives 0 while this flag is down, so every residual
        // would equal y. If the statistics then throw, the coefficients stay valid.
        coeffsValid_ = true;
        _CompStats(x, y, n);
        statsValid_ = true;
    } catch (const FitError& failure) {
        lastError_ = failure.getError();
    } catch (...) {
        lastError_ = "Curve fit failed.";
    }
}

void PolyFct::FitCurve(const std::vector<double>& xs, const std::vector<double>& ys)
{
    const size_t n = std::min(xs.size(), ys.size());
    FitCurve(xs.data(), ys.data(), long(n));
}

void PolyFct::Equate(const PolyFct& other)
{
    if (&other == this)
        return;
    coeffs_ = other.coeffs_;
    power_ = other.power_;
    throughOrigin_ = other.throughOrigin_;
    coeffsValid_ = other.coeffsValid_;
    statsValid_ = other.statsValid_;
    lastError_ = other.lastError_;
    r2_ = other.r2_;
    mse_ = other.mse_;
    ses_ = other.ses_;
    sei_ = other.sei_;
    ssr_ = other.ssr_;
}

double PolyFct::Sum(double x) const
{
    const long last = std::min<long>(power_, long(coeffs_.size()) - 1);
    double sum = 0.0;
    double term = 1.0;
    for (long i = 0; i <= last; ++i) {
        sum += coeffs_[size_t(i)] * term;
        term *= x;
    }
    return sum;
}

double PolyFct::Value(double x) const
{
    return coeffsValid_ ? Sum(x) : 0.0;
}

double PolyFct::Slope(double x) const
{
    if (!coeffsValid_)
        return 0.0;
    const long last = std::min<long>(power_, long(coeffs_.size()) - 1);
    double sum = 0.0;
    double term = 1.0;
    // The factor term is one power behind i: for 1 + 2x + 3x^2 at x = 2 the sum is 2 * 1 * 1 + 3 *
    // 2 * 2 = 14.
    for (long i = 1; i <= last; ++i) {
        sum += coeffs_[size_t(i)] * term * double(i);
        term *= x;
    }
    return sum;
}

double PolyFct::Invert(double y, const double* start) const
{
    if (!coeffsValid_)
        return 0.0;
    const double x0 = start ? *start : (y - Coefficient(0)) / Coefficient(1);
    // The tolerance keeps its sign: from a start of zero or below it is
    // never met, and all ten steps are made.
    const double tolerance = x0 * 1e-5;
    double previous = -1.0;
    double current = x0;
    for (int step = 0; step < 10; ++step) {
        if (tolerance > std::fabs(current - previous))
            break;
        previous = current;
        // To solve 1 + 2x + 3x^2 = 17, the default start is (17 - 1) / 2 = 8 and the first step
        // gives 8 - (209 - 17) / 50 = 4.16, on the way to the root 2.
        current = previous - (Value(previous) - y) / Slope(previous);
    }
    return current;
}

double PolyFct::Coefficient(unsigned i) const
{
    return i < coeffs_.size() ? coeffs_[i] : 0.0;
}

void PolyFct::_CompStats(const double* x, const double* y, long n)
{
    r2_ = mse_ = ses_ = sei_ = ssr_ = 0.0;
    double syy = 0.0;
    double sy = 0.0;
    double sxx = 0.0;
    double sx = 0.0;
    try {
        for (long i = 0; i < n; ++i) {
            const double residual = y[i] - Value(x[i]);
            ssr_ += residual * residual;
            syy += y[i] * y[i];
            sy += y[i];
            sxx += x[i] * x[i];
            sx += x[i];
        }
    } catch (...) {
        throw FitError("Stats Computation Error.");
    }
    const double count = double(n);
    // Sum of squares about the mean, without a second pass: y = 1, 2, 3 gives 14 - 36 / 3 = 2.
    const double syyC = syy - sy * sy / count;
    const double sxxC = sxx - sx * sx / count;
    r2_ = syyC != 0.0 ? 1.0 - ssr_ / syyC : 0.0;
    if (n > 2) {
        const double xMean = sx / count;
        mse_ = ssr_ / (count - 2.0);
        // A perfect fit (mse_ 0) or points that share one x (sxxC 0) leave both standard errors at
        // 0.
        if (mse_ > 0 && sxxC > 0) {
            ses_ = std::sqrt(mse_ / sxxC);
            sei_ = std::sqrt(mse_ * (1.0 / count + xMean * xMean / sxxC));
        }
    }
}
