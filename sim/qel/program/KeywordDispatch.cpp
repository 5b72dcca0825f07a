// The dispatch table: which handler executes each instruction number. The
// numbers and their families come from the instruction table; this file
// attaches handlers family by family, each family in one function below
// (PickHandler lists them). A family whose handlers are not part of this
// build is wired to KeywordNotAvailable, so a program that uses one of its
// keywords ends with an error naming the keyword; wiring the family later
// changes only its own function.
#include "program/KeywordDispatch.h"

#include <string>

#include "compiler/DeveloperTools.h"
#include "compiler/InstructionInfo.h"
#include "compiler/RunTimeMake.h"
#include "console/AlphaManager.h"
#include "device/instruments/A2dFunctions.h"
#include "device/BatteryKeywords.h"
#include "device/clock/ClockFunctions.h"
#include "device/HostServices.h"
#include "device/link/RemoteHook.h"
#include "editor/DeveloperViewers.h"
#include "editor/StdEditorKeywords.h"
#include "filer/QelFileMgr.h"
#include "program/ArrayKeywords.h"
#include "program/BinaryRecords.h"
#include "program/ExecFrame.h"
#include "program/InstructionHandlers.h"
#include "program/KeywordFamilies.h"
#include "program/MathKeywords.h"
#include "program/KbdExec.h"
#include "program/StackKeywords.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"

// The message is made from the instruction's number alone, so neither the program nor the frame is
// named as a parameter. PickHandler gives this handler to a whole family, never to a single number
// within a family it has a case for.
void KeywordNotAvailable(QelApp&, ExecFrame&, ExecCode code)
{
    QELfatal_error(std::string("Keyword not available: ") + KeywordText(code));
}

