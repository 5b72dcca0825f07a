#include "program/QelAppMgr.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compiler/CompilerInfo.h"
#include "program/DeveloperTools.h"
#include "compiler/Fct.h"
#include "compiler/LinkModules.h"
#include "program/QelApp.h"
#include "program/RunQEL.h"
#include "io/FilePath.h"
#include "values/Module.h"
#include "values/SymbolNode.h"

namespace {

bool TopIsPath(const Stack& stack)
{
    return stack.NextNonPtrItem(false).type == qtIOPath;
}

// The modules that go with owner: those it owns (itself when self-owned).
std::vector<Module*> ModulesOwnedBy(Module* first, Module* owner)
{
    std::vector<Module*> owned;
    for (Module* m = first; m; m = m->next)
        if (m->owner == owner)
            owned.push_back(m);
    return owned;
}

// Whether a function that one of the modules made runs now or waits for a
// call to return, in any program on the running chain. Such a module must
// stay: its code is still being read.
bool RunsCodeOf(const std::vector<Module*>& modules, QelApp* caller)
{
    auto heldByModules = [&modules](Fct* fct) {
        if (!fct)
            return false;
        const QelPtr handle = fct->Handle();
        for (const Module* m : modules)
            if (m->allocations.Holds(handle))
                return true;
        return false;
    };
    OSServices* const os = caller ? caller->OS() : nullptr;
    QelApp* first = os && os->ActiveSys() ? os->ActiveSys() : caller;
    for (QelApp* program = first; program; program = program->Next()) {
        if (heldByModules(program->CurrentFct()))
            return true;
        for (Fct* fct : program->CallList())
            if (heldByModules(fct))
                return true;
    }
    return false;
}

// The target's cross-reference mode for the length of one LINK; put back to
// off on every way out when it was switched on.
class XrefModeScope {
public:
    XrefModeScope(QelApp* target, bool on) : target_(on ? target : nullptr)
    {
        if (target_)
            target_->SetXrefMode(2);
    }
    ~XrefModeScope()
    {
        if (target_)
            target_->SetXrefMode(0);
    }
    XrefModeScope(const XrefModeScope&) = delete;
    XrefModeScope& operator=(const XrefModeScope&) = delete;

private:
    QelApp* const target_;
};

// The OS's program level is the target's while LINK loads and compiles, and
// the caller's again afterwards, on every way out.
class SysLevelScope {
public:
    SysLevelScope(OSServices* os, int16_t during, int16_t after) : os_(os), after_(after)
    {
        if (os_)
            os_->SetSysLevel(during);
    }
    ~SysLevelScope()
    {
        if (os_)
            os_->SetSysLevel(after_);
    }
    SysLevelScope(const SysLevelScope&) = delete;
    SysLevelScope& operator=(const SysLevelScope&) = delete;

private:
    OSServices* const os_;
    const int16_t after_;
};

}  // namespace

QelApp* QelAppMgr::Target(int16_t sys) const
{
    QelApp* target = app_->OS() ? app_->OS()->GetThisSys(sys) : nullptr;
    return target ? target : app_;
}

Module* QelAppMgr::PopModule(QelApp* target)
{
    Stack& stack = app_->OperandStack();
    if (stack.Numeric())
        return FindModule(target->FirstModule(), stack.PopShortInt());
    const std::string name = stack.PopStringFatal();
    return FindModule(target->FirstModule(), name.c_str());
}

void QelAppMgr::RUN()
{
    Stack& stack = app_->OperandStack();
    if (TopIsPath(stack)) {
        RunQEL(app_->OS(), stack.PopPathFatal());
    } else {
        const std::string file = stack.PopStringFatal();
        RunQELFile(app_->OS(), file.c_str());
    }
    // The child set the user timers and the alarm for itself.
    app_->TimeManager().Restore();
}

void QelAppMgr::LINK()
{
    Stack& stack = app_->OperandStack();

    std::unique_ptr<FilePath> file;
    IOPath* source = nullptr;
    std::string name;
    if (stack.Numeric()) {
        stack.Drop(1);
        name = stack.PopStringFatal();
        // A file that will not open reads as an empty source.
        file = std::make_unique<FilePath>();
        file->Open(name.c_str(), 1, "", "e");
        source = file.get();
    } else {
        source = stack.PopPathFatal();
        name = stack.PopStringFatal();
    }

    QelApp* target = app_;
    int16_t flag = 1;
    IOPath* errors = nullptr;
    if (stack.Numeric()) {
        flag = stack.PopShortInt();
        if (TopIsPath(stack))
            errors = stack.PopPathFatal();
        target = Target(stack.PopShortInt());
    }

    short result = 0;
    {
        XrefModeScope xref(target, flag > 1);
        SysLevelScope level(app_->OS(), target->SysLevel(), app_->SysLevel());
        result = LinkModules(target, name.c_str(), source, errors);
        if (result == 0) {
            result = CompileApplication(target, errors);
            if (result == 0 && flag == 3)
                PrintUsesSysByModule(target, errors);
        }
    }
    stack.Push(static_cast<long>(result));
}

void QelAppMgr::UNLINK()
{
    Stack& stack = app_->OperandStack();
    QelApp* target = Target(stack.PopShortInt());
    Module* module = PopModule(target);
    if (!module) {
        stack.Push(1L);
        return;
    }
    const bool withIncluded = stack.PopShortInt() != 0;
    const std::vector<Module*> going =
        withIncluded ? ModulesOwnedBy(target->FirstModule(), module) : std::vector<Module*>{module};
    // The first module heads the program's chain and holds its main
    // function; a module whose code is running cannot go either.
    for (const Module* m : going)
        if (m == target->FirstModule()) {
            stack.Push(1L);
            return;
        }
    if (RunsCodeOf(going, app_)) {
        stack.Push(1L);
        return;
    }
    OSServices* const os = app_->OS();
    QelApp* const first = os && os->ActiveSys() ? os->ActiveSys() : app_;
    ForgetCrossReferences(first, [&going](const SymbolNode* symbol) {
        return std::find(going.begin(), going.end(), symbol->module) != going.end();
    });
    // The modules leave the chain and the name trees now; their storage
    // stays until the program ends (see QelApp::RetireModule).
    for (Module* m : going)
        target->RetireModule(m);
    target->SortPrivPubByApp();
    stack.Push(0L);
}

void QelAppMgr::ISLINK()
{
    Stack& stack = app_->OperandStack();
    QelApp* target = Target(stack.PopShortInt());
    stack.Push(PopModule(target) ? 1L : 0L);
}

void QelAppMgr::SETMODNUM()
{
    Stack& stack = app_->OperandStack();
    QelApp* target = Target(stack.PopShortInt());
    target->SetModuleCounter(stack.PopShortInt());
}

void QelAppMgr::GETMODNUM()
{
    Stack& stack = app_->OperandStack();
    stack.Push(static_cast<long>(Target(stack.PopShortInt())->ModuleCounter()));
}

void QelAppMgr::MODSIZE()
{
    Stack& stack = app_->OperandStack();
    QelApp* target = app_;
    if (stack.Numeric())
        target = Target(stack.PopShortInt());
    IOPath* out = stack.PopPathFatal();
    const int16_t hi = stack.PopShortInt();
    const int16_t lo = stack.PopShortInt();
    for (Module* m = target->FirstModule(); m; m = m->next)
        if (m->number >= lo && m->number <= hi)
            PrintModSizes(m, out);
}
