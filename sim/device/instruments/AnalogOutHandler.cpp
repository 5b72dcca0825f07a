// The analog output keywords' entry from the dispatch table: each number
// calls its method of the OS's D/A manager with the program's operand stack.
#include "device/instruments/AnalogOutManager.h"
#include "program/KeywordFamilies.h"
#include "program/QelApp.h"

namespace {

template <void (AnalogOutManager::*Method)(Stack&)>
void AnalogOutWord(QelApp& app, ExecFrame&, ExecCode)
{
    if (OSServices* os = app.OS())
        (os->Service<AnalogOutManager>().*Method)(app.OperandStack());
}

}  // namespace

KeywordHandler AnalogOutHandler(ExecCode code)
{
    switch (code) {
    case ecAONUM: return &AnalogOutWord<&AnalogOutManager::AONUM>;
    case ecAOMIN: return &AnalogOutWord<&AnalogOutManager::AOMIN>;
    case ecAOMAX: return &AnalogOutWord<&AnalogOutManager::AOMAX>;
    case ecAORES: return &AnalogOutWord<&AnalogOutManager::AORES>;
    case ecAOSET: return &AnalogOutWord<&AnalogOutManager::AOSET>;
    case ecAOVAL: return &AnalogOutWord<&AnalogOutManager::AOVAL>;
    case ecAOBATCH: return &AnalogOutWord<&AnalogOutManager::AOBATCH>;
    default: return &KeywordNotAvailable;
    }
}
