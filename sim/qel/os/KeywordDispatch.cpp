// The dispatch table: which handler executes each instruction number. Each
// subsystem exports one array of binding rows {number, handler} (kA2dWords,
// kWindowWords, ...) beside its manager; the interpreter's own arrays are
// below. The table merges them at compile time and refuses to compile when a
// number of the instruction table has no binding or two, or when an array
// binds a number of a family it does not serve (kBindingSets names them).
// A keyword whose subsystem is not part of a build is bound to
// KeywordNotAvailable by a row of its own.
#include "program/DeveloperTools.h"
#include "program/KeywordDispatch.h"

#include <string>
#include <type_traits>

#include "compiler/InstructionInfo.h"
#include "console/AlphaManager.h"
#include "console/KbdManager.h"
#include "console/QelAppKeyMgr.h"
#include "console/ListBoxBindings.h"
#include "console/NameListBindings.h"
#include "console/WindowBindings.h"
#include "hardware/BatteryKeywords.h"
#include "device/HostServices.h"
#include "device/clock/ClockFunctions.h"
#include "hardware/A2dBindings.h"
#include "device/instruments/A2dFunctions.h"
#include "hardware/AnalogOutBindings.h"
#include "hardware/DigitalBindings.h"
#include "hardware/CommBindings.h"
#include "hardware/NetBindings.h"
#include "hardware/RemoteHook.h"
#include "iowords/IOBindings.h"
#include "editor/DeveloperViewers.h"
#include "editor/EditBindings.h"
#include "editor/StdEditorKeywords.h"
#include "exchange/RemoteVariableBindings.h"
#include "filer/QelFileMgr.h"
#include "fit/CurveFitBindings.h"
#include "fit/StabilityBindings.h"
#include "graphics/DisplayBindings.h"
#include "graphics/rtg/QelRTGManager.h"
#include "graphics/rtg/RtgBindings.h"
#include "program/ArrayKeywords.h"
#include "program/BinaryRecords.h"
#include "program/ExecFrame.h"
#include "program/InstructionHandlers.h"
#include "program/KbdExec.h"
#include "program/MathKeywords.h"
#include "program/QelApp.h"
#include "program/RunTimeMake.h"
#include "program/StackKeywords.h"
#include "values/RuntimeError.h"
#include "xmlwords/SpreadsheetBindings.h"
#include "xmlwords/XmlBindings.h"

// Ends the program with a fatal error that names the keyword. The text is looked up from the
// instruction number, so this one handler can stand in any number of rows.
void KeywordNotAvailable(QelApp&, ExecFrame&, ExecCode code)
{
    QELfatal_error(std::string("Keyword not available: ") + KeywordText(code));
}

// ---- handler shapes (declared in compiler/KeywordBinding.h) ---------------------

namespace {

// Finds the class a method belongs to, so that a binding row names the method alone: for
// &Stack::Dup the type is Stack. The general template has no body, so a method that does not fit
// the specialization below stops the build.
template <class Method>
struct MethodClassOf;
// Matches non-const methods that return void, with any parameters. A handler has nowhere to put a
// returned value, so a keyword with a result must push it itself.
template <class Class, class... Args>
struct MethodClassOf<void (Class::*)(Args...)> {
    using type = Class;
};

// The object of a class that the running program holds.
template <class T>
T& ProgramObject(QelApp& app)
{
    // The choice is made at compile time and the other branches are discarded, so Manager<T>() is
    // instantiated only for classes other than the four named here. A class that the program holds
    // by a getter of its own needs a branch here.
    if constexpr (std::is_same_v<T, QelApp>)
        return app;
    else if constexpr (std::is_same_v<T, Stack>)
        return app.OperandStack();
    else if constexpr (std::is_same_v<T, QelTimeManager>)
        return app.TimeManager();
    else if constexpr (std::is_same_v<T, QelAppMgr>)
        return app.AppManager();
    else
        return app.Manager<T>();  // made at its first use
}

// The OS's service of a class.
template <class T>
T& OSService(OSServices& os)
{
    // Keyboard and console have getters of their own in the OS; other classes go through the
    // generic Service<T>(). As above, only the branch that fits T is compiled.
    if constexpr (std::is_same_v<T, KbdManager>)
        return os.GetKbdMgr();
    else if constexpr (std::is_same_v<T, AlphaManager>)
        return os.GetAlphaMgr();
    else
        return os.Service<T>();  // made at its first use
}

}  // namespace

// Adapts a function on the operand stack to the common handler signature. F is a template
// argument, not a stored pointer, so each function gets a handler of its own whose address is a
// constant, as the table merged at compile time requires.
template <void (*F)(Stack&)>
void OnStack(QelApp& app, ExecFrame&, ExecCode)
{
    F(app.OperandStack());
}

// Like OnStack, but passes the instruction number on, so that one function can serve several
// keywords: DEG and RAD both reach ExecAngleUnits, FIND and PFIND both reach array_find.
template <void (*F)(Stack&, ExecCode)>
void OnStackAndCode(QelApp& app, ExecFrame&, ExecCode code)
{
    F(app.OperandStack(), code);
}

