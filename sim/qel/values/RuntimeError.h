#pragma once

#include <cstdint>
#include <string>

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

// Reports a run-time error of the running program to the error sink: the
// report's lines are gathered and shown, and a fatal error then halts the
// program by unwinding with AppStop. A fatal error never returns to its caller; a non-fatal one
// returns when the report has been closed. details may be null.
void QELruntime_error(QelErrorCode code, RuntimeErrorType type, const char* details = nullptr);
void QELruntime_error(const std::string& text, RuntimeErrorType type, const char* details = nullptr);

// The fatal forms, for callers that need the compiler to know that they do
// not return.
[[noreturn]] void QELfatal_error(QelErrorCode code, const char* details = nullptr);
[[noreturn]] void QELfatal_error(const std::string& text, const char* details = nullptr);

// Where run-time errors are reported: the OS that runs the programs. An
// error is raised from anywhere in the language, with nothing in hand that
// leads to the OS, so the OS installs itself here when it starts and takes
// itself out when it goes. Without a sink an error is reported nowhere, and
// a fatal one still unwinds with AppStop.
class RuntimeErrorSink {
public:
    virtual ~RuntimeErrorSink() = default;
    // Gathers and shows the report; for a fatal error, ends the active
    // program (which unwinds with AppStop).
    virtual void ReportRuntimeError(const std::string& text, RuntimeErrorType type, const char* details) = 0;
};
RuntimeErrorSink* GetRuntimeErrorSink();
void SetRuntimeErrorSink(RuntimeErrorSink* sink);
