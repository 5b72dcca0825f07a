#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "values/AllocationList.h"
#include "compiler/CompileTarget.h"
#include "compiler/ExecCode.h"
#include "compiler/LocalStack.h"
#include "program/QelTimeManager.h"
#include "program/CallStack.h"
#include "program/DecodedCalls.h"
#include "program/FalloffReport.h"
#include "osapi/OSServices.h"
#include "program/OnSet.h"
#include "program/QelAppMgr.h"
#include "io/BGXfers.h"
#include "program/QelAppParseTool.h"
#include "values/OwnedObject.h"
#include "values/QelPtr.h"
#include "values/ExtensionSet.h"
#include "values/Stack.h"
#include "values/SymbolTree.h"

class Fct;
struct ExecFrame;
class IOPath;
class Module;
class SoftKeyBar;
class SymbolNode;

// One loaded program: its modules and symbol trees, its operand stack and
// local stack, its keyword managers, the values it made and the objects it
// owns, its keyboard-hook settings and the interpreter's state (current
// function, current instruction, callers).
//
// Programs nest: the program that was active when this one was made (or last
// started building or running) is its parent, reached through Next(); the
// symbol search and the allocation-list search walk up that chain.
//
// The loader and the compiler build into it as their CompileTarget.
//
// Programs live on the language thread only; nothing here is locked.
class QelApp final : public ObjectOwner, public CompileTarget {
public:
    // Nested calls deeper than this end the program with "Stack Overflow":
    // a call runs in a nested Exec on the language thread's own stack, or
    // (made from decoded code) in the caller's loop, and both count.
    static constexpr int kMaxCallDepth = 1000;

    // The program runs under the OS given (null: none, as in a test or a
    // listing). The parent is the OS's active program; when its share-stack
    // flag is set, this program starts with a copy of its operand stack.
    explicit QelApp(OSServices* os = nullptr);
    ~QelApp();
    QelApp(const QelApp&) = delete;
    QelApp& operator=(const QelApp&) = delete;

    // ---- stacks --------------------------------------------------------
    Stack& OperandStack() { return stack_; }
    const Stack& OperandStack() const { return stack_; }
    LocalStack& Locals() { return localStack_; }

    // The OS the program runs under; null when none.
    OSServices* OS() const { return os_; }
    // The program as the loader and the compiler see it.
    QelApp* Program() override { return this; }
    const LoaderServices* Loader() const override;

    // ---- the chain of programs -----------------------------------------
    QelApp* Next() const { return next_; }
    void SetNext(QelApp* program) { next_ = program; }
    // The number the OS gives the program when it starts building or running.
    int16_t SysLevel() const override { return sysLevel_; }
    void SetSysLevel(int16_t level) { sysLevel_ = level; }
    // The OS's level (0 without an OS), and setting it.
    int16_t OSSysLevel() const override { return os_ ? os_->GetSysLevel() : 0; }
    void SetOSSysLevel(int16_t level) override
    {
        if (os_)
            os_->SetSysLevel(level);
    }
    // STKSHARE: a child made while this is set starts with a copy of this
    // program's operand stack, and hands its own back when it ends.
    bool ShareStack() const { return shareStack_; }
    void SetShareStack(bool on) { shareStack_ = on; }

    // ---- modules and symbols -------------------------------------------
    Module* FirstModule() const override { return firstModule_; }
    void SetFirstModule(Module* module) override { firstModule_ = module; }
    // Takes an unlinked module out of the chain but keeps its code and values
    // until the program ends: handles to its functions and variables may
    // still be held on the stack, in variables or by hooks, and must never
    // point at freed storage.
    void RetireModule(Module* module);
    int16_t ModuleCounter() const { return moduleCounter_; }
    void SetModuleCounter(int16_t n) { moduleCounter_ = n; }
    int16_t NextModuleNumber() override { return ++moduleCounter_; }

    // 0 off; 1 while XREF builds this program; 2 while a LINK or a COMPILE
    // collects cross references.
    uint32_t XrefMode() const override { return xrefMode_; }
    void SetXrefMode(uint32_t mode) override { xrefMode_ = mode; }

    // The program-wide trees of private and public symbols.
    SymbolNode* PrivateRoot() const override { return privateTree_.Root(); }
    SymbolNode* PublicRoot() const override { return publicTree_.Root(); }
    SymbolTree& PrivateTree() override { return privateTree_; }
    SymbolTree& PublicTree() override { return publicTree_; }

    // The entry function that a run executes; set by the loader.
    Fct* MainFct() const override { return mainFct_; }
    void SetMainFct(Fct* fct) override { mainFct_ = fct; }

    // Characters packed by the source's PROGRESS directive.
    int64_t Progress() const override { return progress_; }
    void SetProgress(int64_t packed) override { progress_ = packed; }

