/*
 * Builds the lines of a run-time error report from the OS's active program and passes them to the
 * OS's report hook. ReportRuntimeError first has the program record its calls, because
 * BuildErrorReport reads them back through CallList, and ends the program only after the report
 * has been shown. Function and module names come from a search that starts at the running program
 * and goes up its chain.
 */
#include "program/ErrorReport.h"

#include <QDateTime>
#include <cstdio>

#include "compiler/Fct.h"
#include "osapi/OSServices.h"
#include "program/QelApp.h"
#include "values/JStrings.h"
#include "values/Module.h"

namespace {

const char* const kReportHalted = "QEL Program Halted";

// The device clock's time of day. Values up to 30999999 seconds are a
// duration, as the device's clock splitting takes them; larger ones a point
// in local time. The host's clock without an OS.
std::string TimeOfDay(const OSServices* os)
{
    const unsigned long secs = os ? os->DeviceClock()
                                     : static_cast<unsigned long>(QDateTime::currentSecsSinceEpoch());
    int hour, minute, second;
    if (secs <= 30999999UL) {
        // Whole days are dropped: 90061 seconds leave 3661, which prints as 01:01:01.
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

std::string find_name_from_address(const QelApp* program, const void* address, std::string& module)
{
    if (!address)
        return "<unknown>";
    // The first match wins, so the running program's own symbols go before those of the programs
    // that started it.
    for (const QelApp* p = program; p; p = p->Next()) {
        if (const char* name = FindNameInModules(p->FirstModule(), address, module))
            return name;
    }
    module = "<unknown>";
    return "<unknown>";
}

void BuildErrorReport(JStrings& lines, const OSServices* os, const std::string& text, const char* details)
{
    lines.Clear();
    lines.Add("ERROR: " + text);
    if (details)
        lines.Add(std::string("Details: ") + details);

    const QelApp* program = os ? os->ActiveSys() : nullptr;
    const char* command = os ? os->FindCurrentToken() : nullptr;
    lines.Add(std::string("Command: ") + (command ? command : ""));

    // The lookup leaves module alone for a null address, so this start value is what the report
    // shows when no function is running.
    std::string module = "<unknown>";
    const std::string function =
        find_name_from_address(program, program ? program->CurrentFct() : nullptr, module);
    lines.Add("Function: " + function);
    lines.Add("Module: " + module);
    lines.Add("Time: " + TimeOfDay(os));

    lines.Add("Call Stack:");
    if (program) {
        for (const Fct* fct : program->CallList()) {
            if (!fct)
                break;   // the entry of the outermost call
            std::string where = "<unknown>";
            find_name_from_address(program, fct, where);
            // Only the module is taken from the lookup; the name comes from the function itself,
            // so one without a symbol is still named.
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

void ReportRuntimeError(OSServices& os, const std::string& text, RuntimeErrorType type, const char* details)
{
    // The report lists the calls the running program's decoded code entered.
    if (QelApp* program = os.ActiveSys())
        program->RecordCalls();
    {
        JStrings lines;
        BuildErrorReport(lines, &os, text, details);
        if (os.Hooks().showErrorReport)
            os.Hooks().showErrorReport(lines, type);
    }
    // This comes last because a fatal error ends the program whose calls and stack the report has
    // just read.
    if (type == rtFatal)
        os.fatal_error(kReportHalted);
}
