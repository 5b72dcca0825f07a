// Building a program against the number of names it declares, as the
// loader enters them into the name trees and the compiler looks them up:
// N globals ":LONG g0000001 1" with zero-padded names in sorted order (as
// generated channel tables are) and the same names shuffled, and N
// functions "f0000001" calling the one before. N from 1,000 to 1,000,000;
// time/name should not grow with N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "io/BufferPath.h"
#include "os/QelOS.h"
#include "program/QelApp.h"
#include "values/MemoryBudget.h"

namespace {

// The budget is lifted: the figures are wanted also where the default
// budget would refuse the program.
struct LiftedBudget {
    LiftedBudget() { MemoryBudget::SetLimit(uint64_t(64) << 30); }
    ~LiftedBudget() { MemoryBudget::SetLimit(MemoryBudget::kDefaultBytes); }
};

std::vector<std::string> Names(char first, long count, bool shuffled)
{
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%c%07ld", first, i);
        names.push_back(name);
    }
    if (shuffled)
        std::shuffle(names.begin(), names.end(), std::mt19937(1));
    return names;
}

void Sizes(benchmark::internal::Benchmark* bench, bool withOrder)
{
    for (int shuffled : withOrder ? std::vector<int>{0, 1} : std::vector<int>{0})
        for (long count : {1000, 10000, 100000, 1000000})
            withOrder ? bench->Args({count, shuffled}) : bench->Arg(count);
    withOrder ? bench->ArgNames({"names", "shuffled"}) : bench->ArgNames({"names"});
    bench->Unit(benchmark::kMillisecond)->Iterations(1);
}

void Build(benchmark::State& state, const std::string& source, long count)
{
    const LiftedBudget lifted;
    for (auto _ : state) {
        QelOS os;
        auto program = std::make_unique<QelApp>(&os);
        BufferPath text(source);
        if (!program->Build("bench", &text))
            state.SkipWithError("the program does not build");
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    state.counters["time/name"] = benchmark::Counter(double(count),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

void BM_DeclareGlobals(benchmark::State& state)
{
    const long count = state.range(0);
    std::string source;
    for (const std::string& name : Names('g', count, state.range(1) != 0))
        source += ":LONG " + name + " 1\n";
    source += ":FCT main { }\n";
    Build(state, source, count);
}
BENCHMARK(BM_DeclareGlobals)->Apply([](benchmark::internal::Benchmark* bench) { Sizes(bench, true); });

void BM_DeclareFunctions(benchmark::State& state)
{
    const long count = state.range(0);
    const std::vector<std::string> names = Names('f', count, false);
    std::string source;
    for (size_t i = 0; i < names.size(); ++i)
        source += ":FCT " + names[i] + " { " + (i > 0 ? names[i - 1] : std::string()) + " }\n";
    source += ":FCT main { }\n";
    Build(state, source, count);
}
BENCHMARK(BM_DeclareFunctions)->Apply([](benchmark::internal::Benchmark* bench) { Sizes(bench, false); });

}  // namespace