    // Symbol search; names compare without regard to case. The found flag
    // is 1 with the symbol as result, or 0 with the node where the search
    // ended (null for an empty tree).
    SymbolNode* SearchPrivate(const char* name, short& found) const;
    bool SearchPrivate(const char* name, QelPtr& value) const;
    SymbolNode* SearchPublic(const char* name, short& found) const;
    // This program's public tree, then the parent's and so on. When no
    // program has the name, the result is where this program's own search
    // ended.
    SymbolNode* FullPublicSearch(const char* name, short& found) const;
    // The same with the flag through a pointer, which may be null.
    SymbolNode* SearchPrivate(const char* name, short* found) const override;
    SymbolNode* FullPublicSearch(const char* name, short* found) const override;
    // The private tree first, then FullPublicSearch.
    bool SearchPrivPub(const char* name, QelPtr& value) const;

    // Every module rebuilds its own private and public trees.
    void SortPrivPubByModule();
    // Rebuilds the program-wide trees over every module in chain order
    // (after modules were removed): the first symbol becomes the root and a
    // name defined twice resolves to the earlier module's symbol. Without
    // modules both roots become null.
    void SortPrivPubByApp();

    // Writes the symbol listing as tag text: an element "app" holding each
    // module's listing in chain order; nothing for a program without modules.
    void OutputXML(IOPath* path) const;

    // ---- building --------------------------------------------------------
    // Loads the source into modules under the module name and compiles
    // them, as the active program meanwhile. False, after the error text has
    // been shown (QelOS hook viewErrors), when either step failed; false at
    // once for a null source.
    bool Build(const char* moduleName, IOPath* source);
    bool _BuildAndCompile(const char* moduleName, IOPath* source);
    // The device file system the sources come from.
    short FileExists(const char* path) const override;
    void SplitFilePath(const char* path, std::string& folder, std::string& name) const override;
    void MergeFilePath(std::string& out, const char* folder, const char* name) const override;

    // ---- values made at run time and owned objects ---------------------
    void AddItem(const QelPtr& value) override;
    // Drops the value from the first list that holds it, this program's or
    // one up the chain of parents, destroying it first when asked; false
    // when no list holds it.
    bool RemoveItem(const QelPtr& value, bool destroy);
    AllocationList& Allocations() { return allocations_; }

    // The owned objects: ObjectOwner (Register, Unregister, OwnedList,
    // _FlushOwnedList).

    // ---- keyboard hooks and default filters ----------------------------
    OnSet& HookSettings() { return onSet_; }
    const OnSet& HookSettings() const { return onSet_; }

    // The default file-conversion strings; null stores "e".
    void SetDFCin(const char* text) { dfcIn_ = text ? text : "e"; }
    void SetDFCout(const char* text) { dfcOut_ = text ? text : "e"; }
    const std::string& DFCin() const { return dfcIn_; }
    const std::string& DFCout() const { return dfcOut_; }

    // ---- keyword managers ----------------------------------------------
    QelAppParseTool& ParseTool() { return parseTool_; }
    QelTimeManager& TimeManager() { return timeManager_; }
    QelAppMgr& AppManager() { return appMgr_; }
    // A keyword manager a subsystem keeps per program (list boxes, fits,
    // spreadsheets ...): made at its first use, as T(QelApp&) when it takes
    // the program, and destroyed when the program ends, after the modules
    // and the owned objects, newest first. Find gives null when none was
    // made yet.
    template <class T>
    T& Manager() { return managers_.template Get<T>(); }
    template <class T>
    T* FindManager() const { return managers_.template Find<T>(); }

    // The background transfers the program started (XFER).
    BGXfers& Transfers() { return transfers_; }
    // The comm-character handler (ONCOMM): the function the comm-to-path
    // transfer runs for each arriving character equal to the watched one.
    // It is kept by its handle: one freed since ends the program.
    const KeptFct& OnCommFct() const { return onCommFct_; }
    int16_t OnCommChar() const { return onCommChar_; }
    void SetOnComm(const KeptFct& fct, int16_t ch)
    {
        onCommFct_ = fct;
        onCommChar_ = ch;
    }

    // ---- the interpreter -----------------------------------------------
    // Runs one call of a function: 1 when HALT ended it (here or in a
    // function it called), 0 otherwise (RETURN, a null or empty function,
    // an unexpected end of its code).
    int16_t Exec(Fct* fct);
    // Runs a function in the middle of another: records the current
    // function as the caller and restores it and its read position after.
    // 0 for a null function.
    int16_t JumpFct(Fct* fct);
    // JumpFct with the operand stack put back as it was afterwards; the
    // result is dropped, so a HALT inside ends only that call.
    void JumpFctStackProtect(Fct* fct);
    // Ends the program: throws AppStop with the message.
    [[noreturn]] void Terminate(const std::string& message);

