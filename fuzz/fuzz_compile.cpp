// The loader and the compiler on arbitrary source text: the input is built
// into a fresh program as a program build does (QelApp::Build: loading into
// modules, then compiling them). The program is never run. Files named by
// :INCLUDE and :INSERT come from the fuzz file system.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "compiler/LoaderServices.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "os/QelOS.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The OS paths the loader enters as KBD, ARGS, LCD and COMM: the display
    // receives :PRINT texts, the others read as empty.
    BufferPath keyboard, arguments, display, serial;
    LoaderServices& services = vell::fuzz::OS().Service<LoaderServices>();
    services = LoaderServices();
    services.keyboard = [&] { return &keyboard; };
    services.arguments = [&] { return &arguments; };
    services.display = [&] { return &display; };
    services.serial = [&] { return &serial; };

    {
        QelApp program(vell::fuzz::Services());
        BufferPath source(std::string(reinterpret_cast<const char*>(data), size));
        try {
            program.Build("_main_", &source);
        } catch (const AppStop&) {
            // A fatal run-time error ends the build as it ends a program.
        }
    }
    services = LoaderServices();
    return 0;
}
