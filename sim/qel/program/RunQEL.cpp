// Starting programs from a device file, a path or source text. The program
// lives on this call's stack, so it is destroyed on every way out: after its
// run, after a failed build, and when the language thread's stop signal or
// any other exception passes through.
#include "program/RunQEL.h"

#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "values/RuntimeError.h"

namespace {

thread_local int nesting = 0;

// Counts a program from before its build to after its run, on every way out.
class NestingScope {
public:
    NestingScope()
    {
        if (nesting >= kMaxProgramNesting)
            QELfatal_error(qeTooMuchRecursion, "Programs nested too deep");
        ++nesting;
    }
    ~NestingScope() { --nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

}  // namespace

int ProgramNesting()
{
    return nesting;
}

bool RunQELFile(OSServices* os, const char* fileName)
{
    NestingScope nested;
    FilePath source;
    if (!fileName || !source.Open(fileName, 1, "e", "e")) {
        if (os)
            os->ShowMessage("Can't open file to run");
        return false;
    }
    QelApp program(os);
    const bool built = program.Build(fileName, &source);
    source.Close();
    if (built)
        program.Run();
    return built;
}

void RunQEL(OSServices* os, IOPath* path)
{
    if (!path)
        return;
    NestingScope nested;
    QelApp program(os);
    if (program.Build("_main_", path))
        program.Run();
}

void RunQEL(OSServices* os, const std::string& sourceText)
{
    BufferPath source(sourceText);
    RunQEL(os, &source);
}