    // ---- runs, hooks and event service -----------------------------------
    // Runs the program's main function as the active program. An AppStop
    // ends the run with its message shown; the language thread's stop signal
    // passes through. When it ends, the parent is active again, takes back
    // its math modes and, when it shares its stack, this program's stack.
    void Run();
    // RUN: starts another program as a child, the current function recorded
    // as the caller meanwhile and resumed where it was afterwards.
    void JumpRun();
    // Runs a keyboard or soft-key hook function with the hook settings it
    // is owed (OnSet::PreLaunch and PostLaunch), announcing the soft keys in
    // force before and after; the function's Exec result.
    int16_t Launch(Fct* fct);
    // Tells the PC link which soft-key bar is shown: the given one, or the
    // program's active bar (null when none).
    long IdleHookFctKeys(SoftKeyBar* keys);
    long IdleHookFctKeys();

    // Reads the next instruction code; a pointer operand (PTRFLAG, RELPTR,
    // RELSTRUCT) is resolved into its slot and the code that suits the
    // resolved value is returned instead.
    ExecCode NextCode(Fct* fct);
    // The code a resolved handle of that type executes as.
    static ExecCode PtrExecCode(QelType type);
    // The rest of a call: the byte loop, instruction by instruction from the
    // read position, or the decoded code (DecodedCode.h). Their result is
    // Exec's.
    int16_t RunBytes(Fct* fct, ExecFrame& frame);
    int16_t RunDecoded(Fct* fct, ExecFrame& frame);
    // One instruction of the byte loop at the read position; false (with
    // the report) when the read position has left the code.
    bool StepBytes(Fct* fct, ExecFrame& frame);
    // Ends the innermost call the decoded loop entered itself, as a nested
    // Exec and JumpFct end theirs: its locals closed, the caller's current
    // function, read position and call list put back.
    void CloseDecodedCall();
    // Makes a call's values on the local stack for a function whose locals
    // are all plain (Fct::PlainLocals), as Fct::CreateLocals would, without
    // opening its set (RecordCalls does). The first of them.
    const QelPtr* MakePlainLocals(const Fct& callee);
    // INLINEFETCH: pushes the constant that follows in the current code.
    void FetchInline(Fct* fct);
    // Pushes a value: CHAR, INT and LONG as a stack integer, FLOAT and
    // DOUBLE as a stack double, any other handle as it is.
    void FetchStack(const QelPtr& handle);
    // The fatal run-time error "Unknown fct code" with the code as details.
    [[noreturn]] static void ReportBadCode(uint32_t code);

    // Records the calls the decoded loop has entered and not yet recorded
    // (DecodedCalls.h), as a nested Exec and JumpFct record theirs: done
    // before anything other than the loop's records runs or reads the
    // state below.
    void RecordCalls()
    {
        if (decodedCalls_.Pending()) [[unlikely]]
            RecordPendingCalls();
    }

    // Execution state that the run-time error report reads.
    Fct* CurrentFct() const { return currentFct_; }
    void SetCurrentFct(Fct* fct) { currentFct_ = fct; }
    ExecCode CurrentCode() const { return currentCode_; }
    void SetCurrentCode(ExecCode code) { currentCode_ = code; }
    CallStack& CallList() { return callList_; }
    const CallStack& CallList() const { return callList_; }
    // The number of Exec calls running now, nested.
    int ExecDepth() const { return execDepth_; }

    // The fall-off report (FalloffReport.h): counting starts when the
    // program is made with VELL_FALLOFF_REPORT set, or here, and the report
    // goes to its destination when the program ends (an empty destination:
    // nowhere, the counts read through Falloffs). Null while not counting.
    void CountFalloffs(const std::string& destination);
    const FalloffReport* Falloffs() const { return falloffs_.get(); }

    // ---- keywords that are members of the program ----------------------
    void SYSTEM();
    void SYSERR();

private:
    void RecordPendingCalls();
    // RunDecoded's loop; the copy that counts for the fall-off report is
    // kept apart, so that the one that runs otherwise has no test for it.
    template <bool kCounting>
    int16_t DecodedLoop(Fct* fct, ExecFrame& frame);

    AllocationList allocations_;
    OnSet onSet_;
    int16_t sysLevel_ = 0;
    int16_t moduleCounter_ = 0;
    Module* firstModule_ = nullptr;
    std::vector<Module*> retiredModules_;
    uint32_t xrefMode_ = 0;
    SymbolTree privateTree_;
    SymbolTree publicTree_;
    LocalStack localStack_;
    Fct* mainFct_ = nullptr;
    bool shareStack_ = false;
    Stack stack_;
    QelAppParseTool parseTool_;
    QelTimeManager timeManager_;
    QelAppMgr appMgr_;
    BGXfers transfers_;
    Fct* currentFct_ = nullptr;
    ExecCode currentCode_ = ecNOOP;
    CallStack callList_;
    std::string dfcIn_ = "e";
    std::string dfcOut_ = "e";
    int64_t progress_ = 0;
    KeptFct onCommFct_;
    int16_t onCommChar_ = 0;
    OSServices* os_ = nullptr;
    QelApp* next_ = nullptr;
    int execDepth_ = 0;
    DecodedCalls decodedCalls_;
    std::unique_ptr<FalloffReport> falloffs_;
    ExtensionSet<QelApp> managers_{*this};
};