namespace {

// ---- handler shapes ------------------------------------------------------------

// A keyword that needs nothing but the program's operand stack.
template <void (*F)(Stack&)>
void OnStack(QelApp& app, ExecFrame&, ExecCode)
{
    // F is a template argument, not a stored pointer: each keyword gets a function of its own with
    // the table's signature, and nothing has to be bound or kept beside the table entry.
    F(app.OperandStack());
}

// A method of one of the program's own keyword managers.
template <class Manager, Manager& (QelApp::*Get)(), void (Manager::*Method)()>
void OnManager(QelApp& app, ExecFrame&, ExecCode)
{
    ((app.*Get)().*Method)();
}

// A variable template: TimeWord<&QelTimeManager::TIME> is itself a constant of type KeywordHandler
// that holds the address of the matching OnManager, which is why the switches below return it
// without an ampersand. The five templates from here to KeyWord differ only in the manager class
// and in the QelApp getter they fix.
template <void (QelTimeManager::*Method)()>
constexpr KeywordHandler TimeWord = &OnManager<QelTimeManager, &QelApp::TimeManager, Method>;
template <void (QelIOManager::*Method)()>
constexpr KeywordHandler IOWord = &OnManager<QelIOManager, &QelApp::IOManager, Method>;
template <void (QelAppMgr::*Method)()>
constexpr KeywordHandler ModuleWord = &OnManager<QelAppMgr, &QelApp::AppManager, Method>;
template <void (QelXml::*Method)()>
constexpr KeywordHandler TagTextWord = &OnManager<QelXml, &QelApp::TagText, Method>;
template <void (QelAppKeyMgr::*Method)()>
constexpr KeywordHandler KeyWord = &OnManager<QelAppKeyMgr, &QelApp::KeyManager, Method>;

// A file-system keyword: the program's file manager, made at its first use.
template <void (QelFileMgr::*Method)()>
void FileWord(QelApp& app, ExecFrame&, ExecCode)
{
    (app.Manager<QelFileMgr>().*Method)();
}

// A keyboard-device keyword: the OS's manager, given the program's stack.
template <void (KbdManager::*Method)(Stack&)>
void KbdWord(QelApp& app, ExecFrame&, ExecCode)
{
    // With no OS services the keyword does nothing: the method is not called, so whatever operands
    // the program pushed for it stay on the stack.
    if (OSServices* os = app.OS())
        (os->GetKbdMgr().*Method)(app.OperandStack());
}

// A keyword that shares its handler with others of its family and tells
// them apart by the code.
template <void (*F)(Stack&, ExecCode)>
void OnStackAndCode(QelApp& app, ExecFrame&, ExecCode code)
{
    // The code has to be passed on because the table entry is the same for the words that share F.
    // FIND and PFIND reach array_find this way, and the AngleUnits family reaches ExecAngleUnits.
    F(app.OperandStack(), code);
}

// A keyword that works on the program as a whole.
template <void (*F)(QelApp&)>
void OnProgram(QelApp& app, ExecFrame&, ExecCode)
{
    // Whatever F needs, the operand stack included, it takes from the program. This is the shape
    // for functions that are not satisfied with the stack alone.
    F(app);
}

// A member keyword of the program itself.
template <void (QelApp::*Method)()>
void OnMember(QelApp& app, ExecFrame&, ExecCode)
{
    (app.*Method)();
}

// ---- keywords the interpreter executes itself ----------------------------------

// CHAR ... PTR push their type code, 3 to 8.
void TypeWord(QelApp& app, ExecFrame&, ExecCode code)
{
    // The sum works only while these instruction numbers run in the same order as the type codes
    // and begin at 0 with CHAR. Code 0 then pushes 3 and code 5 pushes 8. A number put in between
    // would shift the type of each word after it.
    app.OperandStack().Push(static_cast<long>(code) + qtChar);
}

// IS_CHARARRAY ... IS_STTR: 1 when the top item (pointers followed) has the
// type, else 0; the item stays.
template <QelType Type>
void IsType(QelApp& app, ExecFrame&, ExecCode)
{
    // The type is fixed when the handler is instantiated, so the instruction's code is not looked
    // at. A further test for a single type needs only its case in TypeTestHandler.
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
    // With a, b and c on the stack and c on top, ROT leaves c, b, a. The middle item keeps its
    // place, so this is an exchange and not a rotation of three items.
    app.OperandStack().Swap(Depth);
}

// Stack::Drop takes a count, while StackOperation accepts only methods without parameters, so DROP
// has this wrapper of its own.
void Drop(QelApp& app, ExecFrame&, ExecCode)
{
    app.OperandStack().Drop(1);
}

// STKSIZE and STKREADY: the number of items.
void StackSize(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // The count is taken before the push and so leaves out the answer itself: with three items on
    // the stack it pushes 3, and four items are there afterwards.
    stack.Push(static_cast<long>(stack.Ready()));
}

void IsAddress(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // The tested item stays below the answer. An empty stack does not count as numeric, which is
    // what lets VAL and PVAL below pop the empty handle, so the answer there is 1.
    stack.Push(stack.Numeric() ? 0L : 1L);
}

void TypeOfTop(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // NextItem() is evaluated before the push, so the number tells the type of the item that was
    // on top and not that of the answer.
    stack.Push(static_cast<long>(stack.NextItem()));
}

// VAL: the value an address on top designates (numbers as stack numbers);
// a number stays. On an empty stack the empty handle is popped and pushed.
void Val(QelApp& app, ExecFrame&, ExecCode)
{
    // FetchStack settles the form of the result: a designated char, int or long is pushed as a
    // long, a float or double as a double, and any other type as the handle itself. For the
    // address of an array VAL therefore leaves the same as PVAL.
    Stack& stack = app.OperandStack();
    if (!stack.Numeric())
        app.FetchStack(stack.PopAndResolve());
}

// PVAL: the handle an address on top designates; a number stays. On an
// empty stack the empty handle is popped and pushed.
void PVal(QelApp& app, ExecFrame&, ExecCode)
{
    // The resolved handle goes back without passing through FetchStack. That is the whole
    // difference from VAL: the address of an int variable remains an address here, where VAL would
    // replace it by the variable's value.
    Stack& stack = app.OperandStack();
    if (!stack.Numeric())
        stack.Push(stack.PopAndResolve());
}

// The operators of the math families, with the math kind of their family.
template <TypeOfMath Kind>
void BinaryOperator(QelApp& app, ExecFrame&, ExecCode code)
{
    // A family's operators share one instantiation, so the code is all that tells xfm2 which of
    // them to carry out. The kind comes from the family and is fixed in PickHandler as mixed, real
    // or integer.
    xfm2(app.OperandStack(), code, Kind);
}

// The counterpart for one operand. PickHandler instantiates it for the integer and the real kind
// only, as there is no family of mixed unary operators.
template <TypeOfMath Kind>
void UnaryOperator(QelApp& app, ExecFrame&, ExecCode code)
{
    xfm1(app.OperandStack(), code, Kind);
}

// ExecRandomize() is called without arguments, which fits none of the shapes above. The program's
// stack is not handed to it.
void Randomize(QelApp&, ExecFrame&, ExecCode)
{
    ExecRandomize();
}

// INTERPOL gives its result; it is pushed as a stack double.
void Interpolate(QelApp& app, ExecFrame&, ExecCode)
{
    Stack& stack = app.OperandStack();
    // The call is the argument of the push and so is finished first: the result goes on top of
    // whatever math_interpol leaves on the stack.
    stack.Push(math_interpol(stack));
}

// SHOW lists on the OS display path when no path is given.
void Show(QelApp& app, ExecFrame&, ExecCode)
{
    // Without OS services there is no display path to offer, and ExecStkShow is given null in its
    // place.
    ExecStkShow(app.OperandStack(), app.OS() ? app.OS()->GetDisplayPath() : nullptr);
}

// RESETDFC: both default filter definitions back to "e".
void ResetDefaultFilters(QelApp& app, ExecFrame&, ExecCode)
{
    // Null asks for the default definition. Output and input are kept apart in the program, so
    // both have to be set.
    app.SetDFCout(nullptr);
    app.SetDFCin(nullptr);
}

void GetMs(QelApp& app, ExecFrame&, ExecCode)
{
    // Whole numbers are held on the stack as long, just as FetchStack and FetchInline push them.
    // The cast here and in the words below selects that form of Push.
    app.OperandStack().Push(static_cast<long>(GetMsCount()));
}

// AINUM: the grounds, the channels and the number of timed groups on top.
void A2dCount(QelApp& app, ExecFrame&, ExecCode)
{
    // The order of the pushes is what a program relies on: it takes off the timed groups first,
    // then the channels, then the grounds. The first two numbers are asked for at each execution,
    // while the 5 is fixed here.
    Stack& stack = app.OperandStack();
    stack.Push(static_cast<long>(a2d_num_grounds()));
    stack.Push(static_cast<long>(a2d_num_chans()));
    stack.Push(5L);
}

// The answer is a constant and does not depend on the machine the simulator runs on.
void IsPc(QelApp& app, ExecFrame&, ExecCode)
{
    app.OperandStack().Push(1L);
}

void HasCoprocessor(QelApp& app, ExecFrame&, ExecCode)
{
    app.OperandStack().Push(static_cast<long>(HasCoPro()));
}

// ---- program-level words -------------------------------------------------------

void SysId(QelApp& app, ExecFrame&, ExecCode)
{
    app.OperandStack().Push(static_cast<long>(app.SysLevel()));
}

void StkShare(QelApp& app, ExecFrame&, ExecCode)
{
    // The operand is popped. Any value other than 0 sets the flag, negative ones included, and 0
    // clears it.
    app.SetShareStack(app.OperandStack().PopShortInt() != 0);
}

// CALL and SAFECALL: the function on top (pointers followed). A HALT in a
// CALLed function ends the caller too; SAFECALL undoes the function's stack
// effect and keeps its HALT to itself.
void Call(QelApp& app, ExecFrame& frame, ExecCode code)
{
    Stack& stack = app.OperandStack();
    // The handle is only looked at here and stays on the stack until the Drop below, so after an
    // error the operand is still there.
    const QelPtr top = stack.NextNonPtrItem(false);
    // No address: a function freed while the handle was kept.
    if (top.type != qtFct || !top.ptr) {
        // The same mistake is fatal for CALL but not for SAFECALL. The return below is needed for
        // the latter, where the program goes on after the report.
        QELruntime_error(qeFctRequired, code == ecCALL ? rtFatal : rtNotFatal);
        return;
    }
    // Dropped before the call, so that the function finds its arguments on top and not its own
    // handle. It also matters for SAFECALL, which saves the stack inside JumpFctStackProtect: with
    // 7 and the function on the stack, the saved and later restored stack holds just the 7.
    stack.Drop(1);
    auto* fct = static_cast<Fct*>(top.ptr);
    if (code == ecSAFECALL) {
        // JumpFctStackProtect returns nothing, so the result of a function that halted is lost
        // here. That is how its HALT stays without effect on the caller.
        app.JumpFctStackProtect(fct);
    } else if (app.JumpFct(fct) == 1) {
        // A result of 1 stands for a HALT. Setting both fields makes the caller's own loop return
        // 1 in turn, so that a CALL further up sees the same value: the halt climbs through nested
        // CALLs until it reaches the outermost function or a SAFECALL. Setting only the result
        // would let the caller carry on with its next instruction.
        frame.result = 1;
        frame.done = true;
    }
}

// ---- the families --------------------------------------------------------------

constexpr KeywordHandler ControlHandler(ExecCode code)
{
    using namespace instructions;
    // One switch serves three families, Internal, Control and ProgramStop, and is checked against
    // each of them further down.
    switch (code) {
    case ecNOOP: return &NOOP;
    case ecINLINEFETCH: return &INLINEFETCH;
    case ecSTK_FETCH: return &STK_FETCH;
    case ecRELFETCH: return &RELFETCH;
    case ecJUMP_EXEC: return &JUMP_EXEC;
    case ecSKIP_CODE: return &SKIP_CODE;
    case ecADR: return &ADR;
    case ecRELADDR: return &RELADDR;
    case ecRELREF: return &RELREF;
    case ecRELSTRUCTADDR: return &RELSTRUCTADDR;
    case ecIF: return &IF;
    case ecELSE: return &ELSE;
    // THEN has no work of its own when it is reached, so it shares the handler of NOOP.
    case ecTHEN: return &NOOP;
    case ecNLOOP: return &NLOOP;
    case ecENDLOOP: return &ENDLOOP;
    case ecBREAKIF: return &BREAKIF;
    case ecBREAK: return &BREAK;
    case ecRETURN: return &RETURN;
    case ecIDLE: return &IDLE;
    case ecTIDLE: return &TIDLE;
    case ecHALT: return &HALT;
    // NextCode translates these three; LOOP is never written.
    case ecPTRFLAG:
    case ecRELPTR:
    case ecRELSTRUCT:
    // These numbers get a real handler and not null, because they belong to the checked families.
    // In the byte loop NextCode has replaced the first three by another code before the table is
    // indexed.
    case ecLOOP: return &BadCode;
    default: return nullptr;
    }
}

// The methods take no parameters, so each gets its operands through its manager. The manager is
// asked from the running program at each execution. The table thus holds nothing that belongs to
// one program.
constexpr KeywordHandler TimeManagerHandler(ExecCode code)
{
    switch (code) {
    case ecONCYCLE: return TimeWord<&QelTimeManager::ONCYCLE>;
    case ecOFFCYCLE: return TimeWord<&QelTimeManager::OFFCYCLE>;
    case ecONTIME: return TimeWord<&QelTimeManager::ONTIME>;
    case ecOFFTIME: return TimeWord<&QelTimeManager::OFFTIME>;
    case ecONTIC: return TimeWord<&QelTimeManager::ONTIC>;
    case ecOFFTIC: return TimeWord<&QelTimeManager::OFFTIC>;
    case ecTIME: return TimeWord<&QelTimeManager::TIME>;
    case ecDATE: return TimeWord<&QelTimeManager::DATE>;
    case ecGETTZ: return TimeWord<&QelTimeManager::GETTZ>;
    case ecSETTZ: return TimeWord<&QelTimeManager::SETTZ>;
    case ecGETTZALL: return TimeWord<&QelTimeManager::GETTZALL>;
    case ecGETTDS: return TimeWord<&QelTimeManager::GETTDS>;
    case ecSETTDS: return TimeWord<&QelTimeManager::SETTDS>;
    case ecTD2SECS: return TimeWord<&QelTimeManager::TD2SECS>;
    case ecSECS2TD: return TimeWord<&QelTimeManager::SECS2TD>;
    case ecDAYOFWK: return TimeWord<&QelTimeManager::DAYOFWK>;
    case ecDAYOFYR: return TimeWord<&QelTimeManager::DAYOFYR>;
    case ecCTIME: return TimeWord<&QelTimeManager::CTIME>;
    case ecSLEEP: return TimeWord<&QelTimeManager::SLEEP>;
    default: return nullptr;
    }
}

// The words that set and read the default filters are handled here by the manager, while RESETDFC
// is of the DefaultFilters family and goes to ResetDefaultFilters, which writes to the program
// directly.
constexpr KeywordHandler IOManagerHandler(ExecCode code)
{
    switch (code) {
    case ecONCOMM: return IOWord<&QelIOManager::ONCOMM>;
    case ecOFFCOMM: return IOWord<&QelIOManager::OFFCOMM>;
    case ecONREADY: return IOWord<&QelIOManager::ONREADY>;
    case ecPRINT: return IOWord<&QelIOManager::PRINT>;
    case ecENTER: return IOWord<&QelIOManager::ENTER>;
    case ecSPRINT: return IOWord<&QelIOManager::SPRINT>;
    case ecSENTER: return IOWord<&QelIOManager::SENTER>;
    case ecREADLINE: return IOWord<&QelIOManager::READLINE>;
    case ecOPEN_LCD: return IOWord<&QelIOManager::OPEN_LCD>;
    case ecOPEN_COMM: return IOWord<&QelIOManager::OPEN_COMM>;
    case ecOPEN_FILE: return IOWord<&QelIOManager::OPEN_FILE>;
    case ecOPEN_FILE_ASK: return IOWord<&QelIOManager::OPEN_FILE_ASK>;
    case ecOPEN_CHARS: return IOWord<&QelIOManager::OPEN_CHARS>;
    case ecOPEN_BUFF: return IOWord<&QelIOManager::OPEN_BUFF>;
    case ecOPEN_KBD: return IOWord<&QelIOManager::OPEN_KBD>;
    case ecOPEN_QUE: return IOWord<&QelIOManager::OPEN_QUE>;
    case ecOPEN_NET: return IOWord<&QelIOManager::OPEN_NET>;
    case ecSEARCH: return IOWord<&QelIOManager::SEARCH>;
    case ecCLOSE: return IOWord<&QelIOManager::CLOSE>;
    case ecPATHSTAT: return IOWord<&QelIOManager::PATHSTAT>;
    case ecSETEMPTY: return IOWord<&QelIOManager::SETEMPTY>;
    case ecSETFILL: return IOWord<&QelIOManager::SETFILL>;
    case ecISEMPTY: return IOWord<&QelIOManager::ISEMPTY>;
    case ecXFER: return IOWord<&QelIOManager::XFER>;
    case ecXFERSTOP: return IOWord<&QelIOManager::XFERSTOP>;
    case ecGETCH: return IOWord<&QelIOManager::GETCH>;
    case ecPUTCH: return IOWord<&QelIOManager::PUTCH>;
    case ecUNGETCH: return IOWord<&QelIOManager::UNGETCH>;
    case ecCONVERTIN: return IOWord<&QelIOManager::CONVERTIN>;
    case ecCONVERTOUT: return IOWord<&QelIOManager::CONVERTOUT>;
    case ecGETCONVERTOUT: return IOWord<&QelIOManager::GETCONVERTOUT>;
    case ecGETCONVERTIN: return IOWord<&QelIOManager::GETCONVERTIN>;
    case ecRESET: return IOWord<&QelIOManager::RESET>;
    case ecIOERR: return IOWord<&QelIOManager::IOERR>;
    case ecIOCLEAR: return IOWord<&QelIOManager::IOCLEAR>;
    case ecSETDFCOUT: return IOWord<&QelIOManager::SETDFCOUT>;
    case ecSETDFCIN: return IOWord<&QelIOManager::SETDFCIN>;
    case ecGETDFCOUT: return IOWord<&QelIOManager::GETDFCOUT>;
    case ecGETDFCIN: return IOWord<&QelIOManager::GETDFCIN>;
    default: return nullptr;
    }
}

// NEWSOFT pushes the bar it makes; MAKESOFT makes it the active bar.
template <bool Activate>
void MakeSoft(QelApp& app, ExecFrame&, ExecCode)
{
    // The method takes a flag, which the KeyWord shape cannot supply. The template argument
    // provides it and yields two separate functions for the table, so the code need not be looked
    // at during execution.
    app.KeyManager().MAKESOFT(Activate);
}

// NEWSOFT and MAKESOFT carry an ampersand and the others do not, because MakeSoft is a function
// template while KeyWord is already a constant pointer.
constexpr KeywordHandler AppKeyManagerHandler(ExecCode code)
{
    switch (code) {
    case ecONKBD: return KeyWord<&QelAppKeyMgr::ONKBD>;
    case ecOFFKBD: return KeyWord<&QelAppKeyMgr::OFFKBD>;
    case ecGLOBALKEYS: return KeyWord<&QelAppKeyMgr::GLOBALKEYS>;
    case ecGETKEY: return KeyWord<&QelAppKeyMgr::GETKEY>;
    case ecGETKEY2: return KeyWord<&QelAppKeyMgr::GETKEY2>;
    case ecGETKEYDEF: return KeyWord<&QelAppKeyMgr::GETKEYDEF>;
    case ecUNGETKEY: return KeyWord<&QelAppKeyMgr::UNGETKEY>;
    case ecNEXTKEY: return KeyWord<&QelAppKeyMgr::NEXTKEY>;
    case ecSOFTWIDE: return KeyWord<&QelAppKeyMgr::SOFTWIDE>;
    case ecONSOFT: return KeyWord<&QelAppKeyMgr::ONSOFT>;
    case ecOFFSOFT: return KeyWord<&QelAppKeyMgr::OFFSOFT>;
    case ecNEWSOFT: return &MakeSoft<false>;
    case ecMAKESOFT: return &MakeSoft<true>;
    case ecFREESOFT: return KeyWord<&QelAppKeyMgr::FREESOFT>;
    case ecHIDESOFT: return KeyWord<&QelAppKeyMgr::HIDESOFT>;
    case ecSHOWSOFT: return KeyWord<&QelAppKeyMgr::SHOWSOFT>;
    case ecUSESOFT: return KeyWord<&QelAppKeyMgr::USESOFT>;
    case ecSOFTSETM: return KeyWord<&QelAppKeyMgr::SOFTSETM>;
    case ecSOFTGETM: return KeyWord<&QelAppKeyMgr::SOFTGETM>;
    case ecSOFTISACTIVE: return KeyWord<&QelAppKeyMgr::SOFTISACTIVE>;
    default: return nullptr;
    }
}

// BEEP takes the same way as the key settings. Without OS services these words are passed over by
// KbdWord and leave the stack as it was.
constexpr KeywordHandler KbdManagerHandler(ExecCode code)
{
    switch (code) {
    case ecKBDDELAY: return &KbdWord<&KbdManager::KBDDELAY>;
    case ecKBDREPEAT: return &KbdWord<&KbdManager::KBDREPEAT>;
    case ecKBDCLICK: return &KbdWord<&KbdManager::KBDCLICK>;
    case ecBEEP: return &KbdWord<&KbdManager::BEEP>;
    default: return nullptr;
    }
}

// CLEAR and CLREOL: the OS console.
void ConsoleWord(QelApp& app, ExecFrame&, ExecCode code)
{
    OSServices* const os = app.OS();
    if (!os)
        return;
    // PickHandler sends the whole Console family here without looking at the number, so any code
    // other than CLEAR clears to the end of the line. A further word in the family needs a test of
    // its own at this point.
    if (code == ecCLEAR)
        os->GetAlphaMgr().Clear();
    else
        os->GetAlphaMgr().ClrEol();
}

// These words work on the program's QelXml object. The XmlDocuments family is a separate one,
// whose handlers come from XmlDocumentsHandler.
constexpr KeywordHandler TagTextHandler(ExecCode code)
{
    switch (code) {
    case ecXMSTART: return TagTextWord<&QelXml::XMSTART>;
    case ecXMEND: return TagTextWord<&QelXml::XMEND>;
    case ecXMWRITE: return TagTextWord<&QelXml::XMWRITE>;
    case ecXMCLIP: return TagTextWord<&QelXml::XMCLIP>;
    case ecXMUNCLIP: return TagTextWord<&QelXml::XMUNCLIP>;
    case ecXMSKIP: return TagTextWord<&QelXml::XMSKIP>;
    case ecXMREAD: return TagTextWord<&QelXml::XMREAD>;
    case ecXMLABEL: return TagTextWord<&QelXml::XMLABEL>;
    default: return nullptr;
    }
}

// The tool is given the instruction number and tells its words apart itself. As there is no switch
// for this family, the compile-time check below has nothing to say about it: a new number arrives
// at Execute without any change here.
void ParseToolWord(QelApp& app, ExecFrame&, ExecCode code)
{
    app.ParseTool().Execute(static_cast<int>(code));
}

// MAKE and MAKE4 tell themselves apart by the code.
void Make(QelApp& app, ExecFrame&, ExecCode code)
{
    // exec_make wants the program and the code together, a combination none of the shapes above
    // passes on.
    exec_make(app, code);
}

// FREE does not share the handler of the other two and is not told its code.
constexpr KeywordHandler MakeFreeHandler(ExecCode code)
{
    switch (code) {
    case ecMAKE:
    case ecMAKE4: return &Make;
    case ecFREE: return &OnProgram<&user_free>;
    default: return nullptr;
    }
}

// MEM gets by with the operand stack, while the other three are handed the whole program.
constexpr KeywordHandler SystemWordHandler(ExecCode code)
{
    switch (code) {
    case ecMEM: return &OnStack<&ExecMem>;
    case ecSETID: return &OnProgram<&ExecSetID>;
    case ecCOMPILE: return &OnProgram<&run_time_compile>;
    case ecQEL: return &OnProgram<&ExecQel>;
    default: return nullptr;
    }
}

// RANDOMIZE goes through its own wrapper since its function has no parameter for the stack.
constexpr KeywordHandler MathMiscHandler(ExecCode code)
{
    switch (code) {
    case ecSUM: return &OnStack<&do_sum>;
    case ecTRIM: return &OnStack<&ExecTrim>;
    case ecRND: return &OnStack<&ExecRnd>;
    case ecRANDOMIZE: return &Randomize;
    default: return nullptr;
    }
}

// Most of these functions see only the operand stack. FIND and PFIND also receive their code,
// since they share array_find, and PICK and SUBSET receive the program.
constexpr KeywordHandler ArrayWordHandler(ExecCode code)
{
    switch (code) {
    case ecSIZE: return &OnStack<&ExecSize>;
    case ecRESIZE: return &OnStack<&ExecResize>;
    case ecREADY: return &OnStack<&ExecGetReady>;
    case ecSETREADY: return &OnStack<&ExecSetReady>;
    case ecFIND:
    case ecPFIND: return &OnStackAndCode<&array_find>;
    case ecPICK: return &OnProgram<&pick_fn>;
    case ecSUBSET: return &OnProgram<&ExecSubset>;
    case ecAMOVE: return &OnStack<&array_shift>;
    case ecINSERT: return &OnStack<&array_insert>;
    case ecDELETE: return &OnStack<&array_delete>;
    case ecCOMPARE: return &OnStack<&array_compare>;
    case ecAPP: return &OnStack<&array_append>;
    case ecLOCK: return &OnStack<&array_lock>;
    case ecAMAXI: return &OnStack<&array_maxi>;
    case ecAMINI: return &OnStack<&array_mini>;
    default: return nullptr;
    }
}

// FLUSH and DUP are methods of Stack without parameters and can be wired directly. SWAP, ROT and
// DROP need a number with the call, which their wrappers supply. STKSIZE and STKREADY are two
// names for one handler.
constexpr KeywordHandler StackWordHandler(ExecCode code)
{
    switch (code) {
    case ecSHOW: return &Show;
    case ecSTKRESIZE: return &OnStack<&ExecStkResize>;
    case ecSTKCHECK: return &OnStack<&ExecStkCheckOverflow>;
    case ecMATHERR: return &OnStack<&ExecMathErr>;
    case ecASSIGN: return &OnStack<&PointerStore>;
    case ecPDRF: return &OnStack<&ExecPtrDeRef>;
    case ecPTRTOLL: return &OnStack<&ExecPtrToLL>;
    case ecPTRSET: return &OnStack<&ExecPtrSet>;
    case ecFLUSH: return &StackOperation<&Stack::Flush>;
    case ecDUP: return &StackOperation<&Stack::Dup>;
    case ecSWAP: return &Exchange<1>;
    case ecDROP: return &Drop;
    case ecROT: return &Exchange<2>;
    case ecSTKSIZE:
    case ecSTKREADY: return &StackSize;
    case ecADR_QUERY: return &IsAddress;
    case ecVAL: return &Val;
    case ecPVAL: return &PVal;
    case ecTYPE: return &TypeOfTop;
    default: return nullptr;
    }
}

// CALL and SAFECALL share Call, the one handler defined in this file that uses its frame: it has
// to be able to end the calling function. RUN is a method of QelApp and therefore takes the
// OnMember shape.
constexpr KeywordHandler ProgramLevelHandler(ExecCode code)
{
    switch (code) {
    case ecSYSID: return &SysId;
    case ecSTKSHARE: return &StkShare;
    case ecCALL:
    case ecSAFECALL: return &Call;
    case ecRUN: return &OnMember<&QelApp::JumpRun>;
    case ecKBDEXEC: return &OnProgram<&ExecKbdExec>;
    default: return nullptr;
    }
}

// The manager behind these words is the program's QelAppMgr, reached through AppManager().
constexpr KeywordHandler ModuleWordHandler(ExecCode code)
{
    switch (code) {
    case ecLINK: return ModuleWord<&QelAppMgr::LINK>;
    case ecUNLINK: return ModuleWord<&QelAppMgr::UNLINK>;
    case ecISLINK: return ModuleWord<&QelAppMgr::ISLINK>;
    case ecSETMODNUM: return ModuleWord<&QelAppMgr::SETMODNUM>;
    case ecGETMODNUM: return ModuleWord<&QelAppMgr::GETMODNUM>;
    case ecMODSIZE: return ModuleWord<&QelAppMgr::MODSIZE>;
    default: return nullptr;
    }
}

// These tools are all given the program, not just its stack.
constexpr KeywordHandler DeveloperToolHandler(ExecCode code)
{
    switch (code) {
    case ecDEBUG: return &OnProgram<&ExecDebugWord>;
    case ecDEBUGV: return &OnProgram<&ExecDebugV>;
    case ecSTRIP: return &OnProgram<&ExecStrip>;
    case ecXREF: return &OnProgram<&ExecXref>;
    case ecUSES: return &OnProgram<&ExecUses>;
    case ecFINDADDR: return &OnProgram<&ExecFindAddr>;
    case ecFINDTOKEN: return &OnProgram<&ExecFindToken>;
    default: return nullptr;
    }
}

// STDMENU alone is handed the program. The other words of the family are limited to the operand
// stack.
constexpr KeywordHandler StandardDialogHandler(ExecCode code)
{
    switch (code) {
    case ecSTDLINE: return &OnStack<&STDLINE>;
    case ecSTDLINE2: return &OnStack<&STDLINE2>;
    case ecSTDEDIT: return &OnStack<&STDEDIT>;
    case ecSTDMENU: return &OnProgram<&STDMENU>;
    case ecSETTARGET: return &OnStack<&SETTARGET>;
    case ecGETTARGET: return &OnStack<&GETTARGET>;
    default: return nullptr;
    }
}

// FEDIT and FVIEW are plain functions on the stack, so their handlers do not ask the program for a
// QelFileMgr. The remaining words go through FileWord, and whichever of them runs first makes the
// manager that the later ones use.
constexpr KeywordHandler FileManagerHandler(ExecCode code)
{
    switch (code) {
    case ecFEDIT: return &OnStack<&ExecFEDIT>;
    case ecFVIEW: return &OnStack<&ExecFVIEW>;
    case ecFLIST: return &FileWord<&QelFileMgr::FLIST>;
    case ecFERASE: return &FileWord<&QelFileMgr::FERASE>;
    case ecFRENAME: return &FileWord<&QelFileMgr::FRENAME>;
    case ecFCOPY: return &FileWord<&QelFileMgr::FCOPY>;
    case ecFMOVE: return &FileWord<&QelFileMgr::FMOVE>;
    case ecFUPDATE: return &FileWord<&QelFileMgr::FUPDATE>;
    case ecFGETTDS: return &FileWord<&QelFileMgr::FGETTDS>;
    case ecFSETTDS: return &FileWord<&QelFileMgr::FSETTDS>;
    case ecFSIZE: return &FileWord<&QelFileMgr::FSIZE>;
    case ecFPARSE: return &FileWord<&QelFileMgr::FPARSE>;
    case ecFMERGE: return &FileWord<&QelFileMgr::FMERGE>;
    case ecFTRASH: return &FileWord<&QelFileMgr::FTRASH>;
    case ecFTYPE: return &FileWord<&QelFileMgr::FTYPE>;
    case ecDIRSAVE: return &FileWord<&QelFileMgr::DIRSAVE>;
    case ecDIRMAKE: return &FileWord<&QelFileMgr::DIRMAKE>;
    case ecDIRERASE: return &FileWord<&QelFileMgr::DIRERASE>;
    case ecDIRSET: return &FileWord<&QelFileMgr::DIRSET>;
    case ecDIRCURR: return &FileWord<&QelFileMgr::DIRCURR>;
    case ecDIRALL: return &FileWord<&QelFileMgr::DIRALL>;
    case ecFWPICK: return &FileWord<&QelFileMgr::FWPICK>;
    case ecDSKSPACE: return &FileWord<&QelFileMgr::DSKSPACE>;
    case ecFSETWP: return &FileWord<&QelFileMgr::FSETWP>;
    case ecFGETWP: return &FileWord<&QelFileMgr::FGETWP>;
    case ecCFSTATE: return &FileWord<&QelFileMgr::CFSTATE>;
    case ecCFUNMOUNT: return &FileWord<&QelFileMgr::CFUNMOUNT>;
    case ecDEVNAME: return &FileWord<&QelFileMgr::DEVNAME>;
    case ecFILER: return &FileWord<&QelFileMgr::FILER>;
    default: return nullptr;
    }
}

// The first two words have wrappers because they only push an answer. The battery and voltage
// words are functions that work on the operand stack themselves.
constexpr KeywordHandler DeviceWordHandler(ExecCode code)
{
    switch (code) {
    case ecISPC: return &IsPc;
    case ecHASCOPRO: return &HasCoprocessor;
    // The battery and reference-voltage words.
    case ecLOWWARN: return &OnStack<&ExecLowWarn>;
    case ecGETBATT: return &OnStack<&ExecGetBatt>;
    case ecPOWEROFF: return &OnStack<&ExecPowerOff>;
    case ecRESTART: return &OnStack<&ExecRestart>;
    case ecVREFSET: return &OnStack<&exec_vrefset>;
    case ecVREFGET: return &OnStack<&exec_vrefget>;
    default: return nullptr;
    }
}

// Both are methods of the program, called without arguments, and get their operands from its stack
// themselves.
constexpr KeywordHandler SystemCallHandler(ExecCode code)
{
    switch (code) {
    case ecSYSTEM: return &OnMember<&QelApp::SYSTEM>;
    case ecSYSERR: return &OnMember<&QelApp::SYSERR>;
    default: return nullptr;
    }
}

// IS_NUMERIC and IS_ARRAY have methods of their own in Stack. The others each compare with the
// single type named in the template argument.
constexpr KeywordHandler TypeTestHandler(ExecCode code)
{
    switch (code) {
    case ecIS_NUMERIC: return &StackOperation<&Stack::IS_NUMERIC>;
    case ecIS_CHARARRAY: return &IsType<qtCharArray>;
    case ecIS_PTRARRAY: return &IsType<qtPtrArray>;
    case ecIS_XML: return &IsType<qtXMLInfo>;
    case ecIS_FCT: return &IsType<qtFct>;
    case ecIS_ARRAY: return &StackOperation<&Stack::IS_ARRAY>;
    case ecIS_STTR: return &IsType<qtStatTracker>;
    default: return nullptr;
    }
}

// Both words work on the operand stack alone and do not go through the program's I/O manager here.
constexpr KeywordHandler BinaryRecordHandler(ExecCode code)
{
    switch (code) {
    case ecBPRINT: return &OnStack<&BinaryPrint>;
    case ecBENTER: return &OnStack<&BinaryEnter>;
    default: return nullptr;
    }
}

// A family's switch names every number of the family; its default (null) is
// for numbers of other families only. A number of the family that its
// switch leaves out fails to compile here. GCC's sanitizer builds cannot
// compare a function pointer with null in a constant expression, so they
// leave the check to the other builds.
#ifndef __SANITIZE_ADDRESS__
constexpr bool NamesEveryNumberOf(KeywordFamily family, KeywordHandler (*pick)(ExecCode))
{
    // Stops at the first number of the family for which the switch gives null. The reverse is not
    // noticed: a case for a number of some other family compiles, but PickHandler never asks for
    // it. A family without any number passes.
    for (uint32_t code = 0; code < kExecCodeCount; ++code)
        if (kFamilyOfCode[code] == family && !pick(static_cast<ExecCode>(code)))
            return false;
    return true;
}

// Each line must pair a family with the same function as PickHandler does, since only then does
// the check speak for the table. A new family with a switch needs its line here as well as its
// case there.
static_assert(NamesEveryNumberOf(KeywordFamily::TypeTest, TypeTestHandler));
// ControlHandler appears three times, once for each family it serves. A number moved from one of
// these families to another stays covered.
static_assert(NamesEveryNumberOf(KeywordFamily::Internal, ControlHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::Control, ControlHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::ProgramStop, ControlHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::TimeManager, TimeManagerHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::IOManager, IOManagerHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::AppKeyManager, AppKeyManagerHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::KbdManager, KbdManagerHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::TagText, TagTextHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::MakeFree, MakeFreeHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::SystemWords, SystemWordHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::MathMisc, MathMiscHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::ArrayWords, ArrayWordHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::StackWords, StackWordHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::ProgramLevel, ProgramLevelHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::ModuleWords, ModuleWordHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::DeveloperTools, DeveloperToolHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::StandardDialogs, StandardDialogHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::FileManager, FileManagerHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::DeviceWords, DeviceWordHandler));
static_assert(NamesEveryNumberOf(KeywordFamily::SystemCalls, SystemCallHandler));
// Families that PickHandler answers with one fixed handler have no line here, as they cannot leave
// out a number. The functions declared outside this file, such as CurveMathHandler, are not
// covered either.
static_assert(NamesEveryNumberOf(KeywordFamily::BinaryRecords, BinaryRecordHandler));
#endif

// One handler per number, chosen by family; the families that their own
// subsystems wire are asked through KeywordFamilies.h.
KeywordHandler PickHandler(KeywordFamily family, ExecCode code)
{
    // The switch has no default, so that a compiler which warns about unhandled enumerators can
    // point out a family without a case. What a family's function returns is passed on as it is: a
    // null from it is not replaced by KeywordNotAvailable.
    switch (family) {
    case KeywordFamily::TypeWord: return &TypeWord;
    case KeywordFamily::TypeTest: return TypeTestHandler(code);
    case KeywordFamily::Internal:
    case KeywordFamily::Control:
    case KeywordFamily::ProgramStop: return ControlHandler(code);
    // Numbers that belong to no keyword still get an entry, so the interpreter can call through
    // the table without testing for one.
    case KeywordFamily::Unassigned: return &instructions::BadCode;
    case KeywordFamily::TimeManager: return TimeManagerHandler(code);
    case KeywordFamily::MsCount: return &GetMs;
    case KeywordFamily::StackWords: return StackWordHandler(code);
    // The three binary families differ only in the math kind given to xfm2, and the two unary ones
    // likewise in the kind given to xfm1.
    case KeywordFamily::MathBinaryMixed: return &BinaryOperator<mathMixed>;
    case KeywordFamily::MathBinaryReal: return &BinaryOperator<mathReal>;
    case KeywordFamily::MathBinaryInteger: return &BinaryOperator<mathInteger>;
    case KeywordFamily::MathUnaryInteger: return &UnaryOperator<mathInteger>;
    case KeywordFamily::MathUnaryReal: return &UnaryOperator<mathReal>;
    case KeywordFamily::AngleUnits: return &OnStackAndCode<&ExecAngleUnits>;
    case KeywordFamily::MathMisc: return MathMiscHandler(code);
    case KeywordFamily::CurveMath: return CurveMathHandler(code);
    case KeywordFamily::Interpolation: return &Interpolate;
    case KeywordFamily::ArrayWords: return ArrayWordHandler(code);
    case KeywordFamily::BinaryRecords: return BinaryRecordHandler(code);
    case KeywordFamily::DefaultFilters: return &ResetDefaultFilters;
    // These words are accepted and do nothing, so a program that contains them runs on.
    case KeywordFamily::DiskNoOp: return &instructions::NOOP;
    case KeywordFamily::ProgramLevel: return ProgramLevelHandler(code);
    case KeywordFamily::A2dCount: return &A2dCount;
    case KeywordFamily::ParseTool: return &ParseToolWord;
    case KeywordFamily::IOManager: return IOManagerHandler(code);
    case KeywordFamily::TagText: return TagTextHandler(code);
    case KeywordFamily::RemoteHook: return &OnStack<&ExecRemoteHook>;
    case KeywordFamily::DeviceWords: return DeviceWordHandler(code);
    case KeywordFamily::SystemCalls: return SystemCallHandler(code);
    case KeywordFamily::MakeFree: return MakeFreeHandler(code);
    case KeywordFamily::SystemWords: return SystemWordHandler(code);
    case KeywordFamily::ModuleWords: return ModuleWordHandler(code);
    case KeywordFamily::DeveloperTools: return DeveloperToolHandler(code);
    case KeywordFamily::AppKeyManager: return AppKeyManagerHandler(code);
    case KeywordFamily::KbdManager: return KbdManagerHandler(code);
    case KeywordFamily::Console: return &ConsoleWord;
    case KeywordFamily::StandardDialogs: return StandardDialogHandler(code);
    case KeywordFamily::FileManager: return FileManagerHandler(code);

    // The functions from here to the end of the switch are defined with their subsystems and
    // choose among their own numbers. Adding a word to one of these families does not touch this
    // file.
    case KeywordFamily::A2dManager: return A2dManagerHandler(code);
    case KeywordFamily::WindowWords: return WindowWordsHandler(code);
    case KeywordFamily::DisplayManager: return DisplayManagerHandler(code);
    case KeywordFamily::EditManager: return EditManagerHandler(code);
    case KeywordFamily::CommManager: return CommManagerHandler(code);
    case KeywordFamily::AnalogOut: return AnalogOutHandler(code);
    case KeywordFamily::DigitalIO: return DigitalIOHandler(code);
    case KeywordFamily::ListBoxes: return ListBoxesHandler(code);
    case KeywordFamily::NameLists: return NameListsHandler(code);
    case KeywordFamily::RtgManager: return RtgManagerHandler(code);
    case KeywordFamily::StabilityTracking: return StabilityTrackingHandler(code);
    case KeywordFamily::CurveFit: return CurveFitHandler(code);
    case KeywordFamily::RemoteVariables: return RemoteVariablesHandler(code);
    case KeywordFamily::XmlDocuments: return XmlDocumentsHandler(code);
    case KeywordFamily::Network: return NetworkHandler(code);
    case KeywordFamily::Spreadsheet: return SpreadsheetHandler(code);
    }
    // Reached only for a family that has no case above. Giving the family a case is all it takes
    // to wire it.
    return &KeywordNotAvailable;
}

}  // namespace

// Indexed by instruction number, with kExecCodeCount entries and no check of its own: StepBytes
// reports a larger code before it uses the table. PickHandler is not constexpr, so the table is no
// constant expression, and static initializers in other files must not count on its being filled.
const std::array<KeywordHandler, kExecCodeCount> kKeywordDispatch =
    BuildDispatchTable<KeywordHandler>(PickHandler);
