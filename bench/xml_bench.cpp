// Reading tag text into a document, as XMLOADF does after reading its file:
// a define-mode run from the root of an empty document. Nested is N start
// tags of one name and then N end tags; flat is one element holding N
// elements of about the same size. Run by hand to compare changes to the
// reader; bytes/s counts the tag text read.
//
// Siblings is one element holding N elements of N different names (each
// new name is looked up among all before it), from 1,000 to 1,000,000: the
// time per node should not grow with N. NodeMemory builds the same
// documents once and counts what each node holds on the heap (bytes/node)
// and what the memory budget is charged for it (charged/node).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "program/QelApp.h"
#include "os/QelOS.h"
#include "values/MemoryBudget.h"
#include "XmlDocuments.h"
#include "xml/XMLInfo.h"

namespace {

// A defining program under an OS object, as XMLOADF runs on the language
// thread.
struct XmlProgram {
    XmlProgram()
    {
        os.SetActiveSys(&app);
    }
    ~XmlProgram()
    {
        os.SetActiveSys(nullptr);
    }
    QelOS os;
    QelApp app{&os};
};

std::string Nested(long depth)
{
    std::string text;
    for (long i = 0; i < depth; ++i)
        text += "<a>";
    for (long i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

std::string Flat(long count)
{
    std::string text = "<r>";
    for (long i = 0; i < count; ++i)
        text += "<v>1</v>";
    return text + "</r>";
}

void SiblingCounts(benchmark::internal::Benchmark* bench)
{
    for (long count : {1000, 10000, 100000, 1000000})
        bench->Arg(count);
    bench->Unit(benchmark::kMillisecond)->Iterations(1);
}

// The budget is lifted: the figures are wanted also where the default
// budget would refuse the document.
struct LiftedBudget {
    LiftedBudget() { MemoryBudget::SetLimit(uint64_t(64) << 30); }
    ~LiftedBudget() { MemoryBudget::SetLimit(MemoryBudget::kDefaultBytes); }
};

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void ReadDocument(benchmark::State& state, const std::string& text)
{
    XmlProgram program;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<XMLInfo>();
        XMLProcess process(&program.app);
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc->Execute(text, process, nullptr));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void ReadNested(benchmark::State& state)
{
    ReadDocument(state, Nested(state.range(0)));
}
BENCHMARK(ReadNested)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// About as many bytes as the nested text of the same argument.
void ReadFlat(benchmark::State& state)
{
    ReadDocument(state, Flat(state.range(0)));
}
BENCHMARK(ReadFlat)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

void ReadSiblings(benchmark::State& state)
{
    const LiftedBudget lifted;
    const long count = state.range(0);
    ReadDocument(state, SiblingsDocument(count));
    state.counters["time/node"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ReadSiblings)->Apply(SiblingCounts);

void NodeMemory(benchmark::State& state)
{
    const LiftedBudget lifted;
    const long count = state.range(0);
    const std::string text = SiblingsDocument(count);
    XmlProgram program;
    for (auto _ : state) {
        const size_t heapBefore = HeapInUse();
        const uint64_t chargedBefore = MemoryBudget::Used();
        auto doc = std::make_unique<XMLInfo>();
        XMLProcess process(&program.app);
        doc->Execute(text, process, nullptr);
        state.counters["bytes/node"] = double(HeapInUse() - heapBefore) / double(count);
        state.counters["charged/node"] = double(MemoryBudget::Used() - chargedBefore) / double(count);
    }
}
BENCHMARK(NodeMemory)->Apply(SiblingCounts);
