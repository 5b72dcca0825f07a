#include "fit/WindowMoments.h"

#include <cmath>

namespace {

// A mean further from its reference than this many of the spread's units
// (the root mean square deviation) makes the sums re-centre: the deviations
// then keep all but about ten bits of the spread's precision.
constexpr double kRecentreRatio = 1024;

// The sample nearest to the plain mean of the n numbers.
double NearestToMean(const double* xs, size_t n)
{
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += xs[i];
    const double mean = sum / double(n);
    double nearest = xs[0];
    for (size_t i = 1; i < n; ++i)
        if (std::fabs(xs[i] - mean) < std::fabs(nearest - mean))
            nearest = xs[i];
    return nearest;
}

}  // namespace

void WindowMoments::Clear()
{
    *this = WindowMoments();
}

void WindowMoments::Add(double time, double value)
{
    const double e = time - refTime_;
    const double d = value - refValue_;
    d_.Add(d);
    e_.Add(e);
    dd_.AddProduct(d, d);
    ee_.AddProduct(e, e);
    ed_.AddProduct(e, d);
}

void WindowMoments::Remove(double time, double value)
{
    const double e = time - refTime_;
    const double d = value - refValue_;
    d_.Add(-d);
    e_.Add(-e);
    dd_.SubtractProduct(d, d);
    ee_.SubtractProduct(e, e);
    ed_.SubtractProduct(e, d);
}

void WindowMoments::Rebuild(const double* times, const double* values, size_t n)
{
    Clear();
    if (n == 0)
        return;
    refTime_ = NearestToMean(times, n);
    refValue_ = NearestToMean(values, n);
    for (size_t i = 0; i < n; ++i)
        Add(times[i], values[i]);
}

double WindowMoments::Sum(size_t n) const
{
    return (DoubleDouble::TwoProduct(refValue_, double(n)) + d_.Value()).Value();
}

double WindowMoments::Mean(size_t n) const
{
    return (DoubleDouble{refValue_, 0} + d_.Value() / double(n)).Value();
}

DoubleDouble WindowMoments::ValueSpread(size_t n) const
{
    const DoubleDouble d = d_.Value();
    return dd_.Value() - d * d / double(n);
}

DoubleDouble WindowMoments::TimeSpread(size_t n) const
{
    const DoubleDouble e = e_.Value();
    return ee_.Value() - e * e / double(n);
}

DoubleDouble WindowMoments::CrossSpread(size_t n) const
{
    return ed_.Value() - e_.Value() * d_.Value() / double(n);
}

double WindowMoments::SquaredDeviations(size_t n) const
{
    // Rounding leaves a spread of equal values a hair off 0 either way.
    const double spread = ValueSpread(n).Value();
    return spread > 0 ? spread : 0;
}

double WindowMoments::Slope(size_t n) const
{
    const double spread = TimeSpread(n).Value();
    if (!(spread > 0))
        return 0;
    // 0 rather than -0 for a level line, as a fit gives it.
    return CrossSpread(n).Value() / spread + 0.0;
}

bool WindowMoments::NeedsRecentring(size_t n) const
{
    auto farOff = [n](const CompensatedSum& deviations, DoubleDouble spread) {
        const double offset = deviations.Value().Value() / double(n);
        const double meanSquare = spread.Value() / double(n);
        return offset * offset > kRecentreRatio * kRecentreRatio * (meanSquare > 0 ? meanSquare : 0);
    };
    return farOff(d_, ValueSpread(n)) || farOff(e_, TimeSpread(n));
}
