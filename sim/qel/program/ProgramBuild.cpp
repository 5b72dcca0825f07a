// Building a program: loading its source into modules, then compiling them.
#include "compiler/CompilerInfo.h"
#include "compiler/LinkModules.h"
#include "device/fs/HostFileSystem.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"

namespace {

void ShowBuildErrors(OSServices* os, IOPath* errors, QelApp* program)
{
    if (os && os->Hooks().viewErrors)
        os->Hooks().viewErrors(errors, program);
}

// The program is the active one while it builds, on every way out.
class BuildScope {
public:
    explicit BuildScope(QelApp* program) : program_(program)
    {
        if (OSServices* os = program_->OS())
            os->NowRunning(program_);
    }
    ~BuildScope()
    {
        if (OSServices* os = program_->OS())
            os->NowStopping(program_);
    }
    // A copy would announce the program's stop a second time when destroyed.
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    QelApp* const program_;
};

}  // namespace

bool QelApp::Build(const char* moduleName, IOPath* source)
{
    if (!source)
        return false;
    // Entered only after the null check, so a missing source never makes the program active;
    // leaving the function, by return or exception, ends the scope.
    BuildScope scope(this);
    return _BuildAndCompile(moduleName, source);
}

// Does the two steps without making the program active itself; Build wraps it for that.
bool QelApp::_BuildAndCompile(const char* moduleName, IOPath* source)
{
    BufferPath errors(0);
    // Compiling needs the modules this step loads, so a failure here ends the build. The viewer
    // then gets a null program, whereas a compile failure passes this one.
    if (LinkModules(this, moduleName, source, &errors) != 0) {
        ShowBuildErrors(os_, &errors, nullptr);
        return false;
    }
    // Both steps write to the same error path, so it is reset before the compiler uses it.
    errors.Reset();
    if (CompileApplication(this, &errors) != 0) {
        ShowBuildErrors(os_, &errors, this);
        return false;
    }
    return true;
}

short QelApp::FileExists(const char* path) const
{
    return file_exists(path);
}

void QelApp::SplitFilePath(const char* path, std::string& folder, std::string& name) const
{
    filespec_split(path, folder, name);
}

void QelApp::MergeFilePath(std::string& out, const char* folder, const char* name) const
{
    filespec_merge(out, folder, name);
}
