// A strip chart taking 10 readings a second and keeping an hour of them
// (36,000 samples), on the shown port as a running graph has it: the time
// and memory of filling the hour, the time of one more reading once the hour
// is full (the oldest sample then goes), and the same on a port that is
// neither shown nor watched, where readings are only stored.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QObject>

#include <cmath>
#include <memory>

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
    explicit BenchStrip(TGraph* p)
    {
        port = p;
        Locate(0, 63, 232, 7);
        DrawSpace(10, 7, 0, 10);
        DataSize(kKeepSeconds);
        TimeRange(120);
        YLimits(0, 10);
        GetLeftAxis().QuickSet(1, 4);
    }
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

}  // namespace
