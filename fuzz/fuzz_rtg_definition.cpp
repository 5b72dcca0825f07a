// A real-time graph's definition from outside: the graph text form the PC
// sends and a graph-definition file as found on the device. The input is:
//   the first line: a text form, applied to a graph bound on port 3 to a
//   name list of a few variables (RTGManager::SetValue, which lays it out);
//   the rest: a definition file holding any number of GRAPH elements, read
//   by a second graph as RTGREAD reads an array of two graphs (the reader
//   moved past each element) and then laid out.
// Both graphs' forms are then printed and read back into each other, the
// file form through its text, as a copy and the PC exchange would do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "console/QelNameList.h"
#include "graphics/rtg/RTGManager.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/XML_Reader.h"

namespace {

// The program whose variables the name list names, built once.
QelApp& Named()
{
    static QelApp* program = [] {
        auto* app = new QelApp(vell::fuzz::Services());
        BufferPath source(":DOUBLE tm 0 :DOUBLE c 400 :INT h 20 :DOUBLE v[3] { 1 2 } "
                          ":NAMELIST n { { \"Time\" tm 0 } { \"CO2\" c 1 } { \"H2O\" h 2 } { \"Vec\" v 3 } } "
                          ":FCT main { }");
        app->Build("_main_", &source);
        return app;
    }();
    return *program;
}

QelNameList* Names()
{
    QelPtr list;
    if (!Named().SearchPrivPub("n", list))
        return nullptr;
    return QelNameList::FromHandle(list);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    Named();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vell::fuzz::Split input = vell::fuzz::SplitFirstLine(data, size);
    RTGManager first(nullptr, Names(), "/User", "AB", 'A', 3, 5);
    first.SetValue(input.head);

    RTGManager second(nullptr, Names(), "/User", "CD", 'C', 4, 5);
    {
        BufferPath file(input.rest);
        XML_Reader reader(&file);
        for (RTGManager* graph : {&second, &first}) {
            graph->Read(reader);
            reader.Skip("GRAPH");
            graph->Start();
        }
    }
    first.ShowData();
    second.LogData();

    second.SetValue(first.SValue(true));
    first.Read(second.WriteString(true).c_str());
    first.Start();
    return 0;
}
