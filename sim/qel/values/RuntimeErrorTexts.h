/*
 * Holds the messages behind the numbered run-time errors as constant data. find_error walks the
 * table from the front, compares the stored codes and copies out the text of the first match,
 * which QELruntime_error then hands to the error sink. Being an inline constant, the table is one
 * object shared by the sources that include it, and a compile-time check pins its length.
 */
#pragma once

#include <cstdint>
#include <iterator>

// The texts of the numbered run-time errors (QelErrorCode), as a report
// shows them (find_error) and the language manual lists them.
struct RuntimeErrorText {
    // The lookup compares this number, not the row's position, so it must equal the QelErrorCode
    // value.
    int16_t code;
    const char* text;
};

// Code 45 finds "Divide by zero"; code 55 has no row, so find_error builds "Error 55" instead.
inline constexpr RuntimeErrorText kRuntimeErrorTexts[] = {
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

// Stops the build when a row is added or dropped without changing the count; it compares no codes
// or texts.
static_assert(std::size(kRuntimeErrorTexts) == 55, "the error table has 55 entries");
