#pragma once

#include <cstdint>

// The editors' error codes. A failing command records one; the editor shows
// its message after the key that caused it and clears it.
enum EditError : int32_t {
    eeNone = 0,
    eeSpaceFull = 1,        // "Edit space full"
    eeEOF = 2,              // "EOF encountered"
    eeNoBlock = 3,          // "No block defined"
    eeBlockEmpty = 4,       // "Block is empty"
    eeBadDestination = 5,   // "Illegal destination"
    eeTargetNotFound = 6,   // "Target not found"
};

// The message of the code; null for a code without one.
const char* FindEditError(EditError code);
