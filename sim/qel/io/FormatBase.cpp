/*
 * Reads the repeat part of a format group: a count, "*" or ".", and the separator that may follow.
 * scan_reps chooses the case from the first character that is not a space and leaves digits to
 * simple_scan, whose stop character serves as separator. CheckNesting separately raises a run-time
 * error when nesting goes too deep.
 */
#include "io/FormatBase.h"

#include <cstring>

#include "io/IOPath.h"
#include "values/RuntimeError.h"

namespace {

// Letters that may follow "(" directly: the group then stays open.
constexpr const char* kOpenGroupLetters = "DEFGXcdefgkrsx";

// Reads through the group's closing parenthesis (or to the end).
void SkipThroughClose(IOPath* format)
{
    for (short c = format->GetChar(); c >= 0 && c != ')'; c = format->GetChar()) {
    }
}

}  // namespace

int16_t FormatBase::scan_reps(IOPath* format, int16_t& separator)
{
    separator = -1;
    const short first = format->FirstNonSpace();
    if (first < 0)
        return kNoRepeat;
    if (first == ')') {
        format->GetChar();
        return kNoRepeat;
    }
    if (first == '*' || first == '.') {
        format->GetChar();
        const short next = format->GetChar();
        if (next >= 0 && next != ')') {
            separator = next;
            SkipThroughClose(format);
        }
        return first == '*' ? kRepeatAll : kRepeatLine;
    }
    // The test for 0 is needed because strchr would also find the string's terminator.
    if (first != 0 && std::strchr(kOpenGroupLetters, first))
        return kNoRepeat;
    int16_t stop = -1;
    // "12,)" gives 12 with "," as separator; "12)" leaves the separator at -1.
    const long count = simple_scan(format, stop);
    if (stop >= 0 && stop != ')') {
        separator = stop;
        SkipThroughClose(format);
    }
    return static_cast<int16_t>(count);
}

long FormatBase::simple_scan(IOPath* format, int16_t& stop)
{
    long value = 0;
    for (;;) {
        const short c = format->GetChar();
        if (c < '0' || c > '9') {
            stop = c;
            return value;
        }
        value = value * 10 + (c - '0');
        // Capping at every digit keeps the product small and lets the result fit int16_t: 40000
        // gives 32767.
        if (value > INT16_MAX)
            value = INT16_MAX;
    }
}

void FormatBase::CheckNesting(int depth)
{
    if (depth > kMaxNesting)
        QELfatal_error(qeTooMuchRecursion);
}
