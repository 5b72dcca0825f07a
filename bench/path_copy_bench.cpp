// XFER's immediate copy from one path into another against the number of
// bytes: a device file into another, without conversion chains (chains 0)
// and with the line-end chain "e" on both sides that OPEN_FILE gives by
// default (chains 1), and a buffer into a buffer; beside them the host's
// copy of the same file, as FCOPY makes it. From 1,000 bytes to 100 MB;
// bytes_per_second should not fall as the copy grows.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "device/QelThread.h"
#include "device/fs/HostFileSystem.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"

namespace {

void Sizes(benchmark::internal::Benchmark* bench, bool withChains)
{
    for (int chains : withChains ? std::vector<int>{0, 1} : std::vector<int>{0})
        for (long bytes = 1000; bytes <= 100000000; bytes *= 10)
            withChains ? bench->Args({bytes, chains}) : bench->Arg(bytes);
    withChains ? bench->ArgNames({"bytes", "chains"}) : bench->ArgNames({"bytes"});
    bench->Unit(benchmark::kMillisecond);
}

// Text lines of 64 bytes, each ended by CR LF.
std::string Lines(long bytes)
{
    std::string text;
    text.reserve(static_cast<size_t>(bytes));
    while (static_cast<long>(text.size()) < bytes) {
        text.append(62, 'x');
        text += "\r\n";
    }
    text.resize(static_cast<size_t>(bytes));
    return text;
}

// A device file system in a folder of its own, with the file to copy.
struct Files {
    explicit Files(long bytes)
    {
        thread.setFileSystemBase(folder.path());
        QFile out(folder.filePath("from.txt"));
        const std::string text = Lines(bytes);
        if (out.open(QIODevice::WriteOnly))
            out.write(text.data(), qint64(text.size()));
    }
    QTemporaryDir folder;
    qel_thread thread;
};

void BM_XferFileToFile(benchmark::State& state)
{
    const long bytes = state.range(0);
    const char* chain = state.range(1) != 0 ? "e" : "";
    const Files files(bytes);
    for (auto _ : state) {
        FilePath from("/from.txt", 1, "", chain);
        FilePath to("/to.txt", 6, chain, "");
        from.SendTo(&to);
        to.Close();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_XferFileToFile)->Apply([](benchmark::internal::Benchmark* bench) { Sizes(bench, true); });

void BM_FileCopyOfTheHost(benchmark::State& state)
{
    const long bytes = state.range(0);
    const Files files(bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(file_copy("/from.txt", "/to.txt", 1));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_FileCopyOfTheHost)->Apply([](benchmark::internal::Benchmark* bench) { Sizes(bench, false); });

void BM_XferBufferToBuffer(benchmark::State& state)
{
    const long bytes = state.range(0);
    const std::string text = Lines(bytes);
    for (auto _ : state) {
        state.PauseTiming();
        auto from = std::make_unique<BufferPath>(text);
        auto to = std::make_unique<BufferPath>(0);
        state.ResumeTiming();
        from->SendTo(to.get());
        benchmark::DoNotOptimize(to->GetFill());
        state.PauseTiming();
        from.reset();
        to.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_XferBufferToBuffer)->Apply([](benchmark::internal::Benchmark* bench) { Sizes(bench, false); });

}  // namespace
