// Curve fitting and stability statistics: a least-squares fit of the orders
// used in practice over many points, and a full tracker window taking one
// sample and answering its statistics, as STUPDATE and STGET do once per
// sample interval.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

}  // namespace
