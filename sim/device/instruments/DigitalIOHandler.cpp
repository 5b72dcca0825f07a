// The digital keywords' entry from the dispatch table: each number calls its
// method of the OS's digital manager with the program's operand stack.
#include "device/instruments/DioManager.h"
#include "program/KeywordFamilies.h"
#include "program/QelApp.h"

namespace {

// The method is a template argument, so each keyword gets a function of its own whose address can
// serve as the handler.
template <void (DioManager::*Method)(Stack&)>
void DigitalWord(QelApp& app, ExecFrame&, ExecCode)
{
    // Without OS services the keyword does nothing and leaves the operand stack as it was. The
    // parentheses around the member access are needed because a call binds tighter than the .*
    // operator.
    if (OSServices* os = app.OS())
        (os->Service<DioManager>().*Method)(app.OperandStack());
}

}  // namespace

KeywordHandler DigitalIOHandler(ExecCode code)
{
    switch (code) {
    case ecDIONPORTS: return &DigitalWord<&DioManager::DIONPORTS>;
    case ecDIONPINS: return &DigitalWord<&DioManager::DIONPINS>;
    case ecDIOSTATUS: return &DigitalWord<&DioManager::DIOSTATUS>;
    case ecDIODEFPORT: return &DigitalWord<&DioManager::DIODEFPORT>;
    case ecDIOSETPORT: return &DigitalWord<&DioManager::DIOSETPORT>;
    case ecDIOGETPORT: return &DigitalWord<&DioManager::DIOGETPORT>;
    case ecDIOSET: return &DigitalWord<&DioManager::DIOSET>;
    case ecDIOGET: return &DigitalWord<&DioManager::DIOGET>;
    case ecDIOCOUNTMS: return &DigitalWord<&DioManager::DIOCOUNTMS>;
    case ecDIODEFCOUNT: return &DigitalWord<&DioManager::DIODEFCOUNT>;
    case ecDIOCOUNT: return &DigitalWord<&DioManager::DIOCOUNT>;
    case ecDIOERR: return &DigitalWord<&DioManager::DIOERR>;
    case ecHSCOUNTS: return &DigitalWord<&DioManager::HSCOUNTS>;
    // A code outside this family still gets a handler, so the caller has something to call.
    default: return &KeywordNotAvailable;
    }
}
