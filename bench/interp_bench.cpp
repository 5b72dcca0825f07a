// The instruction loop: a counted loop, a recursive function and an array
// loop, each as compiled code run by QelApp::Exec. Run by hand to compare
// changes to the interpreter; items/s counts instructions executed.
#include <benchmark/benchmark.h>

#include <memory>

#include "CodeWriter.h"
#include "compiler/Fct.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "values/MakeInfo.h"

namespace {

// A program under an OS object, as programs run on the language thread.
struct Program {
    Program()
    {
        os.SetActiveSys(&app);
    }
    ~Program()
    {
        os.SetActiveSys(nullptr);
    }
    QelOS os;
    QelApp app{&os};
};

// NLOOP n { push a local; DROP }: 3 instructions per turn.
void CountedLoop(benchmark::State& state)
{
    Program program;
    long seed = 5;
    Fct fct("counted");
    fct.AddLocalSymbol(QelPtr(qtLong, &seed), "x", MakeInfo{}, false, false);
    const long turns = state.range(0);
    CodeWriter(fct).Push(turns).Word(ecNLOOP).Local(ecRELFETCH, 0).Word(ecDROP).Word(ecENDLOOP).Word(ecRETURN);
    for (auto _ : state)
        benchmark::DoNotOptimize(program.app.Exec(&fct));
    state.SetItemsProcessed(state.iterations() * (turns * 3 + 3));
}
BENCHMARK(CountedLoop)->Arg(10000);

// A function with two locals that calls itself while the flags on the
// stack say so: depth calls and returns per run.
void Recursion(benchmark::State& state)
{
    Program program;
    long seed = 1;
    Fct fct("recurse");
    fct.AddLocalSymbol(QelPtr(qtLong, &seed), "a", MakeInfo{}, false, false);
    fct.AddLocalSymbol(QelPtr(qtLong, &seed), "b", MakeInfo{}, false, false);
    CodeWriter(fct).Word(ecIF).Call(fct).Word(ecTHEN).Word(ecRETURN);
    const long depth = state.range(0);
    Stack& stack = program.app.OperandStack();
    for (auto _ : state) {
        state.PauseTiming();
        stack.Push(0L);
        for (long i = 0; i < depth; ++i)
            stack.Push(1L);
        state.ResumeTiming();
        benchmark::DoNotOptimize(program.app.Exec(&fct));
    }
    state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(Recursion)->Arg(100)->Arg(900);

// NLOOP over the elements of a DOUBLE array: each turn picks element i
// (PICK counts from 1), takes its value, and adds 1 to the local i in place.
void ArrayLoop(benchmark::State& state)
{
    Program program;
    const long turns = state.range(0);
    const QelPtr array = QelPtr(qtDoubleArray, nullptr).Make(MakeInfo(static_cast<uint32_t>(turns), nullptr));
    long one = 1;
    Fct fct("array");
    fct.AddLocalSymbol(QelPtr(qtLong, &one), "i", MakeInfo{}, false, false);
    CodeWriter(fct).Push(turns).Word(ecNLOOP)
        .Address(array).Local(ecRELFETCH, 0).Word(ecPICK).Word(ecVAL).Word(ecDROP)
        .Local(ecRELADDR, 0).Push(1).Word(ecPLUS).Word(ecDROP)
        .Word(ecENDLOOP).Word(ecRETURN);
    for (auto _ : state)
        benchmark::DoNotOptimize(program.app.Exec(&fct));
    state.SetItemsProcessed(state.iterations() * (turns * 10 + 3));
    array.Suicide();
}
BENCHMARK(ArrayLoop)->Arg(1000);

}  // namespace
