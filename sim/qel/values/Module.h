#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "values/AllocationList.h"
#include "values/LoaderItem.h"
#include "values/SymbolNode.h"

class IOPath;

// One compilation unit of a program: the symbols its source declares, in
// three lists by visibility, and the values made for them. Modules of a
// program form a doubly linked chain.
class Module {
public:
    // A null owner makes the module its own owner.
    Module(const std::string& moduleName, int32_t moduleNumber, Module* ownerModule);
    virtual ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Scans the static list in order for a symbol of that name; copies its
    // value and returns true when found, else leaves value alone.
    bool findStatic(const char* wanted, QelPtr& value) const;

    // Rebuilds the per-module trees of the public and then the private list.
    // They share the links of the program-wide trees, which the program must
    // rebuild afterwards.
    void SortPrivPub();

    // Writes the module as tag text: its file name (blanks as '_') as the
    // outer tag, then "id", "private", "public" and "static".
    void OutputXML(IOPath* path) const;

    Module* owner;
    int32_t number;
    std::string name;
    uint16_t compiled = 0;
    sym_link privateSyms;
    sym_link publicSyms;
    sym_link staticSyms;
    AllocationList allocations;
    Module* prev = nullptr;
    Module* next = nullptr;
    std::vector<LoaderItem> loaderItems;
};

// Step and list selection of a search across modules.
using ModuleStep = Module* (*)(Module*);
using ModuleListSelect = sym_link* (*)(Module*);

Module* ModuleNext(Module* m);
Module* ModulePrev(Module* m);
Module* ModuleStop(Module* m);
sym_link* ModPubSyms(Module* m);
sym_link* ModPrivSyms(Module* m);
sym_link* ModStatSyms(Module* m);

// One search across modules.
struct SymSearch {
    const char* name = nullptr;
    ModuleStep step = ModuleStop;
    ModuleListSelect select = ModPubSyms;
    Module* module = nullptr;   // where the name was found
    SymbolNode* node = nullptr; // the symbol found, or the attach point
};

// Searches start and the modules step gives after it; true when found.
bool ModuleSearch(Module* start, SymSearch& search);
// Searches start, then forwards to the end, then backwards to the head. When
// all fail, module is start and node the attach point in start's own list.
bool FullSearch(Module* start, SymSearch& search);

short PublicSearch(Module* start, const char* name, SymbolNode*& node, Module*& module);
short PrivateSearch(Module* start, const char* name, SymbolNode*& node, Module*& module);
short StaticSearch(Module* m, const char* name, SymbolNode*& node, Module*& module);

// Builds one program-wide tree over the list select gives of every module
// from first on, in place of what the tree held: clears the links of those
// symbols, makes the first symbol (chain order, then list order) the root
// and attaches every other one where a search from the root for its name
// ends. The tree is empty when the lists are.
void BuildChainTree(Module* first, ModuleListSelect select, SymbolTree& tree);

// The first module from first on with that number (or name); null when none.
Module* FindModule(Module* first, short number);
Module* FindModule(Module* first, const char* name);

// Names the symbol whose value's storage is at address: the modules from
// first on, each's static, private and public lists in that order. moduleName
// becomes the name of each module searched; null when nothing matches (the
// name then holds the last module's name).
const char* FindNameInModules(Module* first, const void* address, std::string& moduleName);

// Unlinks m from its neighbours and clears its own links; m lives on.
void Unchain1Module(Module* m);
// Unlinks m from its neighbours and destroys it.
void Dispose1Module(Module* m);
// Disposes every module from first on whose owner is m (m itself when it
// owns itself).
void DisposeCommonModules(Module* first, Module* m);
// Cuts the chain before first and destroys every module from first to the end.
void DisposeModules(Module* first);
