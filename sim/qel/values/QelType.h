#pragma once

#include <cstddef>
#include <cstdint>

// The type code of every language value. The numbers are part of the
// language: programs see them (TYPE, IS_...), compiled code stores them and the
// PC link prints their names.
enum QelType : int32_t {
    qtEmpty = 0,        // the empty handle
    qtStkLong = 1,      // a whole number held in an operand-stack item
    qtStkDouble = 2,    // a real number held in an operand-stack item
    qtChar = 3,
    qtInt = 4,
    qtLong = 5,
    qtFloat = 6,
    qtDouble = 7,
    qtPtr = 8,
    qtCharArray = 9,
    qtIntArray = 10,
    qtLongArray = 11,
    qtFloatArray = 12,
    qtDoubleArray = 13,
    qtPtrArray = 14,
    qtFct = 15,
    qtIOPath = 16,
    qtEditInfo = 17,
    qtA2dInfo = 18,
    qtDispInfo = 19,
    qtSoftKeys = 20,
    qtListBox = 21,
    qtRTGMgr = 22,
    qtNameList = 23,
    qtStatTracker = 24,
    qtCurveFit = 25,
    qtRmtVarList = 26,
    qtXMLInfo = 27,
    qtUserStruct = 28,
    qtStructArray = 29,
    qtXLBuilder = 30,
    qtStructDef = 31,
};

// The printed name of a type code; "Unknown!" outside 1 to 30.
const char* TypeNameOf(QelType type);

// Compound values: reached through the ComplexObject interface.
bool IsComplexObject(QelType type);

// Families used throughout the value operations.
inline bool IsScalarType(QelType t) { return t >= qtChar && t <= qtDouble; }
inline bool IsStackNumberType(QelType t) { return t == qtStkLong || t == qtStkDouble; }
inline bool IsArrayType(QelType t) { return (t >= qtCharArray && t <= qtPtrArray) || t == qtStructArray; }
inline bool IsNumericArrayType(QelType t) { return t >= qtCharArray && t <= qtDoubleArray; }
// The storage size of a scalar; 0 for every other type.
inline size_t ScalarByteSize(QelType t)
{
    switch (t) {
    case qtChar: return 1;
    case qtInt: return 2;
    case qtLong: return 8;
    case qtFloat: return 4;
    case qtDouble: return 8;
    default: return 0;
    }
}
inline bool IsOwnedObjectType(QelType t) { return (t >= qtEditInfo && t <= qtListBox) || t == qtRmtVarList; }
