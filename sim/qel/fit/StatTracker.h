#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fit/WindowExtremes.h"
#include "fit/WindowMoments.h"
#include "values/MemoryBudget.h"

// A moving window of (time, value) samples with statistics over it: mean,
// minimum, maximum, sum, range, sample standard deviation, %CV and the
// slope of value against time. Once the window holds `capacity` samples,
// each new one replaces the oldest. Statistics are computed when first
// asked for after a new sample and cached until the next.
//
// A sample updates running sums and the extreme queues as it enters and as
// it leaves, so that a statistic costs the same however many samples the
// window holds. While the window holds a sample that the sums cannot take
// exactly (not a number, infinite, beyond 1e100 or a nonzero below 1e-100
// in size, or a negative zero, as time or value), the statistics are
// recomputed over the whole window instead, in storage order.
//
// The capacity is at least 1: a window asked to hold fewer keeps one sample.
//
// What a tracker holds (the object, its window's samples and queues) is
// charged to the memory budget of running programs: a tracker made, or a
// window grown, past the budget is the running program's "Out of Memory".
class StatTracker {
public:
    explicit StatTracker(int capacity);
    StatTracker() : StatTracker(100) {}
    StatTracker(const StatTracker&) = default;
    StatTracker& operator=(const StatTracker&) = default;
    virtual ~StatTracker() = default;

    // New capacity; every sample is discarded, and the room they took.
    virtual void Resize(int capacity);
    // The value stamped with the minutes since the window's first
    // clock-stamped sample (that first one restarts the clock at 0).
    virtual void Add(double value);
    virtual void Add(double time, double value);
    virtual double Mean();
    virtual double Min();
    virtual double Max();
    virtual double Sum();
    virtual double Range();
    virtual double StdDev();
    virtual double Slope();
    virtual double PctCV();
    virtual void Flush();
    virtual int SampleSize() const { return int(values_.size()); }
    virtual int MaxSize() const { return capacity_; }

protected:
    // Charges what the tracker holds now: objectBytes_ and its window's
    // room.
    void Charge();
    // The object's own size, which a derived kind sets to its own (and
    // charges) when it is made.
    size_t objectBytes_ = sizeof(StatTracker);

    // Sum, mean, minimum and maximum over the window.
    void DoStats();
    // Standard deviation and %CV from the mean DoStats left.
    void DoStdDev();

    std::vector<double> values_;
    std::vector<double> times_;
    uint32_t nextSlot_ = 0;
    int32_t capacity_ = 1;
    bool statsValid_ = true;
    bool sdValid_ = false;
    bool slopeValid_ = false;
    double sum_ = 0;
    double mean_ = 0;
    double max_ = 0;
    double min_ = 0;
    double stdDev_ = 0;
    double slope_ = 0;
    double pctCV_ = 0;
    int64_t startMs_ = 0;

private:
    // A charge that a copy takes on at the size of the original's: a copy
    // of a tracker holds as much as it.
    class CopiedCharge {
    public:
        CopiedCharge() = default;
        CopiedCharge(const CopiedCharge& other) { charge_.Set(other.charge_.Bytes()); }
        CopiedCharge& operator=(const CopiedCharge& other)
        {
            charge_.Set(other.charge_.Bytes());
            return *this;
        }
        void Set(uint64_t bytes) { charge_.Set(bytes); }

    private:
        MemoryCharge charge_;
    };

    // The room the window's samples and queues take.
    size_t WindowBytes() const;
    static bool Unusual(double time, double value);
    // The sample in the slot joins or leaves the running statistics.
    void Enter(uint32_t slot);
    void Leave(uint32_t slot);
    // Whether the running statistics hold every sample of the window.
    bool Running() const { return unusual_ == 0; }
    // Sums the moments afresh once a window's worth of samples has passed
    // through them, or when their reference has drifted from the means.
    void RefreshMoments();

    WindowMoments moments_;
    WindowExtremes extremes_;
    uint32_t unusual_ = 0;             // samples held outside the running statistics
    size_t addsSinceRefresh_ = 0;
    CopiedCharge charge_;
};
