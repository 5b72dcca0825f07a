// Curve fitting and stability statistics: a least-squares fit of the orders
// used in practice over many points, a full tracker window taking one
// sample and answering its statistics, as STUPDATE and STGET do once per
// sample interval, and a live stability display against the window's size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "GrowthCheck.h"
#include "fit/PolyFct.h"
#include "fit/StatTracker.h"

namespace {

void BM_FitCurve(benchmark::State& state)
{
    const int order = int(state.range(0));
    std::vector<double> x(10000);
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = double(i) / 1000.0;
        y[i] = std::sin(x[i]) + 0.001 * double(i % 7);
    }
    PolyFct fit(order, false);
    for (auto _ : state) {
        fit.FitCurve(x, y);
        benchmark::DoNotOptimize(fit.Coefficient(1));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(x.size()));
}
BENCHMARK(BM_FitCurve)->Arg(1)->Arg(3)->Arg(10);
// Its argument is the polynomial's order, not a size.
const bool kFitOrderIsNoSize = GrowthCheck::NotASizeTable("BM_FitCurve");

// A window of 600 samples (60 s at 0.1 s) after it has filled: the new
// sample replaces the oldest without allocating, then every statistic is
// recomputed once.
void BM_TrackerSample(benchmark::State& state)
{
    StatTracker tracker(600);
    double t = 0;
    for (int i = 0; i < 600; ++i, t += 0.1)
        tracker.Add(t, std::sin(t));
    for (auto _ : state) {
        tracker.Add(t, std::sin(t));
        t += 0.1;
        benchmark::DoNotOptimize(tracker.Mean() + tracker.StdDev() + tracker.Slope());
    }
}
BENCHMARK(BM_TrackerSample);

// A program that shows "stable" live: a window of range(0) samples takes
// twice as many, one at a time (it fills, then turns over once), and after
// each the three statistics a stability test reads, as STUPDATE and then
// STNUMSTABLE ask for them. The time per sample should not grow with the
// window.
void TrackerLiveStability(benchmark::State& state)
{
    const int window = int(state.range(0));
    for (auto _ : state) {
        StatTracker tracker(window);
        double verdicts = 0;
        for (long i = 0; i < 2L * window; ++i) {
            const double t = double(i);
            tracker.Add(t, 20 + std::sin(t / 50) + 0.001 * double(i % 13));
            verdicts += tracker.PctCV() + tracker.Slope() + tracker.StdDev();
        }
        benchmark::DoNotOptimize(verdicts);
    }
    state.SetItemsProcessed(state.iterations() * 2 * int64_t(window));
}
BENCHMARK(TrackerLiveStability)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace
