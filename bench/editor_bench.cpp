// The editor over a text of N lines, against N: N cursor moves up from the
// end and N down from the start (each should cost the lines it passes, not
// the text before or after the cursor), the cursor's line number at the end
// (EDSTAT 7) and the start of the last line (EDSTAT 9).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "device/QelThread.h"
#include "editor/PathEditor.h"
#include "io/BufferPath.h"

namespace {

// The process's Qt application and thread object (the text screen), and a
// console over it.
struct Screens {
    Screens()
    {
        static int argc = 1;
        static char name[] = "bench_editor";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        thread = new qel_thread;
        console = new AlphaManager;
    }
    qel_thread* thread = nullptr;
    AlphaManager* console = nullptr;
};

void TheScreens()
{
    static Screens screens;
}

std::string Lines(long count)
{
    std::string text;
    for (long i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + " of the text\n";
    return text;
}

// An editor shown over a text of `lines` lines with the cursor at `at`.
struct OpenText {
    OpenText(long lines, bool atEnd) : text(Lines(lines))
    {
        TheScreens();
        text.SetEmpty(atEnd ? long(text.GetFill()) : 0, srStart, true);
        editor.Prep(&text);
        editor.Show();
    }
    BufferPath text;
    PathEditor editor;
};

void MovesUpFromTheEnd(benchmark::State& state)
{
    const long lines = long(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        OpenText open(lines, true);
        state.ResumeTiming();
        for (long i = 0; i < lines; ++i)
            open.editor.Process(MakeKeyCode(KeyNumber::Up));
        benchmark::DoNotOptimize(open.editor.CursorOffset());
    }
}
BENCHMARK(MovesUpFromTheEnd)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

void MovesDownFromTheStart(benchmark::State& state)
{
    const long lines = long(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        OpenText open(lines, false);
        state.ResumeTiming();
        for (long i = 0; i < lines; ++i)
            open.editor.Process(MakeKeyCode(KeyNumber::Down));
        benchmark::DoNotOptimize(open.editor.CursorOffset());
    }
}
BENCHMARK(MovesDownFromTheStart)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

void LineNumberAtTheEnd(benchmark::State& state)
{
    OpenText open(long(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(open.editor.TextRow());
}
BENCHMARK(LineNumberAtTheEnd)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

void StartOfTheLastLine(benchmark::State& state)
{
    const long lines = long(state.range(0));
    OpenText open(lines, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(open.editor.LineStart(unsigned(lines)));
}
BENCHMARK(StartOfTheLastLine)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