// For functions that need more of the program than its operand stack, such as its managers or its
// OS.
template <void (*F)(QelApp&)>
void OnProgram(QelApp& app, ExecFrame&, ExecCode)
{
    F(app);
}

// Calls a method without parameters on the object that the running program holds. The object
// follows from the method's class: &QelTimeManager::ONTIC goes to app.TimeManager(), while
// &QelFileMgr::FLIST goes to Manager<QelFileMgr>(), which makes the file manager if this is its
// first use.
template <auto Method>
void OnManager(QelApp& app, ExecFrame&, ExecCode)
{
    using Object = typename MethodClassOf<decltype(Method)>::type;
    (ProgramObject<Object>(app).*Method)();
}

// Calls a method on a service of the OS, not of the program, so the programs of one OS that use
// such a keyword act on the same object.
template <auto Method>
void OnService(QelApp& app, ExecFrame&, ExecCode)
{
    using Service = typename MethodClassOf<decltype(Method)>::type;
    OSServices* const os = app.OS();
    // A program can be without an OS. The keyword then does nothing, and arguments meant for it
    // stay on the operand stack.
    if (!os)
        return;
    Service& service = OSService<Service>(*os);
    // A service belongs to no single program and so has to be handed the operand stack of the
    // caller when it takes arguments. The method's own signature decides at compile time which of
    // the two calls is built.
    if constexpr (std::is_invocable_v<decltype(Method), Service&, Stack&>)
        (service.*Method)(app.OperandStack());
    else
        (service.*Method)();
}

