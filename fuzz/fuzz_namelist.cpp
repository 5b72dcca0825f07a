// The name-list text form on arbitrary text: the input is read into a name
// list (QelNameList::SetValue) of a program whose symbols its entries may
// name, then the list is printed, read back from its own text, copied and
// turned into a pick list, as the graph and stability editors do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "console/QelNameList.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "values/JStrings.h"

namespace {

// The program whose variables the entries name, built once.
QelApp& Named()
{
    static QelApp* program = [] {
        auto* app = new QelApp(vell::fuzz::Services());
        BufferPath source(":INT a 1 :DOUBLE b 2.5 :CHAR s[4] \"x\" :INT v[3] { 1 2 } :NAMELIST n "
                          ":FCT main { }");
        app->Build("_main_", &source);
        return app;
    }();
    return *program;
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
    QelNameList list(&Named());
    list.SetValue(std::string(reinterpret_cast<const char*>(data), size));
    QelNameList again(&Named());
    again.SetValue(list.SValue(false));
    again.SetValue(QelPtr(qtNameList, static_cast<ComplexObject*>(&list)));
    JStrings lines;
    again.BuildNumericList(lines, 1);
    return 0;
}
