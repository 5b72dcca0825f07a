/*
 * Maps type codes to printed names and picks out the codes whose storage is handled through the
 * ComplexObject interface.
 */
#include "values/QelType.h"

namespace {

// Indexed by type code, so the order must follow QelType: code 8 gives "Ptr".
const char* const kTypeNames[] = {
    "Unknown!", "StkLong", "StkDouble", "Char", "Int", "Long", "Float", "Double", "Ptr",
    "Char[*]", "Int[*]", "Long[*]", "Float[*]", "Double[*]", "Ptr[*]", "Fct", "IOpath",
    "EditInfo", "A/DInfo", "DispInfo", "SoftKeys", "ListBox", "RTG Mgr", "NameList",
    "StatTracker", "CurveFit", "RmtVarList", "XMLInfo", "UserStruct", "UserStruct[*]",
    "ExcelFileBuilder",
};

}  // namespace

const char* TypeNameOf(QelType type)
{
    if (type < qtStkLong || type > qtXLBuilder)
        return kTypeNames[0];
    return kTypeNames[type];
}

bool IsComplexObject(QelType type)
{
    // Assignment casts the storage pointer on the strength of this answer, so a listed type must
    // derive from ComplexObject.
    switch (type) {
    case qtCharArray: case qtIntArray: case qtLongArray: case qtFloatArray:
    case qtDoubleArray: case qtPtrArray: case qtRTGMgr: case qtNameList:
    case qtStatTracker: case qtXMLInfo: case qtUserStruct: case qtStructArray:
        return true;
    default:
        return false;
    }
}
