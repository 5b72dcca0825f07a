#include "values/RuntimeError.h"
#include "values/RuntimeErrorTexts.h"

#include <cstdio>

#include "values/AppStop.h"

namespace {

const char* const kHalted = "QEL Program Halted";

RuntimeErrorSink* errorSink = nullptr;

}  // namespace

RuntimeErrorSink* GetRuntimeErrorSink() { return errorSink; }
void SetRuntimeErrorSink(RuntimeErrorSink* sink) { errorSink = sink; }

std::string find_error(int16_t code)
{
    for (const RuntimeErrorText& e : kRuntimeErrorTexts)
        if (e.code == code)
            return e.text;
    char text[32];
    std::snprintf(text, sizeof text, "Error %d", static_cast<int>(code));
    return text;
}

void QELruntime_error(QelErrorCode code, RuntimeErrorType type, const char* details)
{
    QELruntime_error(find_error(code), type, details);
}

void QELruntime_error(const std::string& text, RuntimeErrorType type, const char* details)
{
    if (RuntimeErrorSink* sink = errorSink)
        sink->ReportRuntimeError(text, type, details);
    if (type != rtFatal)
        return;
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
