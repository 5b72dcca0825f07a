// A strip chart on the shown port as a running graph has it (120 s across).
// Ten readings a second, an hour kept (36,000 samples): the time and memory
// of filling the hour, the time of one more reading once the hour is full
// (the oldest sample then goes), and the same on a port that is neither
// shown nor watched, where readings are only stored. One reading a
// millisecond or a tenth of a second: the time of one more reading against
// the number of readings kept (10^3 to 10^6), and the time of feeding a new
// chart that keeps them all, from this thread and from a thread of its own
// while this one takes the images as the desktop does.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QObject>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "device/screen/GraphInfo.h"
#include "device/screen/GrphFunctions.h"
#include "device/QelThread.h"
#include "graphics/TGraph.h"
#include "graphics/charts/StripChart.h"

namespace {

constexpr double kReadingsPerSecond = 10;
constexpr double kKeepSeconds = 3600;
constexpr int kHourOfReadings = int(kReadingsPerSecond * kKeepSeconds);

// The process's Qt application and thread object (the screens), with the
// graphics layer shown, and a receiver that keeps each published image of
// the shown port, as the LCD does.
struct Screens {
    Screens()
    {
        static int argc = 1;
        static char name[] = "bench_charts";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        thread = new qel_thread;
        GrphSetGraphicsMode(1);
        QObject::connect(thread->graphInfo(), qOverload<const GraphImageVell&>(&GraphInfo::update),
                         [this](const GraphImageVell& image) {
                             last = image;
                             ++updates;
                         });
    }
    qel_thread* thread = nullptr;
    GraphImageVell last;
    long updates = 0;
};

Screens& TheScreens()
{
    static Screens screens;
    return screens;
}

// A strip chart on a port of its own, laid out as a graph's only plot.
class BenchStrip : public StripChart {
public:
    explicit BenchStrip(TGraph* p, double keepSeconds = kKeepSeconds)
    {
        port = p;
        Locate(0, 63, 232, 7);
        DrawSpace(10, 7, 0, 10);
        DataSize(keepSeconds);
        TimeRange(120);
        YLimits(0, 10);
        GetLeftAxis().QuickSet(1, 4);
    }
    void UsePort(TGraph* p) { port = p; }
};

double Reading(long i)
{
    return 5 + 3 * std::sin(i / 80.0);
}

void Feed(StripChart& chart, long from, long to)
{
    for (long i = from; i < to; ++i)
        chart.ShowData(i / kReadingsPerSecond, Reading(i));
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// Filling an hour from an empty chart; the chart's heap is measured once
// the hour is in.
void FillAnHour(benchmark::State& state, int portNumber)
{
    TheScreens();
    TGraph port(portNumber);
    double bytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto chart = std::make_unique<BenchStrip>(&port);
        Feed(*chart, 0, kHourOfReadings);
        state.PauseTiming();
        bytes = double(HeapInUse() - before);
        chart.reset();
        state.ResumeTiming();
    }
    state.counters["readings"] = kHourOfReadings;
    state.counters["s/reading"] = benchmark::Counter(
        double(kHourOfReadings), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["heap_MB"] = bytes / 1e6;
    state.counters["heap_B/reading"] = bytes / kHourOfReadings;
}

void FillAnHourShown(benchmark::State& state)
{
    FillAnHour(state, 0);
}
BENCHMARK(FillAnHourShown)->Unit(benchmark::kMillisecond);

void FillAnHourNotShown(benchmark::State& state)
{
    FillAnHour(state, 1);
}
BENCHMARK(FillAnHourNotShown)->Unit(benchmark::kMillisecond);

// One reading more on a chart that holds a full hour.
void ReadingOnAFullHour(benchmark::State& state, int portNumber)
{
    Screens& screens = TheScreens();
    TGraph port(portNumber);
    BenchStrip chart(&port);
    long next = kHourOfReadings;
    Feed(chart, 0, next);
    const long updatesBefore = screens.updates;
    for (auto _ : state) {
        chart.ShowData(next / kReadingsPerSecond, Reading(next));
        ++next;
    }
    state.counters["samples_kept"] = double(chart.Series().Size());
    state.counters["images/reading"] = double(screens.updates - updatesBefore) / double(state.iterations());
}

void ReadingOnAFullHourShown(benchmark::State& state)
{
    ReadingOnAFullHour(state, 0);
}
BENCHMARK(ReadingOnAFullHourShown)->Unit(benchmark::kMicrosecond);

void ReadingOnAFullHourNotShown(benchmark::State& state)
{
    ReadingOnAFullHour(state, 1);
}
BENCHMARK(ReadingOnAFullHourNotShown)->Unit(benchmark::kMicrosecond);

// ---- one reading a millisecond ----------------------------------------------------

double Millisecond(long i)
{
    return double(i) / 1000;
}

// The hour's wave over time (50 s a period), read every millisecond; or a
// wave a hundred times as fast, which spans its full height in every pixel
// column of the plot.
double ReadingAt1ms(long i, bool fast)
{
    return fast ? Reading(i) : 5 + 3 * std::sin(double(i) / 8000);
}

// One reading more, `spacing` seconds after the last, on a shown chart that
// keeps range(0) readings; they are stored on a port nobody looks at first,
// in batches, so that only the measured readings come one by one (a
// profile of single readings then shows the measured ones alone), then the
// chart goes on the shown port.
void ReadingByKeptSize(benchmark::State& state, double spacing, double (*reading)(long))
{
    TheScreens();
    const long kept = long(state.range(0));
    TGraph hidden(1);
    TGraph shown(0);
    BenchStrip chart(&hidden, double(kept - 1) * spacing);
    long next = 0;
    std::vector<double> ts, ys;
    while (next < kept) {
        ts.clear();
        ys.clear();
        for (; next < kept && ts.size() < 10000; ++next) {
            ts.push_back(double(next) * spacing);
            ys.push_back(reading(next));
        }
        chart.ShowData(ts, ys);
    }
    chart.UsePort(&shown);
    chart.Paint();
    for (auto _ : state) {
        chart.ShowData(double(next) * spacing, reading(next));
        ++next;
    }
    state.counters["samples_kept"] = double(chart.Series().Size());
}

// A millisecond apart: up to 120,000 readings in view.
void ReadingAt1msByKeptSize(benchmark::State& state)
{
    ReadingByKeptSize(state, 0.001, [](long i) { return ReadingAt1ms(i, false); });
}
BENCHMARK(ReadingAt1msByKeptSize)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// A tenth of a second apart: the 1,200 readings in view stay the same
// however many are kept.
void ReadingAtTenthByKeptSize(benchmark::State& state)
{
    ReadingByKeptSize(state, 0.1, Reading);
}
BENCHMARK(ReadingAtTenthByKeptSize)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// range(0) readings a millisecond apart into a new shown chart that keeps
// 10,000 s of them; range(1) 1 for the fast wave.
void FeedShownAt1ms(benchmark::State& state)
{
    TheScreens();
    const long count = long(state.range(0));
    const bool fast = state.range(1) != 0;
    TGraph port(0);
    for (auto _ : state) {
        BenchStrip chart(&port, 10000);
        for (long i = 0; i < count; ++i)
            chart.ShowData(Millisecond(i), ReadingAt1ms(i, fast));
    }
    state.counters["s/reading"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FeedShownAt1ms)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// range(0) readings a millisecond apart into a new shown chart, fed from a
// thread of their own as the language thread feeds it, while this thread
// runs its event loop and takes the images as the desktop's receivers do
// (a queued connection): the feeding thread's time, and the images taken.
void FeedShownFromTheLanguageThread(benchmark::State& state)
{
    Screens& screens = TheScreens();
    QObject desktop;
    long taken = 0;
    QObject::connect(screens.thread->graphInfo(), qOverload<const GraphImageVell&>(&GraphInfo::update), &desktop,
                     [&taken](const GraphImageVell&) { ++taken; });
    const long count = long(state.range(0));
    TGraph port(0);
    for (auto _ : state) {
        BenchStrip chart(&port, 10000);
        std::atomic<bool> done{false};
        double seconds = 0;
        std::thread language([&] {
            const auto start = std::chrono::steady_clock::now();
            for (long i = 0; i < count; ++i)
                chart.ShowData(Millisecond(i), ReadingAt1ms(i, false));
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents();
        language.join();
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds);
    }
    state.counters["images_taken"] = double(taken) / double(state.iterations());
    state.counters["s/reading"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FeedShownFromTheLanguageThread)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
