#pragma once

#include <string>

class IOPath;

// How the scanner of delimited text treats comments, quotes and blanks:
// 0 copies verbatim (texts of :CHAR and :PRINT); 1 removes comments
// everywhere, tracks quotes and collapses blanks (number arrays); 2 removes
// comments outside quotes, tracks quotes, collapses blanks and counts nesting
// (function bodies, pointer arrays, object texts, STRUCT texts).
enum AboutComments : short {
    acVerbatim = 0,
    acNumbers = 1,
    acNested = 2,
};

// True when the token, after at most one leading '+' or '-' that another
// character follows, begins with one of "0123456789.".
bool isnumeric(const char* token);

// Cuts an element count off a name: 0 (count 0) when the name holds no '[';
// otherwise the count is the integer after the first '[' taken as a signed
// 16-bit number (stored in the unsigned), the name is cut before the '[',
// and the result is 1 when a ']' follows, -1 when none does.
short check_brackets(std::string& name, unsigned* count);

// Called after a '/' was read: when a '*' follows, reads through the next
// "*/" (or to the end of the text) and gives 1; otherwise puts that
// character back and gives 0.
short process_comment(IOPath* path);

// Scans delimited text from in (whose opening character was already read)
// up to the closing character close, copying it into out (nothing is copied
// when out is null). open is the opening character to count for nesting, -1
// for none. 0 when the closing character was found (it is not copied), -1
// at the end of the text.
short EnterDelimitered(IOPath* in, IOPath* out, AboutComments mode, short open, short close);
