// Drawing through a graphics port: lines and labels in user units, one at a
// time (each published to the display at once, as a program's single
// keywords are) and in one batch, and the LCD's side of an update (the
// published image coloured for the panel).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QObject>

#include "device/screen/GraphInfo.h"
#include "device/screen/GrphFunctions.h"
#include "device/QelThread.h"
#include "graphics/TGraph.h"

namespace {

constexpr int kCount = 10000;

// The process's Qt application and thread object (the screens); the port
// is shown, as the display's port is, so every change is published.
struct Screens {
    Screens()
    {
        static int argc = 1;
        static char name[] = "bench_ports";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app = new QCoreApplication(argc, argv);
        thread = new qel_thread;
        GrphSetGraphicsMode(1);
    }
    QCoreApplication* app = nullptr;
    qel_thread* thread = nullptr;
};

Screens& TheScreens()
{
    static Screens screens;
    return screens;
}

// What the LCD does with each image of the shown port: keeps it, coloured.
struct Lcd {
    explicit Lcd(bool colour)
    {
        connection = QObject::connect(TheScreens().thread->graphInfo(),
                                      qOverload<const GraphImageVell&>(&GraphInfo::update),
                                      [this, colour](const GraphImageVell& image) {
                                          ++updates;
                                          if (colour)
                                              picture = image.toColor(qRgb(0, 0, 0), qRgb(200, 220, 200));
                                          else
                                              last = image;
                                      });
    }
    ~Lcd() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    GraphImageVell last;
    QImage picture;
    long updates = 0;
};

// Endpoints spread over the scale and a little beyond it.
double X(int i)
{
    return -10.0 + (i * 37 % 1200) / 10.0;
}
double Y(int i)
{
    return -1.0 + (i * 53 % 1200) / 100.0;
}

void Lines(benchmark::State& state, bool batched)
{
    TheScreens();
    Lcd lcd(false);
    TGraph port(0);
    port.GSCALE(0, 10, 100, 0);
    for (auto _ : state) {
        if (batched)
            port.BeginUpdate();
        port.GMOVE(X(0), Y(0));
        for (int i = 1; i <= kCount; ++i)
            port.GDRAW(X(i), Y(i));
        if (batched)
            port.EndUpdate(false);
    }
    state.counters["lines/s"] = benchmark::Counter(double(kCount), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["updates"] = double(lcd.updates) / double(state.iterations());
}

void TenThousandLines(benchmark::State& state)
{
    Lines(state, false);
}
BENCHMARK(TenThousandLines)->Unit(benchmark::kMillisecond);

void TenThousandLinesBatched(benchmark::State& state)
{
    Lines(state, true);
}
BENCHMARK(TenThousandLinesBatched)->Unit(benchmark::kMillisecond);

void TenThousandLabels(benchmark::State& state)
{
    TheScreens();
    Lcd lcd(false);
    TGraph port(0);
    port.GSCALE(0, 10, 100, 0);
    port.GLORG(5);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            port.GMOVE(X(i), Y(i));
            port.GLABEL("LABEL 42", 0, 0);
        }
    }
    state.counters["labels/s"] = benchmark::Counter(double(kCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(TenThousandLabels)->Unit(benchmark::kMillisecond);

// One line and its trip to the panel: published, received and coloured.
void LcdUpdatePath(benchmark::State& state)
{
    TheScreens();
    Lcd lcd(true);
    TGraph port(0);
    int i = 0;
    for (auto _ : state) {
        port.GMOVE(X(i), Y(i));
        port.GDRAW(X(i + 1), Y(i + 1));
        ++i;
    }
    state.counters["updates"] = double(lcd.updates) / double(state.iterations());
}
BENCHMARK(LcdUpdatePath);

}  // namespace
