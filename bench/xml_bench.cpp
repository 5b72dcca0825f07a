// Reading tag text into a document, as XMLOADF does after reading its file:
// a define-mode run from the root of an empty document. Nested is N start
// tags of one name and then N end tags; flat is one element holding N
// elements of about the same size. Run by hand to compare changes to the
// reader; bytes/s counts the tag text read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "program/QelApp.h"
#include "os/QelOS.h"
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
