// Reading definitions whose size grows with the program's data: a stability
// set of many trackers (STREAD), many graph definitions read one after the
// other from one text (RTGREAD with an array of graphs), and a worksheet of
// many rows opened again to add to it (XLREOPEN). Each is timed at 1,000 to
// 100,000 items; the time per item should not grow with the count.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "console/QelNameList.h"
#include "device/QelThread.h"
#include "fit/StatTrackerPackage.h"
#include "graphics/rtg/RTGManager.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "io/XML_Reader.h"
#include "io/XML_Writer.h"
#include "xml/spreadsheet/XLBuilder.h"

namespace {

void ItemCounts(benchmark::internal::Benchmark* bench)
{
    for (int count : {1000, 10000, 40000, 100000})
        bench->Arg(count);
    bench->Unit(benchmark::kMillisecond)->Iterations(1);
}

// The same, each from a buffer (0) and from a device file (1).
void ItemCountsAndSources(benchmark::internal::Benchmark* bench)
{
    for (int inFile : {0, 1})
        for (int count : {1000, 10000, 40000, 100000})
            bench->Args({count, inFile});
    bench->ArgNames({"items", "file"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

// A stability definition as STWRITE stores it, with that many trackers.
std::string StabilityDefinition(int count)
{
    StatTrackerPackage set(nullptr, nullptr);
    for (int i = 0; i < count; ++i)
        set.Append(std::make_unique<QelStatTracker>(nullptr, 60, 0.1, QelObj()));
    return set.WriteString(true);
}

// The definition's text as a device file, read through a file path, or in
// a buffer as from a char array.
struct DefinitionSource {
    explicit DefinitionSource(const std::string& content, bool inFile) : text(content)
    {
        thread.setFileSystemBase(folder.path());
        if (inFile) {
            QFile out(folder.filePath("definition.txt"));
            if (out.open(QIODevice::WriteOnly))
                out.write(content.data(), qint64(content.size()));
        }
    }
    std::unique_ptr<IOPath> Open(bool inFile) const
    {
        if (inFile)
            return std::make_unique<FilePath>("/definition.txt", 1, "e", "e");
        return std::make_unique<BufferPath>(text);
    }
    QTemporaryDir folder;
    qel_thread thread;
    std::string text;
};

void BM_ReadStabilityDefinition(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool inFile = state.range(1) != 0;
    const DefinitionSource source(StabilityDefinition(count), inFile);
    StatTrackerPackage set(nullptr, nullptr);
    for (auto _ : state) {
        std::unique_ptr<IOPath> path = source.Open(inFile);
        set.Read(path.get());
        benchmark::DoNotOptimize(set.Count());
    }
    if (int(set.Count()) != count)
        state.SkipWithError("not every tracker was read");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadStabilityDefinition)->Apply(ItemCountsAndSources);

// That many graphs read from one text, the n-th graph taking the n-th GRAPH
// element, as RTGREAD does with an array of graphs.
void BM_ReadGraphDefinitions(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::string text;
    {
        RTGManager graph;
        const std::string one = graph.WriteString(true);
        text.reserve(one.size() * size_t(count));
        for (int i = 0; i < count; ++i)
            text += one;
    }
    const bool inFile = state.range(1) != 0;
    const DefinitionSource source(text, inFile);
    std::vector<std::unique_ptr<RTGManager>> graphs;
    for (int i = 0; i < count; ++i)
        graphs.push_back(std::make_unique<RTGManager>());
    int read = 0;
    for (auto _ : state) {
        std::unique_ptr<IOPath> path = source.Open(inFile);
        XML_Reader reader(path.get());
        read = 0;
        for (auto& graph : graphs) {
            read += graph->Read(reader) ? 1 : 0;
            reader.Skip("GRAPH");
        }
    }
    if (read != count)
        state.SkipWithError("not every graph was read");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadGraphDefinitions)->Apply(ItemCountsAndSources);

// A worksheet of that many rows of three cells, opened again and closed.
void BM_ReopenWorksheet(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder;
    qel_thread thread;
    thread.setFileSystemBase(folder.path());
    XLBuilder xl;
    if (!xl.Open("/rows", false)) {
        state.SkipWithError("cannot create the worksheet");
        return;
    }
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < 3; ++column)
            xl.AddItem(row, column, 0.5 * row + column);
    xl.Close();
    for (auto _ : state) {
        if (!xl.ReOpen())
            state.SkipWithError("cannot reopen the worksheet");
        xl.Close();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReopenWorksheet)->Apply(ItemCounts);

}  // namespace
