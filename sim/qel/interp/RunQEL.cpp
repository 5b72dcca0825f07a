// Starting programs from a device file, a path or source text. The program
// lives on this call's stack, so it is destroyed on every way out: after its
// run, after a failed build, and when the language thread's stop signal or
// any other exception passes through.
#include "interp/RunQEL.h"

#include "console/MessageBox.h"
#include "interp/QelApp.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"

bool RunQELFile(const char* fileName)
{
    FilePath source;
    if (!fileName || !source.Open(fileName, 1, "e", "e")) {
        ConsoleMessage("Can't open file to run");
        return false;
    }
    QelApp program;
    const bool built = program.Build(fileName, &source);
    source.Close();
    if (built)
        program.Run();
    return built;
}

void RunQEL(IOPath* path)
{
    if (!path)
        return;
    QelApp program;
    if (program.Build("_main_", path))
        program.Run();
}

void RunQEL(const std::string& sourceText)
{
    BufferPath source(sourceText);
    RunQEL(&source);
}
