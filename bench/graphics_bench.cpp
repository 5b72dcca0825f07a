// The graphics screen's path to the LCD: drawing on a port, publishing a
// snapshot of its image, packing blocks and colouring the image for display.
#include <benchmark/benchmark.h>

#include <QObject>

#include <cstdint>
#include <vector>

#include "device/screen/GraphInfo.h"

namespace {

// A receiver that keeps the last published image, as the LCD does, so that
// the next drawing operation has to detach from it.
struct Keeper {
    explicit Keeper(GraphInfo& screen)
    {
        QObject::connect(&screen, qOverload<int, const GraphImageVell&>(&GraphInfo::update),
                         [this](int, const GraphImageVell& img) { last = img; });
    }
    GraphImageVell last;
};

void FillAndPublish(benchmark::State& state)
{
    GraphInfo screen;
    Keeper keeper(screen);
    screen.setDrawMode(0, glXor);
    const MRect r{5, 10, 50, 200};
    for (auto _ : state)
        screen.fillRect(0, &r);
}
BENCHMARK(FillAndPublish);

void ScrollOneColumn(benchmark::State& state)
{
    GraphInfo screen;
    Keeper keeper(screen);
    const MRect all{0, 0, 63, 239};
    for (auto _ : state)
        screen.moveRect(0, &all, -1, 0);
}
BENCHMARK(ScrollOneColumn);

void DiagonalLine(benchmark::State& state)
{
    GraphInfo screen;
    screen.setDrawMode(0, glXor);
    const MPoint a{0, 0}, b{63, 239};
    for (auto _ : state)
        screen.drawLine(0, &a, &b);
}
BENCHMARK(DiagonalLine);

void BatchedDrawing(benchmark::State& state)
{
    GraphInfo screen;
    Keeper keeper(screen);
    screen.setDrawMode(0, glXor);
    for (auto _ : state) {
        screen.beginUpdate();
        for (short i = 0; i < 20; ++i) {
            const MPoint a{0, static_cast<short>(i * 10)}, b{63, static_cast<short>(i * 10 + 9)};
            screen.drawLine(0, &a, &b);
        }
        screen.endUpdate(false);
    }
}
BENCHMARK(BatchedDrawing);

void PackWholeScreen(benchmark::State& state)
{
    GraphInfo screen;
    std::vector<std::uint8_t> bytes(1920);
    for (auto _ : state) {
        screen.getImage(0, bytes.data());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(PackWholeScreen);

void PutWholeScreen(benchmark::State& state)
{
    GraphInfo screen;
    const std::vector<std::uint8_t> bytes(1920, 0x5A);
    for (auto _ : state)
        screen.putImage(0, bytes.data());
}
BENCHMARK(PutWholeScreen);

void ColourForTheLcd(benchmark::State& state)
{
    const GraphImageVell img;
    for (auto _ : state) {
        QImage c = img.toColor(qRgb(0, 0, 0), qRgb(200, 220, 200));
        benchmark::DoNotOptimize(c.constBits());
    }
}
BENCHMARK(ColourForTheLcd);

}  // namespace
