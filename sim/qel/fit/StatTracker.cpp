#include "fit/StatTracker.h"

#include <algorithm>
#include <cmath>

#include "device/clock/ClockFunctions.h"
#include "fit/PolyFct.h"

StatTracker::StatTracker(int capacity) : capacity_(std::max(capacity, 1))
{
    Flush();
}

void StatTracker::Resize(int capacity)
{
    capacity_ = std::max(capacity, 1);
    nextSlot_ = 0;
    Flush();
}

void StatTracker::Add(double value)
{
    const int64_t now = GetMsCount();
    if (times_.empty())
        startMs_ = now;
    Add(double(now - startMs_) / 60000.0, value);
}

void StatTracker::Add(double time, double value)
{
    if (values_.size() < size_t(capacity_)) {
        times_.push_back(time);
        values_.push_back(value);
    } else {
        times_[nextSlot_] = time;
        values_[nextSlot_] = value;
        if (++nextSlot_ >= uint32_t(capacity_))
            nextSlot_ = 0;
    }
    statsValid_ = false;
    sdValid_ = false;
    slopeValid_ = false;
}

void StatTracker::DoStats()
{
    if (values_.empty())
        return;
    max_ = min_ = sum_ = values_.front();
    for (size_t i = 1; i < values_.size(); ++i) {
        const double v = values_[i];
        sum_ += v;
        if (v > max_)
            max_ = v;
        if (v < min_)
            min_ = v;
    }
    mean_ = sum_ / double(values_.size());
    statsValid_ = true;
}

void StatTracker::DoStdDev()
{
    double ss = 0;
    for (const double v : values_)
        ss += (mean_ - v) * (mean_ - v);
    if (values_.size() > 1)
        ss /= double(values_.size() - 1);
    stdDev_ = std::sqrt(ss);
    pctCV_ = std::fabs(mean_) > 1e-12 ? stdDev_ * 100 / std::fabs(mean_) : 0;
    sdValid_ = true;
}

double StatTracker::Mean()
{
    if (!statsValid_)
        DoStats();
    return mean_;
}

double StatTracker::Min()
{
    if (!statsValid_)
        DoStats();
    return min_;
}

double StatTracker::Max()
{
    if (!statsValid_)
        DoStats();
    return max_;
}

double StatTracker::Sum()
{
    if (!statsValid_)
        DoStats();
    return sum_;
}

double StatTracker::Range()
{
    if (!statsValid_)
        DoStats();
    return max_ - min_;
}

double StatTracker::StdDev()
{
    if (!sdValid_) {
        DoStats();
        DoStdDev();
    }
    return stdDev_;
}

double StatTracker::PctCV()
{
    if (!sdValid_) {
        DoStats();
        DoStdDev();
    }
    return pctCV_;
}

double StatTracker::Slope()
{
    if (slopeValid_)
        return slope_;
    if (values_.size() < 2)
        return 0;
    // A failed fit (all samples at one time) is kept inside the function;
    // its coefficient of x is read all the same.
    PolyFct line(1, false);
    line.FitCurve(times_, values_);
    slope_ = line.Coefficient(1);
    slopeValid_ = true;
    return slope_;
}

void StatTracker::Flush()
{
    values_.clear();
    times_.clear();
    nextSlot_ = 0;
    sum_ = mean_ = max_ = min_ = stdDev_ = slope_ = pctCV_ = 0;
    statsValid_ = true;
}
