// The readers of files and documents against the size of what they read: a
// stability set of many trackers (STREAD), many graph definitions read one
// after the other from one text (RTGREAD with an array of graphs), a
// worksheet of many rows opened again to add to it (XLREOPEN), and tag text
// read from a file into a document as XMLOADF does (nested elements, many
// flat ones, one long text). Each is timed at 1,000 to 1,000,000 items where
// that fits in a few seconds; bytes_per_second is what the reader read, and
// the time per item should not grow with the count.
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
#include "os/QelOS.h"
#include "osapi/StopPoll.h"
#include "program/QelApp.h"
#include "xml/ChargedText.h"
#include "xml/XMLInfo.h"
#include "xml/spreadsheet/XLBuilder.h"
#include "xmlwords/QelAppXML.h"

namespace {

void ItemCounts(benchmark::internal::Benchmark* bench)
{
    for (int count : {1000, 10000, 100000, 1000000})
        bench->Arg(count);
    bench->ArgNames({"items"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

// The same, each from a buffer (0) and from a device file (1).
void ItemCountsAndSources(benchmark::internal::Benchmark* bench)
{
    for (int inFile : {0, 1})
        for (int count : {1000, 10000, 100000, 1000000})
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
    state.SetBytesProcessed(state.iterations() * int64_t(source.text.size()));
}
BENCHMARK(BM_ReadStabilityDefinition)->Apply(ItemCountsAndSources);

// That many graphs read from one text, the n-th graph taking the n-th GRAPH
// element, as RTGREAD does with an array of graphs (the path read once).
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
        StopPoll poll;
        XML_Reader reader(path.get(), poll);
        read = 0;
        for (auto& graph : graphs) {
            read += graph->Read(reader) ? 1 : 0;
            reader.Skip("GRAPH");
        }
    }
    if (read != count)
        state.SkipWithError("not every graph was read");
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * int64_t(source.text.size()));
}
BENCHMARK(BM_ReadGraphDefinitions)->Apply(ItemCountsAndSources);

// A worksheet of that many cells, 100 to a row, opened again and closed.
void BM_ReopenWorksheet(benchmark::State& state)
{
    const int count = int(state.range(0));
    constexpr int kRow = 100;
    QTemporaryDir folder;
    qel_thread thread;
    thread.setFileSystemBase(folder.path());
    XLBuilder xl;
    if (!xl.Open("/rows", false)) {
        state.SkipWithError("cannot create the worksheet");
        return;
    }
    for (int cell = 0; cell < count; ++cell)
        xl.AddItem(cell / kRow, cell % kRow, 0.5 * cell);
    xl.Close();
    const int64_t bytes = QFile(folder.filePath("rows.xls")).size();
    for (auto _ : state) {
        if (!xl.ReOpen())
            state.SkipWithError("cannot reopen the worksheet");
        xl.Close();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReopenWorksheet)->Apply(ItemCounts);

// Tag text of that many items read from a device file into an empty
// document, as XMLOADF does: the file read whole, then run in define mode
// from the root. Shapes: 0 nested (items start tags of one name, then as
// many end tags), 1 flat (one element holding that many small ones), 2 one
// element whose text is that many times 100 bytes.
std::string TagText(int shape, int count)
{
    std::string text;
    switch (shape) {
    case 0:
        for (int i = 0; i < count; ++i)
            text += "<a>";
        for (int i = 0; i < count; ++i)
            text += "</a>";
        break;
    case 1:
        text = "<r>";
        for (int i = 0; i < count; ++i)
            text += "<v>1</v>";
        text += "</r>";
        break;
    default:
        text = "<t>" + std::string(size_t(count) * 100, 'x') + "</t>";
        break;
    }
    return text;
}

void BM_LoadTagTextFile(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int shape = int(state.range(1));
    const DefinitionSource source(TagText(shape, count), true);
    QelOS os;
    QelApp program(&os);
    os.SetActiveSys(&program);
    for (auto _ : state) {
        XMLInfo document;
        ChargedText text;
        StopPoll poll;
        if (!ReadXMLFile("/definition.txt", text, poll))
            state.SkipWithError("cannot read the file");
        XMLProcess process(&program);
        // Levels past the deepest a tree holds are reported, not loaded.
        benchmark::DoNotOptimize(document.Execute(text.Text(), process, nullptr));
    }
    os.SetActiveSys(nullptr);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * int64_t(source.text.size()));
}
BENCHMARK(BM_LoadTagTextFile)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1, 2}})
    ->ArgNames({"items", "shape"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
