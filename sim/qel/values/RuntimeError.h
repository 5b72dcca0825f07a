#pragma once

#include <cstdint>
#include <string>

class JStrings;
class OSServices;
class QelApp;

// The numbered run-time errors; each has a text (find_error).
enum QelErrorCode : int16_t {
    qeOutOfMemory = 0,
    qePointerRequired = 1,
    qeAddressRequired = 2,
    qePathOrCharArrayRequired = 3,
    qeIntOrCharArrayRequired = 4,
    qeIntArrayRequired = 5,
    qeCharArrayRequired = 6,
    qeDoubleArrayRequired = 7,
    qeFloatOrFloatArrayRequired = 8,
    qeArrayRequired = 9,
    qeNumericArrayRequired = 10,
    qePointerArrayRequired = 11,
    qeIntOrLongArrayRequired = 12,
    qeLongArrayRequired = 13,
    qePathRequired = 14,
    qeFctRequired = 15,
    qeEdInfoRequired = 16,
    qeA2dInfoRequired = 17,
    qeDispInfoRequired = 18,
    qeListBoxRequired = 19,
    qeRTGRequired = 20,
    qeNameListRequired = 21,
    qeSttrRequired = 22,
    qeSoftKeysRequired = 23,
    qeCurveFitterRequired = 24,
    qeRmtVarRegRequired = 25,
    qeXLBuilderRequired = 26,
    qeArrayTooSmall = 27,
    qeInsufficientData = 28,
    qeIllegalAddress = 29,
    qeIllegalDigitalPort = 30,
    qeIllegalDigitalPin = 31,
    qePathCorrupt = 32,
    qeIllegalPathType = 33,
    qeInactiveChannel = 34,
    qeIllegalObject = 35,
    qeInvalidSoftkey = 36,
    qeSoftkeysNotInitialized = 37,
    qeIllegalOperation = 38,
    qeMismatchedArrays = 39,
    qeIllegalBinaryItem = 40,
    qeEndOfPath = 41,
    qeIllegalDeallocation = 42,
    qeValueOutOfRange = 43,
    qeArgumentOutOfRange = 44,
    qeDivideByZero = 45,
    qeNegativeToNonIntegerPower = 46,
    qeOwnedObjectCorrupt = 47,
    qeLocalStackOverflow = 48,
    qeStackOverflow = 49,
    qeUnknownStackItem = 50,
    qeAddressRequiredOnStack = 51,
    qeStackEmpty = 52,
    qeStackItemNotNumeric = 53,
    qeTooMuchRecursion = 54,
};

// How serious an error is: a report that returns, or a report that halts
// the running program.
enum RuntimeErrorType : int16_t {
    rtNotFatal = 0,
    rtFatal = 1,
};

// The text of an error code; "Error %d" for a code the table lacks.
std::string find_error(int16_t code);

// Reports a run-time error of the running program: the report's lines are
// gathered and shown, and a fatal error then halts the program by unwinding
// with AppStop. A fatal error never returns to its caller; a non-fatal one
// returns when the report has been closed. details may be null.
void QELruntime_error(QelErrorCode code, RuntimeErrorType type, const char* details = nullptr);
void QELruntime_error(const std::string& text, RuntimeErrorType type, const char* details = nullptr);

// The fatal forms, for callers that need the compiler to know that they do
// not return.
[[noreturn]] void QELfatal_error(QelErrorCode code, const char* details = nullptr);
[[noreturn]] void QELfatal_error(const std::string& text, const char* details = nullptr);

// The report's lines, gathered from the OS's active program (or from none;
// none without an OS):
// "ERROR: ", "Details: " (only with details), "Command: ", "Function: ",
// "Module: ", "Time: ", "Call Stack:" with the waiting functions, and
// "QEL Stack:" with the operand stack, top first.
void BuildErrorReport(JStrings& lines, const OSServices* os, const std::string& text, const char* details);

// The name of the symbol whose value is at the address, searched in the
// program's modules and then those of the programs that started it; module
// receives the name of the module it was found in. "<unknown>" when no
// symbol holds the address (module then also becomes "<unknown>"); a null
// address gives "<unknown>" and leaves module as it was.
std::string find_name_from_address(const QelApp* program, const void* address, std::string& module);
