#include "program/QelApp.h"

#include <algorithm>
#include <optional>

#include "compiler/LoaderServices.h"
#include "io/XML_Writer.h"
#include "program/BetweenInstructions.h"
#include "program/XferManager.h"
#include "values/Module.h"
#include "values/SymbolNode.h"

const LoaderServices* QelApp::Loader() const
{
    return os_ ? os_->FindService<LoaderServices>() : nullptr;
}

QelApp::QelApp(OSServices* os)
    : parseTool_(*this),
      timeManager_(stack_, TimeServices{}),
      appMgr_(this),
      os_(os),
      next_(os ? os->ActiveSys() : nullptr)
{
    // Hook functions of the time words run as calls of this program; while
    // it idles, the OS's transfer services and ON-READY groups are served.
    TimeServices& time = timeManager_.Services();
    time.exec = [this](Fct* fct) { return static_cast<int>(Exec(fct)); };
    time.xferFromComm = [os] { return os ? static_cast<int>(os->GetXferMgr().BGXfer_FromComm()) : 0; };
    time.xferToComm = [os] { return os ? static_cast<int>(os->GetXferMgr().BGXfer_ToComm()) : 0; };
    time.serviceOnReady = [os] { return os ? static_cast<int>(os->GetXferMgr().ServiceOnReady()) : 0; };
    time.display = [os] { return os ? os->GetDisplayPath() : nullptr; };
    time.keyService = [this, os] { return os ? static_cast<int>(os->ProgramKeyService(*this)) : 0; };
    time.announceIdle = [this] { IdleHookFctKeys(); };
    time.remoteProcess = [os] {
        if (os)
            os->ProcessRemote();
        return 0;
    };
    time.serviceEvents = [os] {
        if (os)
            os->ServiceEvents();
    };
    time.attend = [os] { between_instructions::Check(os); };
    if (next_ && next_->ShareStack())
        stack_.Set(next_->OperandStack());
    if (const std::optional<std::string> destination = FalloffReport::Destination())
        CountFalloffs(*destination);
}

QelApp::~QelApp()
{
    // The report names the program by its first module, while it has one.
    if (falloffs_ && falloffs_->Ran())
        falloffs_->Write(firstModule_ ? firstModule_->name : std::string("a program"));
    // Nothing may call into the program, or touch a path it holds, once it
    // is gone: its ON-READY groups and the transfers over its paths go first.
    if (os_)
        os_->GetXferMgr().ProgramGoingAway(this);
    // The symbols go first (their trees share the program's roots), then
    // the modules and with them the values of their symbols, then the owned
    // objects; the members follow in reverse order of construction.
    privateTree_.Clear();
    publicTree_.Clear();
    for (Module* m = firstModule_; m; m = m->next) {
        m->privateSyms.Flush();
        m->publicSyms.Flush();
    }
    for (Module* m : retiredModules_) {
        m->privateSyms.Flush();
        m->publicSyms.Flush();
    }
    DisposeModules(firstModule_);
    firstModule_ = nullptr;
    for (Module* m : retiredModules_)
        delete m;
    retiredModules_.clear();
    _FlushOwnedList();
    managers_.Clear();
}

void QelApp::CountFalloffs(const std::string& destination)
{
    falloffs_ = std::make_unique<FalloffReport>(destination);
}

void QelApp::RetireModule(Module* module)
{
    if (!module || module == firstModule_)
        return;
    Unchain1Module(module);
    retiredModules_.push_back(module);
}

// ---- symbols -----------------------------------------------------------------

SymbolNode* QelApp::SearchPrivate(const char* name, short& found) const
{
    found = 0;
    if (!name)
        return nullptr;
    return privateTree_.Find(name, found);
}

bool QelApp::SearchPrivate(const char* name, QelPtr& value) const
{
    short found = 0;
    SymbolNode* node = SearchPrivate(name, found);
    if (!found)
        return false;
    value = node->value;
    return true;
}

SymbolNode* QelApp::SearchPublic(const char* name, short& found) const
{
    found = 0;
    if (!name)
        return nullptr;
    return publicTree_.Find(name, found);
}

SymbolNode* QelApp::FullPublicSearch(const char* name, short& found) const
{
    SymbolNode* own = SearchPublic(name, found);
    if (found)
        return own;
    for (const QelApp* parent = next_; parent; parent = parent->next_) {
        SymbolNode* node = parent->SearchPublic(name, found);
        if (found)
            return node;
    }
    found = 0;
    return own;
}

SymbolNode* QelApp::SearchPrivate(const char* name, short* found) const
{
    short hit = 0;
    SymbolNode* node = SearchPrivate(name, hit);
    if (found)
        *found = hit;
    return node;
}

SymbolNode* QelApp::FullPublicSearch(const char* name, short* found) const
{
    short hit = 0;
    SymbolNode* node = FullPublicSearch(name, hit);
    if (found)
        *found = hit;
    return node;
}

bool QelApp::SearchPrivPub(const char* name, QelPtr& value) const
{
    if (SearchPrivate(name, value))
        return true;
    short found = 0;
    SymbolNode* node = FullPublicSearch(name, found);
    if (!found)
        return false;
    value = node->value;
    return true;
}

void QelApp::SortPrivPubByModule()
{
    for (Module* m = firstModule_; m; m = m->next)
        m->SortPrivPub();
}

void QelApp::SortPrivPubByApp()
{
    BuildChainTree(firstModule_, ModPubSyms, publicTree_);
    BuildChainTree(firstModule_, ModPrivSyms, privateTree_);
}

void QelApp::OutputXML(IOPath* path) const
{
    if (!path || !firstModule_)
        return;
    XML_Writer writer(path, true);
    writer.Start("app");
    for (const Module* m = firstModule_; m; m = m->next)
        m->OutputXML(path);
    writer.End();
}

// ---- allocation list and owned objects -----------------------------------------

void QelApp::AddItem(const QelPtr& value)
{
    allocations_.Add(value);
}

bool QelApp::RemoveItem(const QelPtr& value, bool destroy)
{
    for (QelApp* program = this; program; program = program->next_) {
        // A path about to be destroyed leaves the transfers and ON-READY
        // groups first.
        if (destroy && value.type == qtIOPath && os_ && program->allocations_.Holds(value))
            os_->GetXferMgr().PathGoingAway(static_cast<IOPath*>(value.ptr));
        if (program->allocations_.Remove(value, destroy))
            return true;
    }
    return false;
}

