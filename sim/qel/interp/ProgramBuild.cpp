// Building a program: loading its source into modules, then compiling them.
#include "compiler/CompilerInfo.h"
#include "compiler/LinkModules.h"
#include "interp/QelApp.h"
#include "interp/QelOS.h"
#include "io/BufferPath.h"

namespace {

void ShowBuildErrors(IOPath* errors, QelApp* program)
{
    // Without an OS object or an installed hook the errors are not shown; the build still returns
    // false.
    if (TheOS && TheOS->Hooks().viewErrors)
        TheOS->Hooks().viewErrors(errors, program);
}

// The program is the active one while it builds, on every way out.
class BuildScope {
public:
    explicit BuildScope(QelApp* program) : program_(program)
    {
        if (TheOS)
            TheOS->NowRunning(program_);
    }
    ~BuildScope()
    {
        if (TheOS)
            TheOS->NowStopping(program_);
    }
    // A copy would call NowStopping a second time for the same program.
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    QelApp* const program_;
};

}  // namespace

bool QelApp::Build(const char* moduleName, IOPath* source)
{
    // A null source fails before the program becomes active, and no errors are shown.
    if (!source)
        return false;
    BuildScope scope(this);
    return _BuildAndCompile(moduleName, source);
}

bool QelApp::_BuildAndCompile(const char* moduleName, IOPath* source)
{
    BufferPath errors(0);
    // Both phases return 0 for success, and compiling starts only after linking has succeeded. The
    // error viewer gets a null program for a link failure, this program for a compile failure.
    if (LinkModules(this, moduleName, source, &errors) != 0) {
        ShowBuildErrors(&errors, nullptr);
        return false;
    }
    // The same buffer collects the errors of both phases, so it is reset between them.
    errors.Reset();
    if (CompileApplication(this, &errors) != 0) {
        ShowBuildErrors(&errors, this);
        return false;
    }
    return true;
}
