// Texts grown by appending, against their length: a text grown by pieces
// of 64 bytes (APP of a text, SPRINT into one), and one appended to itself
// until it reaches the length (t t APP in a loop). bytes_per_second counts
// the bytes appended; the time per byte should not grow with the length.
#include <benchmark/benchmark.h>

#include <string>

#include "values/QelCharArray.h"

namespace {

void TextGrownByPieces(benchmark::State& state)
{
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::string piece(64, 'x');
    for (auto _ : state) {
        QelCharArray text(0u);
        for (std::size_t made = 0; made < length; made += piece.size())
            text.Append(piece.c_str());
        benchmark::DoNotOptimize(text.Ready());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(TextGrownByPieces)->RangeMultiplier(10)->Range(1000, 10000000)->Unit(benchmark::kMillisecond);

void TextAppendedToItself(benchmark::State& state)
{
    const auto length = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        QelCharArray text(std::string("abc"));
        while (text.Ready() < length)
            text.AppendPtr(text.This());
        benchmark::DoNotOptimize(text.Ready());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(TextAppendedToItself)->RangeMultiplier(10)->Range(1000, 100000000)->Unit(benchmark::kMillisecond);

}  // namespace