namespace {

// ---- keywords the interpreter executes itself ----------------------------------

// STDMENU, which also takes a real-time graph's soft-key bar.
void StdMenuOfGraphs(QelApp& app)
{
    STDMENU(app, &QelRTGManager::BarOf);
}

// CHAR ... PTR push their type code, 3 to 8.
void TypeWord(QelApp& app, ExecFrame&, ExecCode code)
{
    // The sum holds only while the six words keep consecutive instruction numbers in the order of
    // the type codes, starting with CHAR at 0: CHAR gives 0 + 3 = 3 and PTR gives 5 + 3 = 8.
    // Renumbering either list alone would push wrong types.
    app.OperandStack().Push(static_cast<long>(code) + qtChar);
}

// IS_CHARARRAY ... IS_STTR: 1 when the top item (pointers followed) has the
// type, else 0; the item stays.
template <QelType Type>
void IsType(QelApp& app, ExecFrame&, ExecCode)
{
    app.OperandStack().IS_SpecificType(Type);
}

// A plain operation of the operand stack.
template <void (Stack::*Method)()>
void StackOperation(QelApp& app, ExecFrame&, ExecCode)
{
    (app.OperandStack().*Method)();
}

// SWAP (1) and ROT (2): exchange the top item with the one that deep.
template <int Depth>
void Exchange(QelApp& app, ExecFrame&, ExecCode)
{
    // With Depth 2 and the items 1 2 3, 3 on top, the result is 3 2 1: the middle item keeps its
    // place, so ROT is not a cyclic rotation.
    app.OperandStack().Swap(Depth);
}

// Stack::Drop takes a count, which the OnManager shape cannot pass, so DROP has a handler that
// fixes it at one item.
void Drop(QelApp& app, ExecFrame&, ExecCode)
{
    app.OperandStack().Drop(1);
}

// STKSIZE and STKREADY: the number of items.
void StackSize(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // The count is taken before the push, so it leaves out the result itself: with three items on
    // the stack the keyword pushes 3 and four items remain.
    stack.Push(static_cast<long>(stack.Ready()));
}

void IsAddress(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // Numeric() is asked before the push; the tested item stays on the stack below the answer.
    stack.Push(stack.Numeric() ? 0L : 1L);
}

void TypeOfTop(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    stack.Push(static_cast<long>(stack.NextItem()));
}

// VAL: the value an address on top designates (numbers as stack numbers);
// a number stays. On an empty stack the empty handle is popped and pushed.
void Val(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // The address is popped while the argument is evaluated, before the fetch, so the value takes
    // the place of the address instead of landing above it.
    if (!stack.Numeric())
        app.FetchStack(stack.PopAndResolve());
}

// PVAL: the handle an address on top designates; a number stays. On an
// empty stack the empty handle is popped and pushed.
void PVal(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // Unlike VAL, this stops at the handle and does not fetch what it designates, so the result is
    // still an address that later keywords can use.
    if (!stack.Numeric())
        stack.Push(stack.PopAndResolve());
}

// The operators of the math families, with the math kind of their family.
template <TypeOfMath Kind>
void BinaryOperator(QelApp& app, ExecFrame&, ExecCode code)
{
    // The code selects the operation and Kind the arithmetic it is done in. PLUS and ATAN2
    // therefore share xfm2, but the first runs as mathMixed and the second as mathReal. The kind
    // comes from the row in kMathWords, so a new operator needs the right one there.
    xfm2(app.OperandStack(), code, Kind);
}

// The counterpart for operators with one operand. Its rows use mathInteger, as for CHS and ABS, or
// mathReal, as for SQRT and LOG.
template <TypeOfMath Kind>
void UnaryOperator(QelApp& app, ExecFrame&, ExecCode code)
{
    xfm1(app.OperandStack(), code, Kind);
}

void Randomize(QelApp&, ExecFrame&, ExecCode)
{
    // ExecRandomize takes neither the stack nor the program, so none of the shapes above fits it.
    ExecRandomize();
}

// INTERPOL gives its result; it is pushed as a stack double.
void Interpolate(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // The argument is evaluated in full before Push starts, so whatever math_interpol does to the
    // stack is finished when the result goes on top.
    stack.Push(math_interpol(stack));
}

// SHOW lists on the OS display path when no path is given.
void Show(QelApp& app, ExecFrame&, ExecCode)
{
    // A program without an OS has no display path to offer, and null is passed in its place.
    ExecStkShow(app.OperandStack(), app.OS() ? app.OS()->GetDisplayPath() : nullptr);
}

// RESETDFC: both default filter definitions back to "e".
void ResetDefaultFilters(QelApp& app, ExecFrame&, ExecCode)
{
    app.SetDFCout(nullptr);
    app.SetDFCin(nullptr);
}

void GetMs(QelApp& app, ExecFrame&, ExecCode)
{
    // Push is overloaded for stack integers, doubles and handles. The cast to long settles that
    // this is a stack integer, here and in the handlers below.
    app.OperandStack().Push(static_cast<long>(GetMsCount()));
}

// AINUM: the grounds, the channels and the number of timed groups on top.
void A2dCount(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // The order of the pushes is what programs rely on: they take off the group count 5 first,
    // then the channels, then the grounds.
    stack.Push(static_cast<long>(a2d_num_grounds()));
    stack.Push(static_cast<long>(a2d_num_chans()));
    stack.Push(5L);
}

void IsPc(QelApp& app, ExecFrame&, ExecCode)
{
    // The answer is a constant, so a program that asks is told that it runs on a PC.
    app.OperandStack().Push(1L);
}

void HasCoprocessor(QelApp& app, ExecFrame&, ExecCode)
{
    app.OperandStack().Push(static_cast<long>(HasCoPro()));
}

// ---- program-level words -------------------------------------------------------

void SysId(QelApp& app, ExecFrame&, ExecCode)
{
    // Programs calculate with this level. The built-in shell, for one, takes SYSID 1 - to compile
    // each typed line for the program below its own.
    app.OperandStack().Push(static_cast<long>(app.SysLevel()));
}

void StkShare(QelApp& app, ExecFrame&, ExecCode)
{
    // Any number other than 0 turns sharing on, and 0 turns it off.
    app.SetShareStack(app.OperandStack().PopShortInt() != 0);
}

// CALL and SAFECALL: the function on top (pointers followed). A HALT in a
// CALLed function ends the caller too; SAFECALL undoes the function's stack
// effect and keeps its HALT to itself.
void Call(QelApp& app, ExecFrame& frame, ExecCode code)
{
    Stack& stack = app.OperandStack();
    // This looks at the top without popping it and keeps a copy of the handle. The copy lets the
    // checks run first and stays usable once the item has been dropped.
    const QelPtr top = stack.NextNonPtrItem(false);
    // No address: a function freed while the handle was kept.
    if (top.type != qtFct || !top.ptr) {
        // CALL treats the missing function as fatal, SAFECALL as an error the program can survive.
        // As the drop comes later, the unsuitable item is still on the stack when SAFECALL
        // returns.
        QELruntime_error(qeFctRequired, code == ecCALL ? rtFatal : rtNotFatal);
        return;
    }
    // The handle goes before the jump, so that the function finds its own arguments on top of the
    // stack.
    stack.Drop(1);
    auto* fct = static_cast<Fct*>(top.ptr);
    // The outcome of the protected jump is not looked at, which is how a HALT inside the function
    // stays there: the frame is left untouched and the caller goes on with its next instruction.
    if (code == ecSAFECALL) {
        app.JumpFctStackProtect(fct);
    } else if (app.JumpFct(fct) == 1) {
        // JumpFct answers 1 after a HALT. Setting done ends the calling frame, and the result 1
        // carries the HALT outward; both must be set, or the caller would either run on or end as
        // if by a plain return.
        frame.result = 1;
        frame.done = true;
    }
}

// NEWSOFT pushes the bar it makes; MAKESOFT makes it the active bar.
template <bool Activate>
void MakeSoft(QelApp& app, ExecFrame&, ExecCode)
{
    // The row fixes the flag, so both keywords run the same manager method and differ only in
    // whether the new bar becomes active.
    app.Manager<QelAppKeyMgr>().MAKESOFT(Activate);
}

void ParseToolWord(QelApp& app, ExecFrame&, ExecCode code)
{
    // The parse tool receives the number itself and picks the operation from it, so the seven PR
    // rows in kIOWords share this handler. The tool belongs to the program, so settings made by
    // one of these words are there for the next.
    app.ParseTool().Execute(static_cast<int>(code));
}

// MAKE and MAKE4 tell themselves apart by the code.
void Make(QelApp& app, ExecFrame&, ExecCode code)
{
    exec_make(app, code);
}


// ---- the interpreter's binding arrays ------------------------------------------

// Instructions of compiled code, control words, IDLE TIDLE HALT.
constexpr KeywordBinding kControlWords[] = {
    {ecNOOP,          &instructions::NOOP},
    {ecINLINEFETCH,   &instructions::INLINEFETCH},
    {ecSTK_FETCH,     &instructions::STK_FETCH},
    {ecRELFETCH,      &instructions::RELFETCH},
    {ecJUMP_EXEC,     &instructions::JUMP_EXEC},
    {ecSKIP_CODE,     &instructions::SKIP_CODE},
    {ecADR,           &instructions::ADR},
    {ecRELADDR,       &instructions::RELADDR},
    {ecRELREF,        &instructions::RELREF},
    {ecRELSTRUCTADDR, &instructions::RELSTRUCTADDR},
    {ecIF,            &instructions::IF},
    {ecELSE,          &instructions::ELSE},
    {ecTHEN,          &instructions::NOOP},
    {ecNLOOP,         &instructions::NLOOP},
    {ecENDLOOP,       &instructions::ENDLOOP},
    {ecBREAKIF,       &instructions::BREAKIF},
    {ecBREAK,         &instructions::BREAK},
    {ecRETURN,        &instructions::RETURN},
    {ecIDLE,          &instructions::IDLE},
    {ecTIDLE,         &instructions::TIDLE},
    {ecHALT,          &instructions::HALT},
    // NextCode translates these three; LOOP is never written.
    {ecPTRFLAG,       &instructions::BadCode},
    {ecRELPTR,        &instructions::BadCode},
    {ecRELSTRUCT,     &instructions::BadCode},
    {ecLOOP,          &instructions::BadCode},
};

// The IsType rows carry the type they test as a template argument. IS_NUMERIC and IS_ARRAY name no
// single type and call Stack methods of their own.
constexpr KeywordBinding kTypeWords[] = {
    {ecCHAR,         &TypeWord},
    {ecINT,          &TypeWord},
    {ecLONG,         &TypeWord},
    {ecFLOAT,        &TypeWord},
    {ecDOUBLE,       &TypeWord},
    {ecPTR,          &TypeWord},
    {ecIS_NUMERIC,   &OnManager<&Stack::IS_NUMERIC>},
    {ecIS_CHARARRAY, &IsType<qtCharArray>},
    {ecIS_PTRARRAY,  &IsType<qtPtrArray>},
    {ecIS_XML,       &IsType<qtXMLInfo>},
    {ecIS_FCT,       &IsType<qtFct>},
    {ecIS_ARRAY,     &OnManager<&Stack::IS_ARRAY>},
    {ecIS_STTR,      &IsType<qtStatTracker>},
};

// The shape of a row follows from the parameters of its function: ASSIGN goes through OnProgram
// because PointerStore takes the program, while PDRF needs the stack alone. A row with the wrong
// shape does not compile. STKSIZE and STKREADY are two names for one handler.
constexpr KeywordBinding kStackWords[] = {
    {ecSHOW,      &Show},
    {ecSTKRESIZE, &OnStack<&ExecStkResize>},
    {ecSTKCHECK,  &OnStack<&ExecStkCheckOverflow>},
    {ecMATHERR,   &OnStack<&ExecMathErr>},
    {ecASSIGN,    &OnProgram<&PointerStore>},
    {ecPDRF,      &OnStack<&ExecPtrDeRef>},
    {ecPTRTOLL,   &OnStack<&ExecPtrToLL>},
    {ecPTRSET,    &OnStack<&ExecPtrSet>},
    {ecFLUSH,     &OnManager<&Stack::Flush>},
    {ecDUP,       &OnManager<&Stack::Dup>},
    {ecSWAP,      &Exchange<1>},
    {ecDROP,      &Drop},
    {ecROT,       &Exchange<2>},
    {ecSTKSIZE,   &StackSize},
    {ecSTKREADY,  &StackSize},
    {ecADR_QUERY, &IsAddress},
    {ecVAL,       &Val},
    {ecPVAL,      &PVal},
    {ecTYPE,      &TypeOfTop},
};

// The operators tell themselves apart by the code.
constexpr KeywordBinding kMathWords[] = {
    {ecPLUS,          &BinaryOperator<mathMixed>},
    {ecMINUS,         &BinaryOperator<mathMixed>},
    {ecTIMES,         &BinaryOperator<mathMixed>},
    {ecDIVIDE,        &BinaryOperator<mathMixed>},
    {ecMIN,           &BinaryOperator<mathMixed>},
    {ecMAX,           &BinaryOperator<mathMixed>},
    {ecPOWER,         &BinaryOperator<mathReal>},
    {ecATAN2,         &BinaryOperator<mathReal>},
    {ecMOD,           &BinaryOperator<mathInteger>},
    {ecBSHIFT,        &BinaryOperator<mathInteger>},
    {ecBINAND,        &BinaryOperator<mathInteger>},
    {ecBINIOR,        &BinaryOperator<mathInteger>},
    {ecBINEOR,        &BinaryOperator<mathInteger>},
    {ecEQUAL,         &BinaryOperator<mathInteger>},
    {ecNOT_EQUAL,     &BinaryOperator<mathInteger>},  // and ecNOT_EQUAL_ALT, the same number
    {ecLESS,          &BinaryOperator<mathInteger>},
    {ecGREATER,       &BinaryOperator<mathInteger>},
    {ecGREATER_EQUAL, &BinaryOperator<mathInteger>},
    {ecLESS_EQUAL,    &BinaryOperator<mathInteger>},
    {ecAND,           &BinaryOperator<mathInteger>},
    {ecOR,            &BinaryOperator<mathInteger>},
    {ecSAME,          &BinaryOperator<mathInteger>},
    {ecCHS,           &UnaryOperator<mathInteger>},
    {ecABS,           &UnaryOperator<mathInteger>},
    {ecBINCMP,        &UnaryOperator<mathInteger>},
    {ecUPC,           &UnaryOperator<mathInteger>},
    {ecLWC,           &UnaryOperator<mathInteger>},
    {ecNOT,           &UnaryOperator<mathInteger>},
    {ecSQRT,          &UnaryOperator<mathReal>},
    {ecLOG,           &UnaryOperator<mathReal>},
    {ecEXP,           &UnaryOperator<mathReal>},
    {ecLGT,           &UnaryOperator<mathReal>},
    {ecSIN,           &UnaryOperator<mathReal>},
    {ecCOS,           &UnaryOperator<mathReal>},
    {ecTAN,           &UnaryOperator<mathReal>},
    {ecASIN,          &UnaryOperator<mathReal>},
    {ecACOS,          &UnaryOperator<mathReal>},
    {ecATAN,          &UnaryOperator<mathReal>},
    {ecDEG,           &OnStackAndCode<&ExecAngleUnits>},
    {ecRAD,           &OnStackAndCode<&ExecAngleUnits>},
    {ecSUM,           &OnStack<&do_sum>},
    {ecTRIM,          &OnStack<&ExecTrim>},
    {ecRND,           &OnStack<&ExecRnd>},
    {ecRANDOMIZE,     &Randomize},
    {ecINTERPOL,      &Interpolate},
};

// FIND with PFIND and MAKE with MAKE4 share a function that receives the code. PICK, SUBSET and
// FREE are given the whole program, since their functions reach beyond the operand stack.
constexpr KeywordBinding kArrayWords[] = {
    {ecSIZE,     &OnStack<&ExecSize>},
    {ecRESIZE,   &OnStack<&ExecResize>},
    {ecREADY,    &OnStack<&ExecGetReady>},
    {ecSETREADY, &OnStack<&ExecSetReady>},
    {ecFIND,     &OnStackAndCode<&array_find>},
    {ecPFIND,    &OnStackAndCode<&array_find>},
    {ecPICK,     &OnProgram<&pick_fn>},
    {ecSUBSET,   &OnProgram<&ExecSubset>},
    {ecAMOVE,    &OnStack<&array_shift>},
    {ecINSERT,   &OnStack<&array_insert>},
    {ecDELETE,   &OnStack<&array_delete>},
    {ecCOMPARE,  &OnStack<&array_compare>},
    {ecAPP,      &OnStack<&array_append>},
    {ecLOCK,     &OnStack<&array_lock>},
    {ecAMAXI,    &OnStack<&array_maxi>},
    {ecAMINI,    &OnStack<&array_mini>},
    {ecMAKE,     &Make},
    {ecMAKE4,    &Make},
    {ecFREE,     &OnProgram<&user_free>},
};

// RUN, SYSTEM and SYSERR are methods of the program object itself, for which ProgramObject returns
// app unchanged. LINK to MODSIZE belong to the QelAppMgr that the program holds. CALL and SAFECALL
// need the frame as well and so have a handler written out above.
constexpr KeywordBinding kProgramWords[] = {
    {ecSYSID,     &SysId},
    {ecSTKSHARE,  &StkShare},
    {ecCALL,      &Call},
    {ecSAFECALL,  &Call},
    {ecRUN,       &OnManager<&QelApp::JumpRun>},
    {ecKBDEXEC,   &OnProgram<&ExecKbdExec>},
    {ecMEM,       &OnStack<&ExecMem>},
    {ecSETID,     &OnProgram<&ExecSetID>},
    {ecCOMPILE,   &OnProgram<&run_time_compile>},
    {ecQEL,       &OnProgram<&ExecQel>},
    {ecSYSTEM,    &OnManager<&QelApp::SYSTEM>},
    {ecSYSERR,    &OnManager<&QelApp::SYSERR>},
    {ecLINK,      &OnManager<&QelAppMgr::LINK>},
    {ecUNLINK,    &OnManager<&QelAppMgr::UNLINK>},
    {ecISLINK,    &OnManager<&QelAppMgr::ISLINK>},
    {ecSETMODNUM, &OnManager<&QelAppMgr::SETMODNUM>},
    {ecGETMODNUM, &OnManager<&QelAppMgr::GETMODNUM>},
    {ecMODSIZE,   &OnManager<&QelAppMgr::MODSIZE>},
    {ecDEBUG,     &OnProgram<&ExecDebugWord>},
    {ecDEBUGV,    &OnProgram<&ExecDebugV>},
    {ecSTRIP,     &OnProgram<&ExecStrip>},
    {ecXREF,      &OnProgram<&ExecXref>},
    {ecUSES,      &OnProgram<&ExecUses>},
    {ecFINDADDR,  &OnProgram<&ExecFindAddr>},
    {ecFINDTOKEN, &OnProgram<&ExecFindToken>},
};

// These words act on the running program's own time manager, so what one program sets up with
// ONTIME or ONCYCLE is held apart from other programs. GETMS is the exception: it reads the
// millisecond count and touches no manager.
constexpr KeywordBinding kTimeWords[] = {
    {ecONCYCLE,  &OnManager<&QelTimeManager::ONCYCLE>},
    {ecOFFCYCLE, &OnManager<&QelTimeManager::OFFCYCLE>},
    {ecONTIME,   &OnManager<&QelTimeManager::ONTIME>},
    {ecOFFTIME,  &OnManager<&QelTimeManager::OFFTIME>},
    {ecONTIC,    &OnManager<&QelTimeManager::ONTIC>},
    {ecOFFTIC,   &OnManager<&QelTimeManager::OFFTIC>},
    {ecTIME,     &OnManager<&QelTimeManager::TIME>},
    {ecDATE,     &OnManager<&QelTimeManager::DATE>},
    {ecGETTZ,    &OnManager<&QelTimeManager::GETTZ>},
    {ecSETTZ,    &OnManager<&QelTimeManager::SETTZ>},
    {ecGETTZALL, &OnManager<&QelTimeManager::GETTZALL>},
    {ecGETTDS,   &OnManager<&QelTimeManager::GETTDS>},
    {ecSETTDS,   &OnManager<&QelTimeManager::SETTDS>},
    {ecTD2SECS,  &OnManager<&QelTimeManager::TD2SECS>},
    {ecSECS2TD,  &OnManager<&QelTimeManager::SECS2TD>},
    {ecDAYOFWK,  &OnManager<&QelTimeManager::DAYOFWK>},
    {ecDAYOFYR,  &OnManager<&QelTimeManager::DAYOFYR>},
    {ecCTIME,    &OnManager<&QelTimeManager::CTIME>},
    {ecSLEEP,    &OnManager<&QelTimeManager::SLEEP>},
    {ecGETMS,    &GetMs},
};

// Only the words without a binding array in their own subsystem are here. The path keywords and
// the tag-text keywords come in through kPathWords and kTagTextWords, which join in kBindingSets.
constexpr KeywordBinding kIOWords[] = {
    {ecRESETDFC,      &ResetDefaultFilters},
    {ecBPRINT,        &OnStack<&BinaryPrint>},
    {ecBENTER,        &OnStack<&BinaryEnter>},
    {ecPRDELIM,       &ParseToolWord},
    {ecPRQUOTE,       &ParseToolWord},
    {ecPRNEXTLINE,    &ParseToolWord},
    {ecPRGET,         &ParseToolWord},
    {ecPRLINE,        &ParseToolWord},
    {ecPRCOUNT,       &ParseToolWord},
    {ecPRQCOUNT,      &ParseToolWord},
};

// Key handlers and soft-key bars belong to a program and go to its QelAppKeyMgr. The last four
// words act on the keyboard service of the OS instead, so they do nothing in a program without an
// OS.
constexpr KeywordBinding kKeyWords[] = {
    {ecONKBD,        &OnManager<&QelAppKeyMgr::ONKBD>},
    {ecOFFKBD,       &OnManager<&QelAppKeyMgr::OFFKBD>},
    {ecGLOBALKEYS,   &OnManager<&QelAppKeyMgr::GLOBALKEYS>},
    {ecGETKEY,       &OnManager<&QelAppKeyMgr::GETKEY>},
    {ecGETKEY2,      &OnManager<&QelAppKeyMgr::GETKEY2>},
    {ecGETKEYDEF,    &OnManager<&QelAppKeyMgr::GETKEYDEF>},
    {ecUNGETKEY,     &OnManager<&QelAppKeyMgr::UNGETKEY>},
    {ecNEXTKEY,      &OnManager<&QelAppKeyMgr::NEXTKEY>},
    {ecSOFTWIDE,     &OnManager<&QelAppKeyMgr::SOFTWIDE>},
    {ecONSOFT,       &OnManager<&QelAppKeyMgr::ONSOFT>},
    {ecOFFSOFT,      &OnManager<&QelAppKeyMgr::OFFSOFT>},
    {ecNEWSOFT,      &MakeSoft<false>},
    {ecMAKESOFT,     &MakeSoft<true>},
    {ecFREESOFT,     &OnManager<&QelAppKeyMgr::FREESOFT>},
    {ecHIDESOFT,     &OnManager<&QelAppKeyMgr::HIDESOFT>},
    {ecSHOWSOFT,     &OnManager<&QelAppKeyMgr::SHOWSOFT>},
    {ecUSESOFT,      &OnManager<&QelAppKeyMgr::USESOFT>},
    {ecSOFTSETM,     &OnManager<&QelAppKeyMgr::SOFTSETM>},
    {ecSOFTGETM,     &OnManager<&QelAppKeyMgr::SOFTGETM>},
    {ecSOFTISACTIVE, &OnManager<&QelAppKeyMgr::SOFTISACTIVE>},
    {ecKBDDELAY,     &OnService<&KbdManager::KBDDELAY>},
    {ecKBDREPEAT,    &OnService<&KbdManager::KBDREPEAT>},
    {ecKBDCLICK,     &OnService<&KbdManager::KBDCLICK>},
    {ecBEEP,         &OnService<&KbdManager::BEEP>},
};

// CLEAR and CLREOL act on the OS's console and are skipped without an OS. STDMENU goes through
// StdMenuOfGraphs because it needs a second argument that no shape supplies.
constexpr KeywordBinding kConsoleWords[] = {
    {ecCLEAR,     &OnService<&AlphaManager::Clear>},
    {ecCLREOL,    &OnService<&AlphaManager::ClrEol>},
    {ecSTDLINE,   &OnStack<&STDLINE>},
    {ecSTDLINE2,  &OnStack<&STDLINE2>},
    {ecSTDEDIT,   &OnProgram<&STDEDIT>},
    {ecSTDMENU,   &OnProgram<&StdMenuOfGraphs>},
    {ecSETTARGET, &OnStack<&SETTARGET>},
    {ecGETTARGET, &OnProgram<&GETTARGET>},
};

// The disk words do nothing here.
constexpr KeywordBinding kFileWords[] = {
    {ecFEDIT,      &OnProgram<&ExecFEDIT>},
    {ecFVIEW,      &OnProgram<&ExecFVIEW>},
    {ecFLIST,      &OnManager<&QelFileMgr::FLIST>},
    {ecFERASE,     &OnManager<&QelFileMgr::FERASE>},
    {ecFRENAME,    &OnManager<&QelFileMgr::FRENAME>},
    {ecFCOPY,      &OnManager<&QelFileMgr::FCOPY>},
    {ecFMOVE,      &OnManager<&QelFileMgr::FMOVE>},
    {ecFUPDATE,    &OnManager<&QelFileMgr::FUPDATE>},
    {ecFGETTDS,    &OnManager<&QelFileMgr::FGETTDS>},
    {ecFSETTDS,    &OnManager<&QelFileMgr::FSETTDS>},
    {ecFSIZE,      &OnManager<&QelFileMgr::FSIZE>},
    {ecFPARSE,     &OnManager<&QelFileMgr::FPARSE>},
    {ecFMERGE,     &OnManager<&QelFileMgr::FMERGE>},
    {ecFTRASH,     &OnManager<&QelFileMgr::FTRASH>},
    {ecFTYPE,      &OnManager<&QelFileMgr::FTYPE>},
    {ecDIRSAVE,    &OnManager<&QelFileMgr::DIRSAVE>},
    {ecDIRMAKE,    &OnManager<&QelFileMgr::DIRMAKE>},
    {ecDIRERASE,   &OnManager<&QelFileMgr::DIRERASE>},
    {ecDIRSET,     &OnManager<&QelFileMgr::DIRSET>},
    {ecDIRCURR,    &OnManager<&QelFileMgr::DIRCURR>},
    {ecDIRALL,     &OnManager<&QelFileMgr::DIRALL>},
    {ecFWPICK,     &OnManager<&QelFileMgr::FWPICK>},
    {ecDSKSPACE,   &OnManager<&QelFileMgr::DSKSPACE>},
    {ecFSETWP,     &OnManager<&QelFileMgr::FSETWP>},
    {ecFGETWP,     &OnManager<&QelFileMgr::FGETWP>},
    {ecCFSTATE,    &OnManager<&QelFileMgr::CFSTATE>},
    {ecCFUNMOUNT,  &OnManager<&QelFileMgr::CFUNMOUNT>},
    {ecDEVNAME,    &OnManager<&QelFileMgr::DEVNAME>},
    {ecFILER,      &OnManager<&QelFileMgr::FILER>},
    {ecDSKFORMAT,  &instructions::NOOP},
    {ecDSKONLINE,  &instructions::NOOP},
    {ecDSKOFFLINE, &instructions::NOOP},
    {ecDSKPACK,    &instructions::NOOP},
    {ecDSKISSWAP,  &instructions::NOOP},
};

// These handlers work with the operand stack and ask for no manager of the program. AINUM is bound
// here and not in kA2dWords, so its family A2dCount is listed with this array; moving the row
// means moving the family too, or the check below stops the build.
constexpr KeywordBinding kDeviceWords[] = {
    {ecISPC,     &IsPc},
    {ecHASCOPRO, &HasCoprocessor},
    // The battery and reference-voltage words.
    {ecLOWWARN,  &OnStack<&ExecLowWarn>},
    {ecGETBATT,  &OnStack<&ExecGetBatt>},
    {ecPOWEROFF, &OnStack<&ExecPowerOff>},
    {ecRESTART,  &OnStack<&ExecRestart>},
    {ecVREFSET,  &OnStack<&exec_vrefset>},
    {ecVREFGET,  &OnStack<&exec_vrefget>},
    {ecAINUM,    &A2dCount},
    {ecRMTHOOK,  &OnStack<&ExecRemoteHook>},
};

// ---- the merge ----------------------------------------------------------------

using KF = KeywordFamily;

// Each array and the families it binds.
constexpr KeywordBindingSet kBindingSets[] = {
    {kControlWords, FamilyBits(KF::Internal, KF::Control, KF::ProgramStop)},
    {kTypeWords, FamilyBits(KF::TypeWord, KF::TypeTest)},
    {kStackWords, FamilyBits(KF::StackWords)},
    {kMathWords, FamilyBits(KF::MathBinaryMixed, KF::MathBinaryReal, KF::MathBinaryInteger, KF::MathUnaryInteger,
                            KF::MathUnaryReal, KF::AngleUnits, KF::MathMisc, KF::Interpolation)},
    {kArrayWords, FamilyBits(KF::ArrayWords, KF::MakeFree)},
    {kProgramWords, FamilyBits(KF::ProgramLevel, KF::SystemWords, KF::SystemCalls, KF::ModuleWords,
                               KF::DeveloperTools)},
    {kTimeWords, FamilyBits(KF::TimeManager, KF::MsCount)},
    {kIOWords, FamilyBits(KF::DefaultFilters, KF::BinaryRecords, KF::ParseTool)},
    {kPathWords, FamilyBits(KF::IOManager)},
    {kTagTextWords, FamilyBits(KF::TagText)},
    {kKeyWords, FamilyBits(KF::AppKeyManager, KF::KbdManager)},
    {kConsoleWords, FamilyBits(KF::Console, KF::StandardDialogs)},
    {kFileWords, FamilyBits(KF::FileManager, KF::DiskNoOp)},
    {kDeviceWords, FamilyBits(KF::DeviceWords, KF::A2dCount, KF::RemoteHook)},
    {kWindowWords, FamilyBits(KF::WindowWords)},
    {kListBoxWords, FamilyBits(KF::ListBoxes)},
    {kNameListWords, FamilyBits(KF::NameLists)},
    {kA2dWords, FamilyBits(KF::A2dManager)},
    {kAnalogOutWords, FamilyBits(KF::AnalogOut)},
    {kDigitalWords, FamilyBits(KF::DigitalIO)},
    {kCommWords, FamilyBits(KF::CommManager)},
    {kNetworkWords, FamilyBits(KF::Network)},
    {kEditWords, FamilyBits(KF::EditManager)},
    {kDisplayWords, FamilyBits(KF::DisplayManager)},
    {kRtgWords, FamilyBits(KF::RtgManager)},
    {kCurveFitWords, FamilyBits(KF::CurveFit, KF::CurveMath)},
    {kStabilityWords, FamilyBits(KF::StabilityTracking)},
    {kRemoteVariableWords, FamilyBits(KF::RemoteVariables)},
    {kXmlDocumentWords, FamilyBits(KF::XmlDocuments)},
    {kSpreadsheetWords, FamilyBits(KF::Spreadsheet)},
};

// The compiler names the number at fault: "In instantiation of
// 'struct MisboundNumber<n>'".
template <int Number>
struct MisboundNumber {
    // The condition depends on the template argument, so it is tested only when the struct is
    // instantiated. A negative number means that no fault was found; were 57 at fault,
    // MisboundNumber<57> would fail and show 57 in the message.
    static_assert(Number < 0,
                  "every number of the instruction table needs exactly one binding, in an array of its family");
    // Reading this member forces the struct to be instantiated, and with it the assertion above to
    // be checked.
    static constexpr bool none = true;
};
// Runs at compile time over all sets, so a missing, doubled or misplaced row is found by building
// and not by running a program that uses the keyword.
static_assert(MisboundNumber<FirstMisboundNumber(kBindingSets)>::none);

// Flattens the sets into one array indexed by instruction number, so that finding a handler at run
// time is a single lookup however many subsystems there are.
constexpr std::array<KeywordHandler, kExecCodeCount> MergeBindings()
{
    std::array<KeywordHandler, kExecCodeCount> table{};
    // The fill comes before the rows, so a number without a row leads to BadCode and not to a call
    // through a null pointer.
    table.fill(&instructions::BadCode);  // 122, which has no row
    // The order of the sets does not matter, because the assertion above has ruled out doubles;
    // otherwise the later row would silently win. A code beyond the table would also stop the
    // build, as an index out of range is not allowed in a constant expression.
    for (const KeywordBindingSet& set : kBindingSets)
        for (const KeywordBinding& row : set.rows)
            table[row.code] = row.handler;
    return table;
}

}  // namespace

// A view of the sets for code outside this unit. It copies nothing and stays valid because
// kBindingSets exists for the whole run.
const std::span<const KeywordBindingSet> kKeywordBindings = kBindingSets;

// constinit makes the build fail if the merge cannot be done at compile time, so the table is
// complete before any start-up code runs. For DUP the entry is OnManager<&Stack::Dup>, which
// fetches the program's operand stack and calls Dup on it.
constinit const std::array<KeywordHandler, kExecCodeCount> kKeywordDispatch = MergeBindings();
