/*
 * Splits a printf-style format into literal prefix, directive, length modifier, conversion letter
 * and suffix, then formats one value with the pieces. Parse refuses what it does not accept, while
 * FromPrintSpec drops or clamps it and leaves prefix and suffix empty. Apply brings the value to
 * the format's kind, narrows it to the type the length modifier names, and has SafeFormat rebuild
 * the format text for Run, which calls vsnprintf. The length letters in the source text are never
 * copied through: Apply supplies its own, so the format and the argument type must be changed
 * together.
 */
#include "values/CheckedFormat.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "values/NumberConversion.h"
#include "values/TextUtils.h"

namespace {

// Counts digits, not the value, so leading zeros in a precision use it up: Parse refuses
// "%.00012f".
constexpr size_t kMaxDigits = 4;   // width and precision: at most 9999

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 'c' belongs to Integer because the C library takes its argument as an int. The final return is
// reached only by a kind outside the enumeration.
bool ConversionOfKind(char c, FormatArgKind kind)
{
    switch (kind) {
    case FormatArgKind::Integer:
        return c == 'd' || c == 'i' || c == 'o' || c == 'u' || c == 'x' || c == 'X' || c == 'c';
    case FormatArgKind::Real:
        return c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G' || c == 'a' || c == 'A';
    case FormatArgKind::Text:
        return c == 's';
    }
    return false;
}

}  // namespace

std::optional<FormatArgKind> CheckedFormat::KindOf(char conversion)
{
    // The letter sets of the three kinds do not overlap, so the order tried here does not affect
    // the answer.
    for (FormatArgKind kind : {FormatArgKind::Integer, FormatArgKind::Real, FormatArgKind::Text})
        if (ConversionOfKind(conversion, kind))
            return kind;
    return std::nullopt;
}

std::optional<CheckedFormat> CheckedFormat::Parse(std::string_view format, FormatArgKind kind)
{
    // A format ends at its first zero byte, as it would for the C library.
    if (const size_t zero = format.find('\0'); zero != std::string_view::npos)
        format = format.substr(0, zero);

    CheckedFormat result;
    result.kind_ = kind;
    bool found = false;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Literal text goes to the prefix until the conversion has been seen, and to the suffix
        // from then on.
        if (c != '%') {
            (found ? result.suffix_ : result.prefix_) += c;
            ++i;
            continue;
        }
        // Both percent signs are kept because the rebuilt format passes through vsnprintf, which
        // turns the pair into one '%'.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            (found ? result.suffix_ : result.prefix_) += "%%";
            i += 2;
            continue;
        }
        if (found)
            return std::nullopt;   // a second conversion
        found = true;
        ++i;
        std::string flagsAndSizes;
        // A leading '0' is taken here as a flag, so "%010d" has the flag 0 and the width 10.
        while (i < format.size() && IsFlag(format[i]))
            flagsAndSizes += format[i++];
        size_t digits = 0;
        while (i < format.size() && IsDigit(format[i])) {
            flagsAndSizes += format[i++];
            // The fifth digit refuses the format: "%9999d" passes, "%10000d" does not.
            if (++digits > kMaxDigits)
                return std::nullopt;
        }
        // A '.' without digits is kept as it stands; the C library reads it as precision zero.
        if (i < format.size() && format[i] == '.') {
            flagsAndSizes += format[i++];
            digits = 0;
            while (i < format.size() && IsDigit(format[i])) {
                flagsAndSizes += format[i++];
                if (++digits > kMaxDigits)
                    return std::nullopt;
            }
        }
        // Length modifier.
        Length length = Length::None;
        // The modifier is consumed but kept out of the directive, since Apply writes its own.
        // "ll", q, j, z and t all fold into Long because the value arrives as a long.
        if (i < format.size()) {
            const char m = format[i];
            if (m == 'h') {
                ++i;
                length = Length::Short;
                if (i < format.size() && format[i] == 'h') {
                    ++i;
                    length = Length::Char;
                }
            } else if (m == 'l') {
                ++i;
                length = Length::Long;
                if (i < format.size() && format[i] == 'l')
                    ++i;
            } else if (m == 'q' || m == 'j' || m == 'z' || m == 't') {
                ++i;
                length = Length::Long;
            } else if (m == 'L') {
                ++i;
                length = Length::LongDouble;
            }
        }
        // The text ended inside the conversion, as in "%5" or "%l".
        if (i >= format.size())
            return std::nullopt;
        const char conversion = format[i++];
        if (!ConversionOfKind(conversion, kind))
            return std::nullopt;   // '*', '$', 'n', 'p', wrong kind, or no conversion at all
        switch (kind) {
        case FormatArgKind::Integer:
            // "%lc" would make the C library expect a wide character instead of the int that Apply
            // passes.
            if (length == Length::LongDouble || (conversion == 'c' && length != Length::None))
                return std::nullopt;
            break;
        case FormatArgKind::Real:
            if (length == Length::Char || length == Length::Short)
                return std::nullopt;
            if (length == Length::Long)
                length = Length::None;   // "%lf" is "%f"
            break;
        case FormatArgKind::Text:
            // "%ls" would make the C library expect a pointer to wide characters, while Apply
            // passes a char pointer.
            if (length != Length::None)
                return std::nullopt;
            break;
        }
        result.directive_ = flagsAndSizes;
        result.length_ = length;
        result.conversion_ = conversion;
    }
    // Purely literal text, "100%%" for example, is refused too, because it has no place for the
    // value.
    if (!found)
        return std::nullopt;
    return result;
}

