#pragma once

#include <cstdint>

// Numbers that describe a path. Programs see all of them (PATHSTAT, IOERR,
// SETEMPTY, SETFILL, ENTER), so the values are fixed.

// The kind of a path, set by each kind's constructor.
enum PathType : int32_t {
    ptKeyboard = 0,    // KBDPath
    ptDisplay = 1,     // DisplayPath
    ptSerial = 2,      // CommPath
    ptCharArray = 3,   // CArrayPath
    ptBuffer = 4,      // BufferPath
    ptQueue = 5,       // QueuePath
    ptFileRead = 6,    // FilePath opened for reading only
    ptFileWrite = 7,   // FilePath opened for writing only
    ptFileRW = 8,      // FilePath opened for both, or not yet opened
    ptNetwork = 9,     // NetPath
};

// Where a new position is counted from.
enum SeekRef : int32_t {
    srStart = 0,
    srCurrent = 1,
    srEnd = 2,
};

// How the scanners look for a value.
enum SkipType : int32_t {
    skipWhiteOnly = 0,   // the value must follow the leading white space
    skipAny = 1,         // other bytes are skipped; a "quoted field" is understood
    skipToLineEnd = 2,   // as skipAny, but a newline ends the search
};

// The sticky error code of a path: the kinds only ever set it; it stays
// until a caller clears it.
enum PathError : int32_t {
    peNone = 0,
    peNothingToRead = 1,   // a read found nothing
    peWriteRefused = 2,    // a write was refused
    peBadPosition = 3,     // a position was clamped, or a file seek failed
};

// A saved pair of positions: read (empty) then write (fill).
struct PathPos {
    uint64_t empty = 0;
    uint64_t fill = 0;
};
