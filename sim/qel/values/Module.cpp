/*
 * Searches, indexes and takes apart a program's chain of modules. The name searches share one
 * loop, ModuleSearch, which is steered by two function pointers: one picks the symbol list of a
 * module, the other the module to visit next. The tree building, look-up and disposal functions
 * walk the next links from the module they are given, so modules before it are not visited.
 */
#include "values/Module.h"

#include "values/TextUtils.h"

// Self-ownership lets DisposeCommonModules find a module and those it owns with a single owner
// comparison.
Module::Module(const std::string& moduleName, int32_t moduleNumber, Module* ownerModule)
    : owner(ownerModule ? ownerModule : this), number(moduleNumber), name(moduleName)
{
}

Module::~Module()
{
    // Symbols go first; then (as members, in reverse order of declaration)
    // the loader items, the allocation list with the values it holds, the
    // lists and the name.
    privateSyms.Flush();
    publicSyms.Flush();
    staticSyms.Flush();
}

bool Module::findStatic(const char* wanted, QelPtr& value) const
{
    const SymbolNode* symbol = staticSyms.FindByName(wanted);
    if (!symbol)
        return false;
    value = symbol->value;
    return true;
}

void Module::SortPrivPub()
{
    publicSyms.Null();
    privateSyms.Null();
    publicSyms.Sort();
    privateSyms.Sort();
}

Module* ModuleNext(Module* m) { return m ? m->next : nullptr; }
Module* ModulePrev(Module* m) { return m ? m->prev : nullptr; }
Module* ModuleStop(Module*) { return nullptr; }
sym_link* ModPubSyms(Module* m) { return &m->publicSyms; }
sym_link* ModPrivSyms(Module* m) { return &m->privateSyms; }
sym_link* ModStatSyms(Module* m) { return &m->staticSyms; }

bool ModuleSearch(Module* start, SymSearch& search)
{
    // The step is taken after a module was searched, so ModuleStop still has the start module
    // searched. A null start finds nothing.
    for (Module* m = start; m; m = search.step(m)) {
        sym_link* list = search.select(m);
        if (list->Size() == 0)
            continue;
        short found = 0;
        // Each non-empty list overwrites node, so after a failed pass it holds the attach point of
        // the last such list; an empty list leaves it as it was.
        search.node = list->FindInTree(search.name, found);
        if (found) {
            search.module = m;
            return true;
        }
    }
    return false;
}

bool FullSearch(Module* start, SymSearch& search)
{
    if (!start)
        return false;
    search.step = ModuleStop;
    if (ModuleSearch(start, search))
        return true;
    // The attach point in start's own list, should every pass fail.
    SymbolNode* attachInStart = search.node;

    // The nearest following modules come first, then the nearest preceding ones: in a chain A B C
    // D, a search from C visits C, D, B, A.
    search.step = ModuleNext;
    if (ModuleSearch(start->next, search))
        return true;
    search.step = ModulePrev;
    if (ModuleSearch(start->prev, search))
        return true;

    search.module = start;
    search.node = attachInStart;
    return false;
}

static short SearchAll(Module* start, const char* name, ModuleListSelect select, SymbolNode*& node,
                       Module*& module)
{
    SymSearch search;
    search.name = name;
    search.step = ModuleStop;
    search.select = select;
    bool found = FullSearch(start, search);
    node = search.node;
    module = search.module;
    return found ? 1 : 0;
}

short PublicSearch(Module* start, const char* name, SymbolNode*& node, Module*& module)
{
    return SearchAll(start, name, ModPubSyms, node, module);
}

short PrivateSearch(Module* start, const char* name, SymbolNode*& node, Module*& module)
{
    return SearchAll(start, name, ModPrivSyms, node, module);
}

// Unlike the public and private searches this one stays within m, and on failure module comes back
// null, not m.
short StaticSearch(Module* m, const char* name, SymbolNode*& node, Module*& module)
{
    SymSearch search;
    search.name = name;
    search.step = ModuleStop;
    search.select = ModStatSyms;
    bool found = ModuleSearch(m, search);
    node = search.node;
    module = search.module;
    return found ? 1 : 0;
}

void BuildChainTree(Module* first, ModuleListSelect select, SymbolTree& tree)
{
    tree.Clear();
    for (Module* m = first; m; m = m->next)
        select(m)->Null();
    // A repeated name stays out of the tree instead of replacing a subtree
    // of the symbol that has it.
    for (Module* m = first; m; m = m->next) {
        sym_link* list = select(m);
        for (size_t i = 0; i < list->Size(); ++i)
            tree.Insert(list->Get(static_cast<long>(i)));
    }
}

Module* FindModule(Module* first, short number)
{
    // The number wanted is a short, so a module numbered outside that range, such as 70000, is
    // never matched.
    for (Module* m = first; m; m = m->next)
        if (m->number == static_cast<int32_t>(number))
            return m;
    return nullptr;
}

Module* FindModule(Module* first, const char* name)
{
    if (!name)
        return nullptr;
    for (Module* m = first; m; m = m->next)
        if (jstricmp(m->name.c_str(), name) == 0)
            return m;
    return nullptr;
}

const char* FindNameInModules(Module* first, const void* address, std::string& moduleName)
{
    if (!address)
        return nullptr;
    for (Module* m = first; m; m = m->next) {
        // Set before the lists are searched, so on a match it already names the module that holds
        // the symbol. A null address returns earlier and leaves it unchanged.
        moduleName = m->name;
        for (const sym_link* list : {&m->staticSyms, &m->privateSyms, &m->publicSyms})
            if (const char* found = list->Find(address))
                return found;
    }
    return nullptr;
}

void Unchain1Module(Module* m)
{
    if (!m)
        return;
    if (m->next)
        m->next->prev = m->prev;
    if (m->prev)
        m->prev->next = m->next;
    m->next = nullptr;
    m->prev = nullptr;
}

void Dispose1Module(Module* m)
{
    Unchain1Module(m);
    delete m;
}

void DisposeCommonModules(Module* first, Module* m)
{
    if (!m)
        return;
    for (Module* at = first; at;) {
        // Read before the module can be destroyed. Unchaining keeps the rest of the chain linked,
        // and m is only compared as an address, so the walk can go on after m itself is gone.
        Module* following = at->next;
        if (at->owner == m)
            Dispose1Module(at);
        at = following;
    }
}

void DisposeModules(Module* first)
{
    if (!first)
        return;
    // With a chain A B C D and first at C, this leaves A B properly ended. The modules destroyed
    // below need no unchaining, since everything after them goes too.
    if (first->prev)
        first->prev->next = nullptr;
    while (first) {
        Module* following = first->next;
        delete first;
        first = following;
    }
}