std::optional<CheckedFormat> CheckedFormat::FromPrintSpec(std::string_view directive, char conversion)
{
    // 'p' is let in here by hand, since KindOf knows no such letter; Parse therefore still refuses
    // it.
    std::optional<FormatArgKind> kind = conversion == 'p' ? FormatArgKind::Integer : KindOf(conversion);
    if (!kind)
        return std::nullopt;

    // Flags, width digits, '.' and precision digits are written into the
    // directive as they come: each stage only follows the ones before it.
    enum class Stage { Flags, Width, Precision, Length };
    Stage stage = Stage::Flags;
    CheckedFormat result;
    result.kind_ = *kind;
    result.conversion_ = conversion;
    std::string& text = result.directive_;
    text.reserve(directive.size() + 4);
    size_t digitsStart = 0;   // where the width or precision digits begin
    char length[2] = {};
    size_t lengthSize = 0;
    // For the width "12345" the first four digits are stored as "1234", then the fifth replaces
    // them with "9999". Further digits find four characters again and leave "9999" in place.
    const auto addDigit = [&](char c) {
        if (text.size() - digitsStart < kMaxDigits)
            text += c;
        else
            text.replace(digitsStart, std::string::npos, "9999");   // beyond the bound: the largest value allowed
    };
    // The stage only moves forward. "-08.3l" gives the flags "-0", width 8, precision 3 and the
    // length l, so the directive becomes "-08.3".
    for (char c : directive) {
        const bool lengthLetter = c == 'h' || c == 'l' || c == 'L' || c == 'q' || c == 'j' || c == 'z' || c == 't';
        if (stage == Stage::Flags && IsFlag(c)) {
            text += c;
        } else if (IsDigit(c) && (stage == Stage::Flags || stage == Stage::Width)) {
            // Marks the start at the first width digit only, so that clamping replaces the digits
            // and leaves the flags before them.
            if (stage == Stage::Flags)
                digitsStart = text.size();
            stage = Stage::Width;
            addDigit(c);
        } else if (IsDigit(c) && stage == Stage::Precision) {
            addDigit(c);
        } else if (c == '.' && stage != Stage::Precision && stage != Stage::Length) {
            stage = Stage::Precision;
            text += '.';
            digitsStart = text.size();
        } else if (lengthLetter && stage != Stage::Length) {
            stage = Stage::Length;
            length[0] = c;
            lengthSize = 1;
        } else if (lengthLetter && lengthSize == 1 && c == length[0] && (c == 'h' || c == 'l')) {
            // Only a doubled h or l counts as a second letter; "hl" stays a plain h.
            length[1] = c;
            lengthSize = 2;
        }
        // Everything else has no effect.
    }

    Length len = Length::None;
    if (lengthSize == 1 && length[0] == 'h')
        len = Length::Short;
    else if (lengthSize == 2 && length[0] == 'h')
        len = Length::Char;
    else if (lengthSize == 1 && length[0] == 'L')
        len = Length::LongDouble;
    else if (lengthSize != 0)
        len = Length::Long;
    // A modifier that does not fit the letter is dropped here, where Parse would refuse the
    // format.
    switch (*kind) {
    case FormatArgKind::Integer:
        if (len == Length::LongDouble || conversion == 'c' || conversion == 'p')
            len = Length::None;
        break;
    case FormatArgKind::Real:
        if (len != Length::LongDouble)
            len = Length::None;
        break;
    case FormatArgKind::Text:
        len = Length::None;
        break;
    }
    result.length_ = len;
    return result;
}

// The caller must pass exactly one argument, of the type safeFormat names after the usual
// promotions; the compiler cannot check this for a format built at run time.
std::string CheckedFormat::Run(const char* safeFormat, ...) const
{
    char buffer[kMaxFormattedLength + 1];
    va_list args;
    va_start(args, safeFormat);
    // The result is the length the whole text would have had, not what was stored. For 1500
    // characters the buffer holds 999 and a terminator, hence the minimum below; a negative result
    // means failure and yields empty text.
    const int n = std::vsnprintf(buffer, sizeof buffer, safeFormat, args);
    va_end(args);
    if (n < 0)
        return {};
    // The explicit length keeps a zero byte that "%c" produced for the value 0.
    return std::string(buffer, std::min(static_cast<size_t>(n), kMaxFormattedLength));
}

