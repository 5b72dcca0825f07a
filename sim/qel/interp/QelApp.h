#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/AllocationList.h"
#include "compiler/ExecCode.h"
#include "io/BGXfers.h"
#include "values/QelPtr.h"
#include "values/Stack.h"

class Fct;
class Module;
class OwnedObject;
class SymbolNode;

// One loaded program: its modules, its operand stack, the values it made at
// run time, the objects it owns and its place in the chain of running
// programs (next is the program that was active when this one started).
class QelApp {
public:
    QelApp();
    ~QelApp();
    QelApp(const QelApp&) = delete;
    QelApp& operator=(const QelApp&) = delete;

    // The operand stack.
    Stack& OperandStack() { return stack_; }
    const Stack& OperandStack() const { return stack_; }

    // The chain of programs.
    QelApp* Next() const { return next_; }
    void SetNext(QelApp* program) { next_ = program; }

    // The number the OS gives the program when it starts running.
    int16_t SysLevel() const { return sysLevel_; }
    void SetSysLevel(int16_t level) { sysLevel_ = level; }

    // Modules: the first of the chain (null while there is none) and the
    // counter that numbers new modules.
    Module* FirstModule() const { return firstModule_; }
    void SetFirstModule(Module* module) { firstModule_ = module; }
    int16_t ModuleCounter() const { return moduleCounter_; }
    int16_t NextModuleNumber() { return ++moduleCounter_; }

    // 0 off; 1 while XREF builds this program; 2 while a LINK or a COMPILE
    // collects cross references.
    uint32_t XrefMode() const { return xrefMode_; }
    void SetXrefMode(uint32_t mode) { xrefMode_ = mode; }

    // The program-wide private and public symbol trees (null until the
    // loader enters the first symbol of a tree).
    SymbolNode* PrivateRoot() const { return privateRoot_; }
    void SetPrivateRoot(SymbolNode* root) { privateRoot_ = root; }
    SymbolNode* PublicRoot() const { return publicRoot_; }
    void SetPublicRoot(SymbolNode* root) { publicRoot_ = root; }
    // Searches the private tree: the symbol with *found 1, or the node where
    // the name would be attached with *found 0 (null for an empty tree).
    SymbolNode* SearchPrivate(const char* name, short* found) const;
    // Searches the public tree of this program, then of each program down
    // the chain: the first symbol found with *found 1; otherwise *found 0
    // and the attach point in this program's own public tree.
    SymbolNode* FullPublicSearch(const char* name, short* found) const;

    // The main function (null until the loader sets it).
    Fct* MainFct() const { return mainFct_; }
    void SetMainFct(Fct* fct) { mainFct_ = fct; }

    // The progress value set by :PROGRESS; its bytes choose the characters
    // shown while loading and compiling.
    int64_t Progress() const { return progress_; }
    void SetProgress(int64_t value) { progress_ = value; }

    // Execution state that the run-time error report reads: the function
    // being executed (null before the first call), the instruction being
    // executed, and the functions waiting for a call to return (most recent
    // first; the entry of the outermost call is null).
    Fct* CurrentFct() const { return currentFct_; }
    void SetCurrentFct(Fct* fct) { currentFct_ = fct; }
    ExecCode CurrentCode() const { return currentCode_; }
    void SetCurrentCode(ExecCode code) { currentCode_ = code; }
    std::vector<Fct*>& CallList() { return callList_; }
    const std::vector<Fct*>& CallList() const { return callList_; }

    // Values made at run time: appended here and destroyed with the program.
    void AddItem(const QelPtr& value);
    // Drops the value from the first list that holds it, this program's or
    // one down the chain, destroying it first when asked; false when no
    // list holds it.
    bool RemoveItem(const QelPtr& value, bool destroy);
    AllocationList& Allocations() { return allocations_; }

    // Owned objects register and unregister themselves.
    void Register(OwnedObject* object);
    void Unregister(OwnedObject* object);
    const std::vector<OwnedObject*>& OwnedList() const { return owned_; }
    // Deletes every owned object that is still alive; entries of objects
    // that are gone are only removed.
    void _FlushOwnedList();

    // The default file-conversion strings; null stores "e".
    void SetDFCin(const char* text) { dfcIn_ = text ? text : "e"; }
    void SetDFCout(const char* text) { dfcOut_ = text ? text : "e"; }
    const std::string& DFCin() const { return dfcIn_; }
    const std::string& DFCout() const { return dfcOut_; }

    // The background transfers the program started (XFER).
    BGXfers& Transfers() { return transfers_; }
    // The comm-character handler (ONCOMM): the function the comm-to-path
    // transfer runs for each arriving character equal to the watched one.
    Fct* OnCommFct() const { return onCommFct_; }
    int16_t OnCommChar() const { return onCommChar_; }
    void SetOnComm(Fct* fct, int16_t ch) { onCommFct_ = fct; onCommChar_ = ch; }

private:
    Stack stack_;
    AllocationList allocations_;
    std::vector<OwnedObject*> owned_;
    QelApp* next_ = nullptr;
    Module* firstModule_ = nullptr;
    uint32_t xrefMode_ = 0;
    SymbolNode* privateRoot_ = nullptr;
    SymbolNode* publicRoot_ = nullptr;
    Fct* mainFct_ = nullptr;
    int64_t progress_ = 0;
    Fct* currentFct_ = nullptr;
    std::vector<Fct*> callList_;
    ExecCode currentCode_ = static_cast<ExecCode>(0);
    int16_t sysLevel_ = 0;
    int16_t moduleCounter_ = 0;
    std::string dfcIn_ = "e";
    std::string dfcOut_ = "e";
    BGXfers transfers_;
    Fct* onCommFct_ = nullptr;
    int16_t onCommChar_ = 0;
};
