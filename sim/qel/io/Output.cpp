// The formatted writers and text output of paths.

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "values/CheckedFormat.h"

namespace {

// The largest formatted text one call writes; longer results are cut.
constexpr size_t kFormatBufferSize = 1000;

// "%s" in either case: the text argument is written unchanged.
bool IsPlainTextFormat(const char* format) {
    return format[0] == '%' && (format[1] == 's' || format[1] == 'S') && format[2] == '\0';
}

// Formats into the caller's buffer; false when the formatting failed. Each
// writer has a buffer of its own on its stack, so a write that runs program
// code which prints again cannot overwrite the text still being written.
bool FormatInto(char (&buffer)[kFormatBufferSize], const char* format, va_list args) {
    int n = std::vsnprintf(buffer, kFormatBufferSize, format, args);
    return n >= 0;
}

short SaturatedCount(long n) {
    return static_cast<short>(n > SHRT_MAX ? SHRT_MAX : n);
}

short WriteFormatted(IOPath* path, const char* format, va_list args) {
    if (!path || !format)
        return 0;
    if (IsPlainTextFormat(format)) {
        const char* text = va_arg(args, const char*);
        return text ? path->output_string(text) : 0;
    }
    char buffer[kFormatBufferSize];
    if (!FormatInto(buffer, format, args))
        return 0;
    return path->output_string(buffer);
}

}  // namespace

short IOPath::output_string(const char* text) {
    if (!text)
        return 0;
    long accepted = 0;
    for (const char* p = text; *p; ++p) {
        if (AddChar(static_cast<unsigned char>(*p)) == -1)
            break;
        ++accepted;
    }
    return SaturatedCount(accepted);
}

short IOPath::output(const char* format, ...) {
    va_list args;
    va_start(args, format);
    short n = WriteFormatted(this, format, args);
    va_end(args);
    return n;
}

short output(IOPath* path, const char* format, ...) {
    va_list args;
    va_start(args, format);
    short n = WriteFormatted(path, format, args);
    va_end(args);
    return n;
}

int output(std::string& text, const char* format, ...) {
    if (!format)
        return 0;
    size_t before = text.size();
    va_list args;
    va_start(args, format);
    if (IsPlainTextFormat(format)) {
        const char* plain = va_arg(args, const char*);
        if (plain)
            text += plain;
    } else {
        char buffer[kFormatBufferSize];
        if (FormatInto(buffer, format, args))
            text += buffer;
    }
    va_end(args);
    return static_cast<int>(text.size() - before);
}

namespace {

// Every byte of the text, a zero byte included ("%c" of 0 writes one).
short WriteChecked(IOPath* path, const std::optional<std::string>& text) {
    if (!text)
        return -1;
    long accepted = 0;
    for (char c : *text) {
        if (path->AddChar(static_cast<unsigned char>(c)) == -1)
            break;
        ++accepted;
    }
    return SaturatedCount(accepted);
}

}  // namespace

short output_checked(IOPath* path, const char* format, long value) {
    return path ? WriteChecked(path, FormatChecked(format ? format : "", value)) : 0;
}

short output_checked(IOPath* path, const char* format, double value) {
    return path ? WriteChecked(path, FormatChecked(format ? format : "", value)) : 0;
}

short output_checked(IOPath* path, const char* format, const char* text) {
    return path ? WriteChecked(path, FormatChecked(format ? format : "", std::string_view(text ? text : "")))
                : 0;
}
