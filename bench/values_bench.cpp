// The values' bookkeeping against the number of live values: N arrays made
// and then freed, in the order they were made (the allocation list a
// program keeps of what MAKE and OPEN made: FREE and CLOSE take an entry
// out), and N owners made and ended while as many others live (the table
// of live owners every handle is checked against). Each is timed at 1,000
// to 1,000,000 values; the time per value should not grow with N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "values/AllocationList.h"
#include "values/QelTypedArrays.h"

namespace {

void ValueCounts(benchmark::internal::Benchmark* bench)
{
    for (int count : {1000, 10000, 100000, 1000000})
        bench->Arg(count);
    bench->ArgNames({"values"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

// N arrays added to one list, their handles in making order.
std::vector<QelPtr> MadeInto(AllocationList& list, std::size_t count)
{
    std::vector<QelPtr> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        QelPtr array = (new QelLongArray(1))->This();
        list.Add(array);
        made.push_back(array);
    }
    return made;
}

// N arrays added to one list, then each taken out and destroyed: first
// made first (FREE of each in turn), or last made first.
template <bool kLastFirst>
void BM_Free(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        AllocationList list;
        std::vector<QelPtr> made = MadeInto(list, count);
        if (kLastFirst)
            std::reverse(made.begin(), made.end());
        state.ResumeTiming();
        for (const QelPtr& array : made)
            list.Remove(array, true);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(count));
}
BENCHMARK(BM_Free<false>)->Name("BM_FreeInMakingOrder")->Apply(ValueCounts);
BENCHMARK(BM_Free<true>)->Name("BM_FreeLastFirst")->Apply(ValueCounts);

// N arrays made and destroyed one after the other while N others live:
// each listed and retired as an owner, and each element handle checked.
void BM_OwnersComeAndGo(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<QelLongArray>> live;
    live.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        live.push_back(std::make_unique<QelLongArray>(1));
    for (auto _ : state) {
        long sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            QelLongArray array(1);
            sum += array.GetPtr(0).LValue();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(count));
}
BENCHMARK(BM_OwnersComeAndGo)->Apply(ValueCounts);

}  // namespace
