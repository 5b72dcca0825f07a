#pragma once

#include <optional>
#include <string>
#include <string_view>

// printf-style formats that come from programs or files (value formats,
// PRINT formats, remote-variable and tag-text formats) are applied only
// through this class. PRINT reads its format itself and hands each
// conversion to FromPrintSpec, which keeps what is allowed and ignores the
// rest. Every other format goes through Parse: it may hold literal text and
// "%%", and exactly one conversion of the kind of the value being
// formatted, with flags, width, precision and a length modifier. '*' (a width or precision taken from the
// arguments), '$' and the 'n' conversion are refused, as is every second
// conversion. The conversion's length modifier is honoured by converting the
// value to the type it names (so "%hd" prints the low 16 bits) and the value
// is then handed to the C library in exactly that type: no format can read
// or write past its one value. The text is produced into a bounded buffer:
// at most kMaxFormattedLength characters; a longer result is cut.

enum class FormatArgKind {
    Integer,    // d i o u x X c (and p, made only by FromPrintSpec)
    Real,       // f F e E g G a A
    Text,       // s
};

class CheckedFormat {
public:
    static constexpr size_t kMaxFormattedLength = 999;

    // The checked form of a format for a value of the given kind; nothing
    // when the format is refused.
    static std::optional<CheckedFormat> Parse(std::string_view format, FormatArgKind kind);

    // The kind of value a conversion letter takes; nothing for letters this
    // helper refuses ('n', 'p', '*' and every other).
    static std::optional<FormatArgKind> KindOf(char conversion);

    // The safe form of one PRINT conversion: directive is the text between the
    // '%' and the conversion letter, as a program wrote it. Only flags,
    // width and precision digits, the '.' and the length modifiers (h, hh,
    // l, ll, L, q, j, z, t) take effect, in that order; every other
    // character ('*', '$', 'n', a second '%' or letter) is ignored, and so
    // is a flag after the width, a second '.' or a length modifier that
    // does not fit the letter. Width and precision stop at 9999. The letter
    // p formats its integer argument as an address. Nothing for a letter
    // that is no conversion of this helper.
    static std::optional<CheckedFormat> FromPrintSpec(std::string_view directive, char conversion);

    FormatArgKind Kind() const { return kind_; }
    // The conversion character ('d', 'g', 's', ...).
    char Conversion() const { return conversion_; }

    // The formatted text. A value of another kind than the format's is
    // converted first (a real to an integer by truncation, NaN and
    // out-of-range reals giving 0; an integer to a real; a number to its
    // decimal text for a text conversion).
    std::string Apply(long value) const;
    std::string Apply(double value) const;
    std::string Apply(std::string_view text) const;

private:
    enum class Length { None, Char, Short, Long, LongDouble };

    CheckedFormat() = default;
    std::string Run(const char* safeFormat, ...) const;
    // The format handed to the C library: the prefix, '%', the directive,
    // the length letters, the conversion and the suffix.
    std::string SafeFormat(const char* length) const;

    std::string prefix_;     // literal text before the conversion ("%%" kept)
    std::string directive_;       // flags, width and precision, without '%'
    std::string suffix_;     // literal text after it ("%%" kept)
    Length length_ = Length::None;
    char conversion_ = 0;
    FormatArgKind kind_ = FormatArgKind::Integer;
};

// One-call forms: the formatted text, or nothing when the format is refused
// for a value of that kind.
std::optional<std::string> FormatChecked(std::string_view format, long value);
std::optional<std::string> FormatChecked(std::string_view format, double value);
std::optional<std::string> FormatChecked(std::string_view format, std::string_view text);
