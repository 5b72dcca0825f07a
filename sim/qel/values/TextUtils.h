#pragma once

#include <string>
#include <string_view>

// Shared text helpers: the name order of the language, case folding,
// trimming, integer literals and checked number formatting.

// Two characters folded to upper case and compared as signed 8-bit values:
// 0 equal, -1 when x sorts first, 1 otherwise.
int Compare(char x, char y);

// The order of every language name: character by character with Compare;
// when the shorter string is a prefix of the longer, it sorts first.
// -1, 0 or 1. A null text counts as empty.
int jstricmp(std::string_view a, std::string_view b);
int jstricmp(const char* a, const char* b);

// Case folding of ASCII letters (the standard toupper and tolower in the
// "C" locale), in place or on a copy.
std::string& UpperCase(std::string& s);
std::string& LowerCase(std::string& s);
std::string UpperCaseCopy(std::string s);
std::string LowerCaseCopy(std::string s);

// Removes leading and trailing white space, in place.
std::string& Trim(std::string& s);
// Removes a first character open and a last character close when the text
// has at least two characters and both are there, in place.
std::string& TrimQuotes(std::string& s, char open, char close);

// A number formatted by a program's printf-style format, which is checked
// first (CheckedFormat): exactly one conversion of the number's kind. A
// refused format gives the number's plain text ("%ld", "%g").
// printf into a string, for formats the system writes itself (never for
// formats that come from programs or files: those go through CheckedFormat).
// The text is cut at 127 characters.
std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string FormatValue(const char* format, long n);
std::string FormatValue(const char* format, float f);

// The digit value of c in the radix ('0'-'9', then letters of either case
// from 10), or -1 when c is no digit of that radix.
int RadixCharVal(int radix, char c);

// An optional sign, then "0x"/"0X" for hexadecimal or else decimal digits,
// up to the first character that is no digit. No white space is skipped.
// Digits beyond the 64-bit range wrap.
long DecOrHex(const char* text);

// The value of an integer literal: "0x" hexadecimal; a character constant
// in single quotes (up to 4 characters, 'AB' is 16706); a text containing
// '.', 'e' or 'E' read as a real and truncated toward zero; otherwise
// decimal with an optional sign. A null text gives 0.
long StringToLong(const char* text);
inline long StringToLong(const std::string& text) { return StringToLong(text.c_str()); }

// A text as a QEL string literal in source: quoted, with every byte that is
// not plainly safe inside the quotes written as a decimal escape, so that no
// text (a file name, say) can end the literal or add words to a program.
std::string QelStringLiteral(std::string_view text);
