// Path look-ups and changes in a document against its size, as the XM
// keywords make them: every look-up first refreshes the document from its
// bindings.
//
// LookUpLastSibling: 1,000 look-ups of the last of N siblings and its value
// (XMGETVAL), in a document that binds nothing (bound 0) and in one whose
// ten nodes are bound to a variable (bound 1). InsertUnderOneParent: N
// nodes inserted one at a time under one element (XMINSERT), then
// RemoveFromOneParent: the N removed one at a time, first to last
// (XMREMOVE). N from 1,000 to 1,000,000; time/op should not grow with N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "XmlDocuments.h"
#include "os/QelOS.h"
#include "program/QelApp.h"
#include "values/MemoryBudget.h"
#include "xml/XMLInfo.h"

namespace {

// A defining program under an OS object, as the XM keywords run on the
// language thread.
struct XmlProgram {
    XmlProgram() { os.SetActiveSys(&app); }
    ~XmlProgram() { os.SetActiveSys(nullptr); }
    QelOS os;
    QelApp app{&os};
};

// The budget is lifted: the figures are wanted also where the default
// budget would refuse the document.
struct LiftedBudget {
    LiftedBudget() { MemoryBudget::SetLimit(uint64_t(64) << 30); }
    ~LiftedBudget() { MemoryBudget::SetLimit(MemoryBudget::kDefaultBytes); }
};

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (long count : {1000, 10000, 100000, 1000000})
        bench->Arg(count);
    bench->ArgNames({"nodes"})->Unit(benchmark::kMillisecond);
}

void SizesBound(benchmark::internal::Benchmark* bench)
{
    for (int bound : {0, 1})
        for (long count : {1000, 10000, 100000, 1000000})
            bench->Args({count, bound});
    bench->ArgNames({"nodes", "bound"})->Unit(benchmark::kMillisecond);
}

void PerOperation(benchmark::State& state, long operations)
{
    state.counters["time/op"] = benchmark::Counter(double(operations),
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}

void BM_LookUpLastSibling(benchmark::State& state)
{
    const LiftedBudget lifted;
    const long count = state.range(0);
    XmlProgram program;
    XMLInfo doc;
    {
        XMLProcess process(&program.app);
        doc.Execute(SiblingsDocument(count), process, nullptr);
    }
    // Ten nodes spread over the document read a variable.
    long variable = 7;
    if (state.range(1) != 0) {
        NodeAttr bound;
        bound.EditExtra().addr = NameSub(QelPtr(qtLong, &variable));
        for (long i = 0; i < count; i += count / 10)
            doc.FindNode("r n" + std::to_string(i))->SetAttributes(bound);
    }
    const std::string path = "r n" + std::to_string(count - 1);
    constexpr long kLookUps = 1000;
    for (auto _ : state) {
        for (long i = 0; i < kLookUps; ++i) {
            XMLNode* node = doc.FindNode(path);
            benchmark::DoNotOptimize(node->value);
        }
    }
    PerOperation(state, kLookUps);
}
BENCHMARK(BM_LookUpLastSibling)->Apply(SizesBound);

void BM_InsertUnderOneParent(benchmark::State& state)
{
    const LiftedBudget lifted;
    const long count = state.range(0);
    XmlProgram program;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<XMLInfo>();
        {
            XMLProcess process(&program.app);
            doc->Execute("<r>.</r>", process, nullptr);
        }
        state.ResumeTiming();
        for (long i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            XMLNode* start = doc->FindNode("r");
            XMLProcess process(&program.app);
            benchmark::DoNotOptimize(doc->Execute("<n" + n + ">" + n + "</n" + n + ">", process, start));
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    PerOperation(state, count);
}
BENCHMARK(BM_InsertUnderOneParent)->Apply(Sizes)->Iterations(1);

void BM_RemoveFromOneParent(benchmark::State& state)
{
    const LiftedBudget lifted;
    const long count = state.range(0);
    XmlProgram program;
    const std::string text = SiblingsDocument(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<XMLInfo>();
        {
            XMLProcess process(&program.app);
            doc->Execute(text, process, nullptr);
        }
        state.ResumeTiming();
        for (long i = 0; i < count; ++i)
            doc->Remove(doc->FindNode("r n" + std::to_string(i)));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    PerOperation(state, count);
}
BENCHMARK(BM_RemoveFromOneParent)->Apply(Sizes)->Iterations(1);

}  // namespace
