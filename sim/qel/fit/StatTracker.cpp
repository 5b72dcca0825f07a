/*
 * Keeps a ring of the latest time and value pairs and answers statistics over it. Add stores a
 * sample, first taking the one it replaces out of the running figures, and clears the validity
 * flags; the getters then recompute on demand and cache. While unusual_ is 0 the answers come from
 * moments_ and extremes_, otherwise from a pass over the stored samples. DoStdDev uses the mean
 * and refreshed moments that DoStats leaves, so DoStats must run first.
 */
#include "fit/StatTracker.h"

#include <algorithm>
#include <cmath>

#include "device/clock/ClockFunctions.h"
#include "fit/PolyFct.h"

namespace {

// What the heap adds to every block it gives out, roughly.
constexpr size_t kHeapBlockBytes = 16;

}  // namespace

StatTracker::StatTracker(int capacity) : capacity_(std::max(capacity, 1))
{
    Flush();
    Charge();
}

void StatTracker::Resize(int capacity)
{
    capacity_ = std::max(capacity, 1);
    nextSlot_ = 0;
    values_ = {};
    times_ = {};
    Flush();
    Charge();
}

size_t StatTracker::WindowBytes() const
{
    return (values_.capacity() + times_.capacity()) * sizeof(double) + extremes_.Bytes();
}

void StatTracker::Charge()
{
    charge_.Set(objectBytes_ + kHeapBlockBytes + WindowBytes());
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
    uint32_t slot = 0;
    // While the window fills, its room grows now and then.
    const bool filling = values_.size() < size_t(capacity_);
    const size_t room = filling ? WindowBytes() : 0;
    if (filling) {
        slot = uint32_t(values_.size());
        times_.push_back(time);
        values_.push_back(value);
    } else {
        slot = nextSlot_;
        // Leave reads the stored pair to subtract it, so it must come before the overwrite, and
        // Enter after it. With a capacity of 3, samples 1 to 3 fill slots 0 to 2 and the fourth
        // replaces slot 0, moving nextSlot_ to 1.
        Leave(slot);
        times_[slot] = time;
        values_[slot] = value;
        if (++nextSlot_ >= uint32_t(capacity_))
            nextSlot_ = 0;
    }
    Enter(slot);
    if (filling && WindowBytes() != room)
        Charge();
    statsValid_ = false;
    sdValid_ = false;
    slopeValid_ = false;
}

bool StatTracker::Unusual(double time, double value)
{
    auto unusual = [](double x) {
        const double size = std::fabs(x);
        // Comparisons with NaN are false, so the negated <= catches it along with the infinities;
        // signbit tells -0.0 from a plain 0, which is accepted.
        return !(size <= 1e100) || (size < 1e-100 && (x != 0 || std::signbit(x)));
    };
    return unusual(time) || unusual(value);
}

void StatTracker::Enter(uint32_t slot)
{
    if (Unusual(times_[slot], values_[slot])) {
        ++unusual_;
        return;
    }
    moments_.Add(times_[slot], values_[slot]);
    extremes_.Push(slot, values_);
    ++addsSinceRefresh_;
}

void StatTracker::Leave(uint32_t slot)
{
    // The same test on the same stored pair as in Enter, so a sample leaves whichever side it was
    // counted on.
    if (Unusual(times_[slot], values_[slot])) {
        --unusual_;
        return;
    }
    moments_.Remove(times_[slot], values_[slot]);
    extremes_.Drop(slot);
}

void StatTracker::RefreshMoments()
{
    const size_t n = values_.size();
    // Rebuilding after n additions spreads the cost of the full pass over them. Callers check
    // Running() first, because the rebuild takes in every stored sample.
    if (addsSinceRefresh_ >= n || moments_.NeedsRecentring(n)) {
        moments_.Rebuild(times_.data(), values_.data(), n);
        addsSinceRefresh_ = 0;
    }
}

void StatTracker::DoStats()
{
    if (values_.empty())
        return;
    if (Running()) {
        RefreshMoments();
        const size_t n = values_.size();
        sum_ = moments_.Sum(n);
        mean_ = moments_.Mean(n);
        max_ = extremes_.Max(values_);
        min_ = extremes_.Min(values_);
        statsValid_ = true;
        return;
    }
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
    if (Running() && !values_.empty()) {
        ss = moments_.SquaredDeviations(values_.size());
    } else {
        for (const double v : values_)
            ss += (mean_ - v) * (mean_ - v);
    }
    // The divisor n - 1 needs at least two samples. For 2, 4 and 6 the mean is 4, ss is 8, the
    // deviation 2 and the %CV 50.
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
    if (Running()) {
        // Slope can be the first statistic asked for after an Add, so it cannot count on DoStats
        // having refreshed the moments.
        RefreshMoments();
        slope_ = moments_.Slope(values_.size());
        slopeValid_ = true;
        return slope_;
    }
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
    moments_.Clear();
    extremes_.Clear();
    unusual_ = 0;
    addsSinceRefresh_ = 0;
    nextSlot_ = 0;
    sum_ = mean_ = max_ = min_ = stdDev_ = slope_ = pctCV_ = 0;
    // The zeros above are the answers for an empty window, so they count as valid. sdValid_ and
    // slopeValid_ may stay either way, since recomputing without samples also gives 0.
    statsValid_ = true;
}
