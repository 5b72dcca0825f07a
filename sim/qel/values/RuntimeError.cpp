#include "values/RuntimeError.h"

#include <QDateTime>
#include <cstdio>
#include <iterator>

#include "compiler/Fct.h"
#include "program/AppStop.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "values/JStrings.h"
#include "values/Module.h"

namespace {

struct ErrorText {
    int16_t code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {0, "Out of Memory"},
    {1, "Pointer required"},
    {2, "Address required"},
    {3, "IOPATH or CHAR array required"},
    {4, "INTARRAY or CHAR array required"},
    {5, "INT array required"},
    {6, "CHAR array required"},
    {7, "DOUBLE array required"},
    {8, "FLOAT or FLOAT array required"},
    {9, "Array required"},
    {10, "Numeric Array required"},
    {11, "Pointer Array required"},
    {12, "INT or LONG array required"},
    {13, "LONG array required"},
    {14, "IOPATH required"},
    {15, "FCT required"},
    {16, "EDINFO required"},
    {17, "A2DINFO required"},
    {18, "DISPINFO required"},
    {19, "LISTBOX required"},
    {20, "RTG required"},
    {21, "NameList required"},
    {22, "STTR required"},
    {23, "SOFTKEYS required"},
    {24, "CurveFitter required"},
    {25, "RmtVarReg required"},
    {26, "XLBuilder required"},
    {27, "Array size too small"},
    {28, "Array contains insufficient data"},
    {29, "Illegal address"},
    {30, "Illegal digital port"},
    {31, "Illegal digital pin"},
    {32, "IOPATH corrupt or closed"},
    {33, "Illegal IOPATH type"},
    {34, "Inactive channel"},
    {35, "Illegal object"},
    {36, "Invalid softkey"},
    {37, "Softkeys not initialized"},
    {38, "Illegal Operation"},
    {39, "Mismatched Arrays"},
    {40, "Illegal item for binary operation"},
    {41, "End of Path"},
    {42, "Illegal deallocation"},
    {43, "Value out of range"},
    {44, "Argument out of range"},
    {45, "Divide by zero"},
    {46, "Negative value to non-integer power"},
    {47, "OwnedObject corrupt or deleted"},
    {48, "Local Stack Overflow"},
    {49, "Stack Overflow"},
    {50, "Unknown item on stack"},
    {51, "Address required on stack"},
    {52, "Stack Empty"},
    {53, "Stack item not numeric"},
    {54, "Too much recursion"},
};

static_assert(std::size(kErrorTexts) == 55, "the error table has 55 entries");

const char* const kHalted = "QEL Program Halted";

// The device clock's time of day. Values up to 30999999 seconds are a
// duration, as the device's clock splitting takes them; larger ones a point
// in local time.
std::string TimeOfDay()
{
    const unsigned long secs = TheOS ? TheOS->DeviceClock()
                                     : static_cast<unsigned long>(QDateTime::currentSecsSinceEpoch());
    int hour, minute, second;
    if (secs <= 30999999UL) {
        const unsigned long rest = secs % (24 * 3600);
        hour = static_cast<int>(rest / 3600);
        minute = static_cast<int>(rest % 3600 / 60);
        second = static_cast<int>(rest % 60);
    } else {
        const QTime t = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(static_cast<uint32_t>(secs))).time();
        hour = t.hour();
        minute = t.minute();
        second = t.second();
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

}  // namespace

std::string find_error(int16_t code)
{
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code)
            return e.text;
    char text[32];
    std::snprintf(text, sizeof text, "Error %d", static_cast<int>(code));
    return text;
}

std::string find_name_from_address(const QelApp* program, const void* address, std::string& module)
{
    if (!address)
        return "<unknown>";
    for (const QelApp* p = program; p; p = p->Next()) {
        if (const char* name = FindNameInModules(p->FirstModule(), address, module))
            return name;
    }
    module = "<unknown>";
    return "<unknown>";
}

void BuildErrorReport(JStrings& lines, const std::string& text, const char* details)
{
    lines.Clear();
    lines.Add("ERROR: " + text);
    if (details)
        lines.Add(std::string("Details: ") + details);

    const QelApp* program = TheOS ? TheOS->ActiveSys() : nullptr;
    const char* command = TheOS ? TheOS->FindCurrentToken() : nullptr;
    lines.Add(std::string("Command: ") + (command ? command : ""));

    std::string module = "<unknown>";
    const std::string function =
        find_name_from_address(program, program ? program->CurrentFct() : nullptr, module);
    lines.Add("Function: " + function);
    lines.Add("Module: " + module);
    lines.Add("Time: " + TimeOfDay());

    lines.Add("Call Stack:");
    if (program) {
        for (const Fct* fct : program->CallList()) {
            if (!fct)
                break;   // the entry of the outermost call
            std::string where = "<unknown>";
            find_name_from_address(program, fct, where);
            lines.Add(fct->Name() + " in " + where);
        }
    }

    lines.Add("QEL Stack:");
    if (program) {
        JStrings stack;
        program->OperandStack().Show(stack);
        lines.Append(stack);
    }
}

void QELruntime_error(QelErrorCode code, RuntimeErrorType type, const char* details)
{
    QELruntime_error(find_error(code), type, details);
}

void QELruntime_error(const std::string& text, RuntimeErrorType type, const char* details)
{
    // The report lists the calls the running program's decoded code entered.
    if (TheOS && TheOS->ActiveSys())
        TheOS->ActiveSys()->RecordCalls();
    {
        JStrings lines;
        BuildErrorReport(lines, text, details);
        if (TheOS && TheOS->Hooks().showErrorReport)
            TheOS->Hooks().showErrorReport(lines, type);
    }
    if (type != rtFatal)
        return;
    if (TheOS)
        TheOS->fatal_error(kHalted);
    // No program was active to end: the error still must not return to the
    // code that raised it. Whoever runs language code outside a program
    // (the OS's own services) catches this like a program's run does.
    throw AppStop(kHalted);
}

void QELfatal_error(QelErrorCode code, const char* details)
{
    QELruntime_error(code, rtFatal, details);
    throw AppStop(kHalted);   // not reached: a fatal error throws
}

void QELfatal_error(const std::string& text, const char* details)
{
    QELruntime_error(text, rtFatal, details);
    throw AppStop(kHalted);
}
