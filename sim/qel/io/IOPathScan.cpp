// The text scanners and searches of IOPath. The ENTER formats, the loader,
// the tag-text reader, the exchange clients, SEARCH and the text form of
// value assignment all rely on these skip rules.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/IOPath.h"
#include "io/PathFilter.h"
#include "osapi/StopPoll.h"
#include "values/TextUtils.h"

namespace {

constexpr short kLF = 10;
constexpr short kCR = 13;

// The most bytes of a character literal that count, the opening apostrophe
// included.
constexpr size_t kCharLiteralMax = 18;
// The most bytes of number text ScanDouble collects; a wider request is
// clamped to it.
constexpr short kNumberTextMax = 29;

bool IsScanWhite(short c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDecimalDigit(short c) {
    return c >= '0' && c <= '9';
}

bool IsNumberByte(short c) {
    return IsDecimalDigit(c) || c == '-' || c == '+' || c == '.' || c == 'E' || c == 'e';
}

// The C locale's upper case (every process runs in it), without a call per
// byte: the searches of the tag-text readers go through every byte of a file.
char Upper(short c) {
    const auto b = static_cast<unsigned char>(c);
    return static_cast<char>(b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b);
}

short Saturated(size_t n) {
    return static_cast<short>(n > SHRT_MAX ? SHRT_MAX : n);
}

}  // namespace

short IOPath::FirstNonSpace() {
    for (;;) {
        short c = GetChar();
        if (c < 0)
            return -1;
        if (!IsScanWhite(c)) {
            UngetChar(c);
            return c;
        }
    }
}

short IOPath::_skipBlanksToNewline() {
    for (;;) {
        short c = GetChar();
        if (c < 0)
            return -1;
        if (c == kLF || !IsScanWhite(c)) {
            UngetChar(c);
            return c;
        }
    }
}

short IOPath::_consumeThruDQ(SkipType skip) {
    for (;;) {
        short c = GetChar();
        if (c < 0 || c == '"')
            return c;
        if (skip == skipToLineEnd && c == kLF) {
            UngetChar(c);
            return c;
        }
    }
}

short IOPath::ScanLong(short maxDigits, short radix, SkipType skip, long* value) {
    if (!open)
        return -1;
    long scratch = 0;
    long& result = value ? *value : scratch;
    result = 0;
    bool negative = false;
    bool quoted = false;
    if (maxDigits < 1)
        maxDigits = 10;

    // The search for the start of the number.
    for (;;) {
        short c = skip == skipToLineEnd ? _skipBlanksToNewline() : FirstNonSpace();
        if (c < 0)
            return -1;
        if (skip == skipToLineEnd && c == kLF)
            return 1;
        if (c == '\'')
            return _scanCharLiteral(value ? value : &scratch);
        if (c == '+' || c == '-') {
            GetChar();
            negative = c == '-';
            break;
        }
        if (skip == skipWhiteOnly || IsDecimalDigit(c))
            break;
        GetChar();
        if (c == '"') {
            if (quoted)
                return 0;   // an empty quoted field
            quoted = true;
        }
    }

    // A "0x" prefix.
    short c = GetChar();
    if (c == '0') {
        short next = GetChar();
        if (next < 0)
            return 0;
        if ((next == 'x' || next == 'X') && radix <= 33) {
            radix = 16;
        } else {
            UngetChar(next == 'X' ? 'x' : next);
            UngetChar('0');
        }
    } else if (c < 0) {
        return -1;
    } else {
        UngetChar(c);
    }
    if (radix == 0)
        radix = 10;

    // The digits, wrapping in 64 bits.
    uint64_t accumulated = 0;
    short digits = 0;
    while (digits < maxDigits) {
        c = GetChar();
        if (c < 0) {
            if (digits == 0)
                return -1;
            break;
        }
        int digit = RadixCharVal(radix, static_cast<char>(c));
        if (digit < 0) {
            UngetChar(c);
            if (digits == 0) {
                if (!quoted)
                    return 1;
                _consumeThruDQ(skip);
                return 0;
            }
            break;
        }
        accumulated = accumulated * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
        ++digits;
    }
    if (negative)
        accumulated = 0 - accumulated;
    result = static_cast<long>(accumulated);
    if (quoted)
        _consumeThruDQ(skip);
    return 0;
}

short IOPath::_scanCharLiteral(long* value) {
    // Bytes from the opening apostrophe to the closing one; only the first
    // few count, and the collector never takes more than it holds.
    std::string literal;
    literal.push_back(static_cast<char>(GetChar()));
    for (;;) {
        short c = GetChar();
        if (c < 0)
            return -1;   // the data ended inside the literal
        if (literal.size() < kCharLiteralMax)
            literal.push_back(static_cast<char>(c));
        if (c == '\'')
            break;
    }
    literal.pop_back();   // the closing apostrophe, or the last byte that counted
    *value = StringToLong(CondenseEscapes(literal));
    return 0;
}

void IOPath::_buildTime(double* value) {
    double divisor = 60.0;
    for (;;) {
        short c = GetChar();
        if (c != ':') {
            if (c >= 0)
                UngetChar(c);
            return;
        }
        long part = 0;
        if (ScanLong(2, 10, skipWhiteOnly, &part) != 0) {
            UngetChar(':');
            return;
        }
        *value += static_cast<double>(part) / divisor;
        divisor *= 60.0;
    }
}

short IOPath::ScanDouble(short maxChars, SkipType skip, double* value) {
    if (!open)
        return -1;
    double scratch = 0;
    double& result = value ? *value : scratch;
    result = 0;
    bool quoted = false;
    if (maxChars < 1)
        maxChars = 20;
    if (maxChars > kNumberTextMax)
        maxChars = kNumberTextMax;

    if (FirstNonSpace() < 0)
        return -1;
    if (skip != skipWhiteOnly) {
        for (;;) {
            short c = GetChar();
            if (c < 0)
                break;
            if (IsNumberByte(c) || (skip == skipToLineEnd && c == kLF)) {
                UngetChar(c);
                break;
            }
            if (c == '"') {
                if (quoted)
                    return 0;   // an empty quoted field
                quoted = true;
            }
        }
    }

    std::string text;
    while (static_cast<short>(text.size()) < maxChars) {
        short c = GetChar();
        if (c < 0) {
            if (text.empty())
                return -1;
            break;
        }
        if (!IsNumberByte(c)) {
            UngetChar(c);
            if (text.empty())
                return 1;
            break;
        }
        text.push_back(static_cast<char>(c));
    }

    result = std::strtod(text.c_str(), nullptr);
    if (quoted) {
        // "h:mm:ss" inside a quoted field reads as hours.
        if (text.size() <= 2)
            _buildTime(&result);
        _consumeThruDQ(skip);
    }
    return 0;
}

short IOPath::Scan(short* value) {
    long wide = 0;
    short r = ScanLong(0, 10, skipAny, &wide);
    if (r == 0 && value)
        *value = static_cast<short>(wide);
    return r;
}

short IOPath::Scan(long* value) {
    return ScanLong(0, 10, skipWhiteOnly, value);
}

short IOPath::ScanString(std::string& text) {
    if (!open)
        return -1;
    text.clear();
    short c = FirstNonSpace();
    if (c < 0)
        return -1;
    bool quoted = c == '"';
    if (quoted)
        GetChar();
    for (;;) {
        c = GetChar();
        if (c < 0 || (quoted ? c == '"' : IsScanWhite(c)))
            break;
        text.push_back(static_cast<char>(c));
    }
    return Saturated(text.size());
}

short IOPath::ScanStringEOL(std::string& text) {
    if (!open)
        return -1;
    text.clear();
    bool readAny = false;
    for (;;) {
        short c = GetChar();
        if (c < 0) {
            if (!readAny)
                return -1;
            break;
        }
        readAny = true;
        if (c == kLF)
            break;
        if (c == kCR) {
            short next = GetChar();
            if (next >= 0 && next != kLF)
                UngetChar(next);
            break;
        }
        text.push_back(static_cast<char>(c));
    }
    return Saturated(text.size());
}

namespace {

// A stored run is searched in slices of this many bytes, so that a search
// over a long text steps its stop poll as it goes.
constexpr unsigned long kSearchSlice = 64 * 1024;

// Goes over bytes with a search for pattern (upper case, its fallback table
// as ReadThru builds it), matched bytes of it already seen before them. The
// number of bytes passed: through the last byte of a match, else all.
unsigned long SearchRun(const char* run, unsigned long count, const char* pattern, const size_t* fallback,
                        size_t length, size_t& matched) {
    // A first byte without a lower-case form that the pattern holds only
    // once (a tag's "<") is found by memchr, and each place it stands is
    // compared whole: a match cannot start inside a compared stretch.
    const bool leads = !(pattern[0] >= 'A' && pattern[0] <= 'Z') &&
                       std::memchr(pattern + 1, pattern[0], length - 1) == nullptr;
    unsigned long i = 0;
    while (i < count) {
        if (matched == 0 && leads) {
            const void* hit = std::memchr(run + i, pattern[0], count - i);
            if (!hit)
                return count;
            i = static_cast<unsigned long>(static_cast<const char*>(hit) - run) + 1;
            matched = 1;
            while (matched < length && i < count && Upper(run[i]) == pattern[matched]) {
                ++matched;
                ++i;
            }
            if (matched == length)
                return i;
            if (i < count)
                matched = 0;   // the byte that differs is looked at again
            continue;
        }
        const char u = Upper(run[i++]);
        while (matched > 0 && u != pattern[matched])
            matched = fallback[matched - 1];
        if (u == pattern[matched])
            ++matched;
        if (matched == length)
            return i;
    }
    return count;
}

}  // namespace

short IOPath::ReadThru(const char* text, StopPoll* poll) {
    if (!open)
        return -1;
    if (!text || !*text)
        return 1;   // an empty text is found where the path stands
    // Searches run once per tag a reader looks for: a short text (the usual
    // case) is kept on the stack.
    const size_t length = std::strlen(text);
    constexpr size_t kShort = 64;
    char shortPattern[kShort];
    size_t shortFallback[kShort];
    std::vector<char> longPattern;
    std::vector<size_t> longFallback;
    char* pattern = shortPattern;
    size_t* fallback = shortFallback;
    if (length > kShort) {
        longPattern.resize(length);
        longFallback.resize(length);
        pattern = longPattern.data();
        fallback = longFallback.data();
    }
    for (size_t i = 0; i < length; ++i)
        pattern[i] = Upper(static_cast<unsigned char>(text[i]));
    // fallback[i]: the longest proper prefix of pattern[0..i] that also ends
    // it, so that a mismatch goes on from there without reading back.
    fallback[0] = 0;
    for (size_t i = 1, k = 0; i < length; ++i) {
        while (k > 0 && pattern[i] != pattern[k])
            k = fallback[k - 1];
        if (pattern[i] == pattern[k])
            ++k;
        fallback[i] = k;
    }
    // Each byte is read once; the path stops right after the first match.
    size_t matched = 0;
    // Bytes the kind stores are searched where they lie while nothing
    // stands between them and the reader (no unget bytes, no read chain).
    if (ungetStack.empty() && !convertOut.HasFilters()) {
        unsigned long count = 0;
        while (const char* run = _storedRun(count)) {
            const unsigned long passed =
                SearchRun(run, std::min(count, kSearchSlice), pattern, fallback, length, matched);
            _passStored(passed);
            if (poll)
                poll->Step(static_cast<uint32_t>(passed));
            if (matched == length)
                return 1;
        }
    }
    for (;;) {
        const short c = GetChar();
        if (c < 0)
            return -1;
        if (poll)
            poll->Step();
        const char u = Upper(c);
        while (matched > 0 && u != pattern[matched])
            matched = fallback[matched - 1];
        if (u == pattern[matched])
            ++matched;
        if (matched == length)
            return 1;
    }
}

bool IOPath::ReadThru(char target, bool exactCase, bool skipQuoted, bool keepPosition,
                      std::string* collected) {
    unsigned long remembered = GetEmpty();
    bool found = false;
    bool inDouble = false;
    bool inSingle = false;
    for (;;) {
        short c = GetChar();
        if (c < 0)
            break;
        if (c == '"' && !inSingle)
            inDouble = !inDouble;
        else if (c == '\'' && !inDouble)
            inSingle = !inSingle;
        bool same = static_cast<char>(c) == target || (!exactCase && Upper(c) == Upper(static_cast<unsigned char>(target)));
        if (same && (!skipQuoted || (!inDouble && !inSingle))) {
            found = true;
            break;
        }
        if (collected)
            collected->push_back(static_cast<char>(c));
    }
    if (!keepPosition)
        SetEmpty(static_cast<long>(remembered), srStart, true);
    return found;
}

bool IOPath::Find(const std::string& text, int mode, unsigned long& where) {
    SaveState();
    if (ReadThru(text.c_str()) != 1) {
        RestoreState();
        return false;
    }
    const unsigned long length = text.size();
    where = GetEmpty() - length;
    switch (mode) {
    case 0:
        RestoreState();
        break;
    case 1:
        SetEmpty(-static_cast<long>(length), srCurrent, true);
        break;
    case 3:
        RestoreState();
        SetFill(static_cast<long>(where), srStart);
        break;
    case 4:
        RestoreState();
        SetFill(static_cast<long>(where + length), srStart);
        break;
    default:
        break;   // the read position stays after the match
    }
    return true;
}