// With directive "05", length "l" and conversion 'd' this gives "%05ld". The 2 in the reservation
// covers the '%' and the conversion letter.
std::string CheckedFormat::SafeFormat(const char* length) const
{
    const size_t lengthSize = std::strlen(length);
    std::string format;
    format.reserve(prefix_.size() + directive_.size() + lengthSize + suffix_.size() + 2);
    format += prefix_;
    format += '%';
    format += directive_;
    format.append(length, lengthSize);
    format += conversion_;
    format += suffix_;
    return format;
}

std::string CheckedFormat::Apply(long value) const
{
    // A value of another kind is handed to the overload that matches kind_, which formats it
    // directly, so the overloads cannot call each other endlessly.
    if (kind_ == FormatArgKind::Real)
        return Apply(static_cast<double>(value));
    // The precision then cuts the decimal text: 12345 under "%.2s" gives "12".
    if (kind_ == FormatArgKind::Text)
        return Apply(std::string_view(std::to_string(value)));

    // Must come before the switch, because "%p" takes a pointer argument and not an integer.
    if (conversion_ == 'p')
        return Run(SafeFormat("").c_str(), reinterpret_cast<void*>(value));
    // That leaves o, u, x and X as the unsigned conversions.
    const bool isUnsigned = conversion_ != 'd' && conversion_ != 'i' && conversion_ != 'c';
    switch (length_) {
    // Narrowing happens before the call: 300 prints as 44 with "%hhu", and 200 as -56 with "%hhd".
    case Length::Char:
        return isUnsigned ? Run(SafeFormat("hh").c_str(), static_cast<unsigned>(static_cast<unsigned char>(value)))
                          : Run(SafeFormat("hh").c_str(), static_cast<int>(static_cast<signed char>(LowByte(value))));
    case Length::Short:
        return isUnsigned ? Run(SafeFormat("h").c_str(), static_cast<unsigned>(static_cast<unsigned short>(value)))
                          : Run(SafeFormat("h").c_str(), static_cast<int>(LowShort(value)));
    case Length::Long:
        return isUnsigned ? Run(SafeFormat("l").c_str(), static_cast<unsigned long>(value))
                          : Run(SafeFormat("l").c_str(), value);
    // Without a modifier the C library expects an int, so only the low 32 bits count: where long
    // has 64 bits, 4294967297 prints as 1 with "%d".
    default:
        return isUnsigned ? Run(SafeFormat("").c_str(), static_cast<unsigned>(static_cast<uint32_t>(value)))
                          : Run(SafeFormat("").c_str(), static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value))));
    }
}

std::string CheckedFormat::Apply(double value) const
{
    // Goes through the long overload, so the length modifier still narrows the truncated number.
    if (kind_ == FormatArgKind::Integer)
        return Apply(TruncToLong(value));
    if (kind_ == FormatArgKind::Text) {
        char text[64];
        // "%g" keeps six significant digits, so 1234567.0 becomes "1.23457e+06" before the text
        // conversion is applied.
        std::snprintf(text, sizeof text, "%g", value);
        return Apply(std::string_view(text));
    }
    // The 'L' and the cast belong together: with "%Lf" the library reads a long double argument.
    if (length_ == Length::LongDouble)
        return Run(SafeFormat("L").c_str(), static_cast<long double>(value));
    return Run(SafeFormat("").c_str(), value);
}

std::string CheckedFormat::Apply(std::string_view text) const
{
    // A string_view need not end in a zero byte, which the C functions below rely on. Text after
    // an embedded zero byte is not seen by them.
    const std::string copy(text);
    if (kind_ == FormatArgKind::Integer)
        return Apply(StringToLong(copy.c_str()));
    if (kind_ == FormatArgKind::Real)
        return Apply(std::strtod(copy.c_str(), nullptr));
    return Run(SafeFormat("").c_str(), copy.c_str());
}

// The overload fixes the kind, so a long with "%f" is refused here, although Apply on a Real
// format would convert it.
std::optional<std::string> FormatChecked(std::string_view format, long value)
{
    if (auto f = CheckedFormat::Parse(format, FormatArgKind::Integer))
        return f->Apply(value);
    return std::nullopt;
}

std::optional<std::string> FormatChecked(std::string_view format, double value)
{
    if (auto f = CheckedFormat::Parse(format, FormatArgKind::Real))
        return f->Apply(value);
    return std::nullopt;
}

std::optional<std::string> FormatChecked(std::string_view format, std::string_view text)
{
    if (auto f = CheckedFormat::Parse(format, FormatArgKind::Text))
        return f->Apply(text);
    return std::nullopt;
}
