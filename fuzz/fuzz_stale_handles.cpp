// Stale handles of every owner kind (arrays, their elements, locals and
// local arrays past their call, STRUCT members, STRUCT arrays' elements
// after a shrink, COMPILE's functions after FREE, a child program's
// variables and locals after it ended, functions a holder keeps to call
// later: an ON-READY group, the keyboard hook, a node's read function),
// each kept in a pointer or by its holder, its owner
// ended and a new owner of the same kind and size made in its place, then
// used (read, stored into, bound to a reference, pointed at, called): every
// use must give the refusal and never the new owner's value or the old
// one, the new owner must keep its marker, and the decoded path and the
// byte loop must leave the same numbers (fuzz/StaleHandleRuns.h, where the
// programs are written; tests/qel/values/StaleHandles_test.cpp runs every
// kind and use in the normal build too). Any difference aborts.
//
// Input: steps of two bytes each, at most four: an owner kind and a use,
// each taken modulo its count; each step is a program of its own, run on
// both paths.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "StaleHandleRuns.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "io/BufferPath.h"
#include "os/QelOS.h"
#include "program/DecodedCode.h"
#include "program/QelApp.h"
#include "values/MemoryBudget.h"
#include "values/QelArray.h"

namespace {

std::vector<long> RunStep(const stale_handles::Program& program, bool decoded)
{
    DecodedCode::SetEnabled(decoded);
    for (const auto& [name, text] : program.files)
        vell::fuzz::WriteDeviceFile(name.c_str(), text);
    QelOS& os = vell::fuzz::OS();
    os.SetActiveSys(nullptr);   // the program is no other's child
    QelApp app(vell::fuzz::Services());
    BufferPath source(program.source);
    std::vector<long> numbers;
    if (!app.Build("_main_", &source)) {
        std::fprintf(stderr, "the step's program does not build:\n%s\n", program.source.c_str());
        std::abort();
    }
    // The keys the messages of a program a fatal refusal ended wait for;
    // those left over are dropped.
    for (int i = 0; i < 3; ++i)
        TheQELThread->keyPress(13);
    app.Run();
    while (get_key() != -1) {
    }
    QelPtr res;
    if (app.SearchPrivPub("res", res))
        if (QelArray* array = IsArray(res))
            for (uint32_t i = 0; i < array->Ready(); ++i)
                numbers.push_back(array->GetLong(i));
    os.SetActiveSys(nullptr);
    return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    MemoryBudget::SetLimit(16ull << 20);
    vell::fuzz::RemoveAddedFiles();   // records the start
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const stale_handles::Program& program : stale_handles::Steps(data, size)) {
        const std::vector<long> decoded = RunStep(program, true);
        const std::vector<long> bytes = RunStep(program, false);
        std::string why;
        if (!stale_handles::Judge(program, decoded, why) || !stale_handles::Judge(program, bytes, why)
            || decoded != bytes) {
            std::fprintf(stderr, "%s\n%s\n", why.empty() ? "the two paths differ" : why.c_str(),
                         program.source.c_str());
            std::abort();
        }
    }
    vell::fuzz::RemoveAddedFiles();
    return 0;
}
