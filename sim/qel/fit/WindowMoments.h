#pragma once

#include <cstddef>

#include "fit/DoubleDouble.h"

// The first and second moments of a window of (time, value) samples, kept as
// running sums that a sample entering or leaving changes in constant time:
// the sums of d, e, d*d, e*e and e*d, where d is a value less a reference
// value and e a time less a reference time. The reference is a sample near
// the window's means (Rebuild chooses it), so the deviations stay small
// against the values and the sums do not cancel; the sums are compensated,
// and the products in them exact, so samples can come and go for as long as
// a window lasts without the results drifting.
//
// Every sample added must be finite and small enough that products of two
// deviations stay finite; the caller keeps any other out.
class WindowMoments {
public:
    void Clear();
    void Add(double time, double value);
    void Remove(double time, double value);
    // Sums afresh over the n samples, about a reference sample near their
    // means.
    void Rebuild(const double* times, const double* values, size_t n);

    // The results for the n samples the sums hold (n >= 1).
    double Sum(size_t n) const;
    double Mean(size_t n) const;
    // The sum of the squared deviations of the values from their mean.
    double SquaredDeviations(size_t n) const;
    // The least-squares slope of value against time; 0 when every sample
    // has the same time.
    double Slope(size_t n) const;
    // Whether a mean has moved so far from its reference, against the
    // spread about it, that the deviations lose digits: Rebuild then.
    bool NeedsRecentring(size_t n) const;

private:
    // Sums of squares and products of deviations about the means.
    DoubleDouble ValueSpread(size_t n) const;
    DoubleDouble TimeSpread(size_t n) const;
    DoubleDouble CrossSpread(size_t n) const;

    double refTime_ = 0;
    double refValue_ = 0;
    CompensatedSum d_;
    CompensatedSum e_;
    CompensatedSum dd_;
    CompensatedSum ee_;
    CompensatedSum ed_;
};
