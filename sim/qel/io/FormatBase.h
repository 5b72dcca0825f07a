#pragma once

#include <cstdint>

class IOPath;

// What the PRINT and the ENTER format interpreters share: the reading of a
// repeat group "(...)" and of a run of decimal digits in a format.
class FormatBase {
public:
    // Repeat values of a conversion.
    static constexpr int16_t kNoRepeat = 0;
    static constexpr int16_t kRepeatLine = -1;   // "(.)": all, or the rest of the line
    static constexpr int16_t kRepeatAll = -2;    // "(*)"

    // Pointer arrays nested deeper than this (a pointer array that holds
    // itself) stop with run-time error 54, as pointer chains do.
    static constexpr int kMaxNesting = 100;
    // Raises that error when depth is past the limit.
    static void CheckNesting(int depth);

    // Reads a repeat group after its "(" was consumed; separator receives
    // the character written after each array element, -1 for none.
    // "(*,)" gives -2 with ',' and "(3 )" 3 with ' '; ")" gives 0. A
    // conversion letter right after the "(" is left unread and gives 0,
    // so "%(d" is read as "%d".
    static int16_t scan_reps(IOPath* format, int16_t& separator);

    // Reads decimal digits; stop receives the first other character, which
    // is consumed (-1 at the end of the format). The value stops growing at
    // the 16-bit limit.
    static long simple_scan(IOPath* format, int16_t& stop);
};
