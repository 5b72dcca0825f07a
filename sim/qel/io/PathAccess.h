#pragma once

#include <string>
#include <string_view>

#include "io/IOPath.h"
#include "values/PathTypes.h"

// The null-safe layer over IOPath. Each function calls the path operation of
// the same meaning; for a null path it gives the fixed default named here and
// does nothing else. Keyword handlers, editors, exchange clients and the
// device layer pass paths that may be null and rely on these defaults.

void PathResetError(IOPath* path);                      // null: nothing
PathError PathGetError(IOPath* path);                   // null: 0
void PathSetError(IOPath* path, PathError code);        // null: nothing
void PathSaveState(IOPath* path);                       // null: nothing
void PathRestoreState(IOPath* path);                    // null: nothing
// Closes and deletes the path: the pointer must not be used afterwards.
void PathClose(IOPath* path);                           // null: nothing
void PathReset(IOPath* path);                           // null: nothing
// Bytes accepted; null path: 0.
short output_string(IOPath* path, const char* text);
void PathToPath(IOPath* from, IOPath* to);              // null source: nothing
// Bytes moved; restore when restore is 1. Null source: 0.
long PathToPathCount(IOPath* from, IOPath* to, long start, long count, int restore);
short PathReadThru(IOPath* path, const char* text);     // 1 found, -1 not; null: -1
short PathFirstNonSpace(IOPath* path);                  // null: -1
void PathSetConvertIn(IOPath* path, const char* letters);
void PathSetConvertOut(IOPath* path, const char* letters);
// The chain's definition; null path: letters left as they were.
void PathGetConvertIn(IOPath* path, std::string& letters);
void PathGetConvertOut(IOPath* path, std::string& letters);
long PathBinWrite(IOPath* path, const char* bytes, long count);   // null: 0
long PathBinRead(IOPath* path, char* buffer, long count);         // null: 0
void PathSetFill(IOPath* path, long offset, SeekRef ref);
void PathSetEmpty(IOPath* path, long offset, SeekRef ref, bool reset);
// The scanners: 0, 1 or -1; a null path gives 0 and leaves the target.
short PathScan(IOPath* path, short* value);
short PathScan(IOPath* path, long* value);
short PathScanLong(IOPath* path, short maxDigits, short radix, SkipType skip, long* value);
short PathScanDouble(IOPath* path, short maxChars, SkipType skip, double* value);
short PathScanString(IOPath* path, std::string& text);
short PathScanStringEOL(IOPath* path, std::string& text);
bool IsTextPath(IOPath* path);                          // null: false
short PathGetChar(IOPath* path);                        // null: -1
short PathAddChar(short c, IOPath* path);               // null: -1
short PathUngetChar(short c, IOPath* path);             // null: -1
PathType PathGetType(IOPath* path);                     // null: 0 (the keyboard's number)
bool PathGrow(IOPath* path, unsigned long count);       // text paths only; else false
void PathCopyBytes(IOPath* path, unsigned long to, unsigned long from, long count);
void PathCopyBytes(IOPath* path, unsigned long to, const char* bytes, long count);
void PathMemSet(IOPath* path, unsigned long start, char b, unsigned int count);
// A live path: its self-check points back at it and it is open.
bool PathCheck(IOPath* path);                           // null: false
bool PathIsValid(IOPath* path);                         // null: false
unsigned long PathGetEmpty(IOPath* path);               // null: 0
unsigned long PathGetFill(IOPath* path);                // null: 0
unsigned long PathGetSize(IOPath* path);                // null: 0
void SetPP(IOPath* path, PathPos pos);
PathPos GetPP(IOPath* path);                            // null: both 0
// The unread data; null: "".
std::string GetString(IOPath* path);
std::string GetString(IOPath* path, unsigned long start, unsigned long count);
// The stored bytes of a text path from start, as GetString copies them
// (bounded by the size, not the fill), read in place: valid until the path
// is written or grows. Empty for a null path and for any other kind.
std::string_view StoredBytes(IOPath* path, unsigned long start, unsigned long count);
// The unread text of a text path, terminated in place; "" otherwise.
const char* NtsFromPath(IOPath* path);

// printf-style writers. A format that is "%s" (either case) writes its text
// argument unchanged and without a length limit (a null text writes nothing).
// Otherwise at most 999 characters of formatted text are written. Each call
// formats into its own buffer, so a write that runs program code (and so
// prints again) never disturbs the text of the call around it.
//
// Into a path: the number of bytes the path accepted; a null path gives 0.
short output(IOPath* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Onto the end of a string: the number of characters appended.
int output(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// One value written with a format that came from a program or a file. The
// format is checked first (CheckedFormat: literal text and exactly one
// conversion of the value's kind, no '*', '$' or 'n'); the formatted text
// is bounded like any other. The number of bytes accepted, or -1 when the
// format is refused (nothing is written). A null path gives 0.
short output_checked(IOPath* path, const char* format, long value);
short output_checked(IOPath* path, const char* format, double value);
short output_checked(IOPath* path, const char* format, const char* text);
