/*
 * Compares, folds and trims text, and converts between numbers and their text forms. Name order
 * rests on Compare, applied to one pair of characters at a time. StringToLong picks the kind of
 * literal and hands decimal and hexadecimal text to DecOrHex, which reads its digits with
 * RadixCharVal. The functions that take a string by reference change it in place and return it, so
 * calls can be chained.
 */
#include "values/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "values/CheckedFormat.h"
#include "values/NumberConversion.h"

int Compare(char x, char y)
{
    // The unsigned cast keeps toupper defined for bytes above 127, and the signed cast then makes
    // those bytes negative: 0xE9, left unfolded, becomes -23 and sorts before 'A', which is 65.
    const auto fx = static_cast<int8_t>(std::toupper(static_cast<unsigned char>(x)));
    const auto fy = static_cast<int8_t>(std::toupper(static_cast<unsigned char>(y)));
    if (fx == fy)
        return 0;
    return fx < fy ? -1 : 1;
}

int jstricmp(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (const int c = Compare(a[i], b[i]); c != 0)
            return c;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int jstricmp(const char* a, const char* b)
{
    // A string_view must not be built from a null pointer, hence the empty text in its place.
    return jstricmp(std::string_view(a ? a : ""), std::string_view(b ? b : ""));
}

std::string& UpperCase(std::string& s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string& LowerCase(std::string& s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string UpperCaseCopy(std::string s)
{
    return UpperCase(s);
}

std::string LowerCaseCopy(std::string s)
{
    return LowerCase(s);
}

std::string& Trim(std::string& s)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t end = s.size();
    while (end > 0 && space(s[end - 1]))
        --end;
    // The end is fixed first and bounds this loop, so a text of white space alone stops at 0 and
    // gives an empty string.
    size_t start = 0;
    while (start < end && space(s[start]))
        ++start;
    s = s.substr(start, end - start);
    return s;
}

std::string& TrimQuotes(std::string& s, char open, char close)
{
    // The size test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (s.size() >= 2 && s.front() == open && s.back() == close)
        s = s.substr(1, s.size() - 2);
    return s;
}

std::string Printed(const char* format, ...)
{
    char buffer[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return {};
    // vsnprintf returns the length the whole text would have had, so a text of 200 characters is
    // capped here to the 127 that the buffer holds.
    return std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

std::string FormatValue(const char* format, long n)
{
    if (format)
        if (auto text = FormatChecked(format, n))
            return *text;
    return std::to_string(n);
}

std::string FormatValue(const char* format, float f)
{
    if (format)
        if (auto text = FormatChecked(format, static_cast<double>(f)))
            return *text;
    char plain[64];
    std::snprintf(plain, sizeof plain, "%g", static_cast<double>(f));
    return plain;
}

int RadixCharVal(int radix, char c)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'Z')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z')
        value = c - 'a' + 10;
    // Letters have values up to 35 by now, and the radix decides: 'F' is 15, a digit in radix 16
    // but not in radix 10.
    return value >= 0 && value < radix ? value : -1;
}

long DecOrHex(const char* text)
{
    if (!text)
        return 0;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int radix = 10;
    // The sign is already consumed, so "-0x10" is read as hexadecimal and gives -16.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        radix = 16;
        text += 2;
    }
    uint64_t value = 0;   // wraps beyond the 64-bit range, no overflow trap
    for (int digit; (digit = RadixCharVal(radix, *text)) >= 0; ++text)
        value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    // Negating the unsigned value wraps, where negating the smallest signed value would overflow.
    if (negative)
        value = 0 - value;
    return static_cast<long>(value);
}

long StringToLong(const char* text)
{
    if (!text)
        return 0;
    // Hexadecimal is tested before the search for 'e' and 'E' below, which are hexadecimal digits
    // too: "0x1E" would otherwise be taken for a real.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return DecOrHex(text);
    if (text[0] == '\'') {
        uint64_t value = 0;
        const char* p = text + 1;
        for (int taken = 0; taken < 4 && *p; ++taken, ++p) {
            if (*p == '\'' && p[1] == '\0')
                break;   // the closing quote
            // Each character moves the earlier ones up by 8 bits: 'AB' is 65 * 256 + 66. A byte
            // above 127 is added as a negative number and borrows from those before it: 'A'
            // followed by 0xFF gives 16640 - 1 = 16639.
            value = (value << 8) + static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(*p)));
        }
        return static_cast<long>(value);
    }
    // Without this branch "1e3" would stop at the 'e' and give 1 instead of 1000.
    if (std::strpbrk(text, ".eE"))
        return TruncToLong(std::atof(text));
    return DecOrHex(text);
}

std::string QelStringLiteral(std::string_view text)
{
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == ' ') {
            out += ch;
        } else {
            char escape[8];
            // The escape is decimal and has three digits for every byte, so a quote becomes \034
            // and a digit that follows it stays apart from the escape.
            std::snprintf(escape, sizeof escape, "\\%03u", c);
            out += escape;
        }
    }
    out += '"';
    return out;
}
