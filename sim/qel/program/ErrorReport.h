#pragma once

#include <string>

#include "values/RuntimeError.h"

class JStrings;
class OSServices;
class QelApp;

// The report's lines, gathered from the OS's active program (or from none;
// none without an OS):
// "ERROR: ", "Details: " (only with details), "Command: ", "Function: ",
// "Module: ", "Time: ", "Call Stack:" with the waiting functions, and
// "QEL Stack:" with the operand stack, top first.
void BuildErrorReport(JStrings& lines, const OSServices* os, const std::string& text, const char* details);

// Reports a run-time error of the OS's active program: the calls its decoded
// code entered are recorded, the report is shown through the OS's report
// hook, and a fatal error ends the program (OSServices::fatal_error).
void ReportRuntimeError(OSServices& os, const std::string& text, RuntimeErrorType type, const char* details);

// The name of the symbol whose value is at the address, searched in the
// program's modules and then those of the programs that started it; module
// receives the name of the module it was found in. "<unknown>" when no
// symbol holds the address (module then also becomes "<unknown>"); a null
// address gives "<unknown>" and leaves module as it was.
std::string find_name_from_address(const QelApp* program, const void* address, std::string& module);
