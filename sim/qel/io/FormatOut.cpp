/*
 * Turns stack items into text on an output path, under a format or in a default form chosen by
 * type. Print alternates parse_out_format, which copies literal text and leaves one conversion in
 * the members, with io_print2, which prints the top item under it and then usually drops it.
 * PrintElements walks pointer arrays and parses a conversion for each later element, mat_xxx_print
 * applies a single conversion to the elements of a numeric array, and io_print4 prints one scalar
 * or text. PrintDefault reads no format; for numeric arrays it sets the same members through
 * BuildFormatOut and shares mat_xxx_print. A result of -1 travels up and ends the print.
 */
#include "io/FormatOut.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <algorithm>
#include <charconv>
#include <string_view>

#include "io/BufferPath.h"
#include "io/CArrayPath.h"
#include "io/IOPath.h"
#include "values/CheckedFormat.h"
#include "values/TextUtils.h"
#include "values/ValueKinds.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/QelPtrArray.h"
#include "values/Stack.h"

const char* OK_FORMATS = "dioukxXfegEGcsp";

namespace {

// A letter of OK_FORMATS.
bool IsPrintLetter(short c)
{
    // These cases repeat the letters of OK_FORMATS, so a letter added to one has to be added to
    // the other.
    switch (c) {
    case 'd': case 'i': case 'o': case 'u': case 'k': case 'x': case 'X': case 'f':
    case 'e': case 'g': case 'E': case 'G': case 'c': case 's': case 'p':
        return true;
    default:
        return false;
    }
}

QelPtrArray* PointerArray(const QelPtr& item)
{
    // Null stands for "not to be walked": callers then treat the item as a single value, also when
    // it is a pointer array without data.
    return item.type == qtPtrArray && item.ptr ? static_cast<QelPtrArray*>(IsArray(item)) : nullptr;
}

// Element i of a pointer array, followed to the value it designates.
QelPtr ResolvedElement(QelPtrArray* array, uint32_t i)
{
    return array->GetPtr(i).Resolved();
}


// Drops the top item unless the stack is already empty (a conversion beyond
// the last item prints an empty handle and has nothing to drop).
void DropFormatted(Stack& stack)
{
    if (stack.Count() > 0)
        stack.Drop(1);
}

}  // namespace

void FormatOut::Write(std::string_view text)
{
    // The number of characters accepted is not looked at, so a refusal here does not end the
    // print. Only the places that call AddChar and test its result return -1.
    if (output_)
        output_->AddText(text.data(), text.size());
}

void FormatOut::BuildFormatOut(const std::string& directive, int16_t letter, int16_t repeat, int16_t separator)
{
    directive_ = directive;
    letter_ = letter;
    repeat_ = repeat;
    separator_ = separator;
}

int16_t FormatOut::parse_out_format()
{
    if (!format_)
        return -1;
    for (;;) {
        short c = format_->GetChar();
        if (c < 0)
            return -1;
        if (c != '%') {
            if (!output_ || output_->AddChar(c) == -1)
                return -1;
            continue;
        }
        c = format_->GetChar();
        if (c < 0) {
            Write("%");   // a "%" that ends the format is plain text
            return -1;
        }
        if (c == '%') {
            if (!output_ || output_->AddChar('%') == -1)
                return -1;
            continue;
        }
        // Both are set anew for each conversion, or a plain "%d" would inherit the group of the
        // one before it.
        repeat_ = kNoRepeat;
        separator_ = -1;
        if (c == '(') {
            repeat_ = scan_reps(format_, separator_);
            c = format_->GetChar();
        }
        // The repeat group stays out of the directive: "%(3,)5.2f" leaves "%5.2f" here, with 3 in
        // repeat_ and ',' in separator_.
        directive_ = "%";
        for (int length = 0;; c = format_->GetChar()) {
            if (c < 0) {
                Write(directive_);
                return -1;
            }
            directive_ += static_cast<char>(c);
            if (IsPrintLetter(c)) {
                letter_ = c;
                return 1;
            }
            // The twentieth character that is no conversion letter ends the attempt. The text so
            // far is written as it stands, and the format goes on as literal text from there.
            if (++length > kMaxSpecLength) {
                Write(directive_);
                letter_ = 0;
                return 1;
            }
        }
    }
}

void FormatOut::Print(Stack& stack)
{
    for (;;) {
        if (parse_out_format() == -1)
            return;
        // An overlong directive was already written as text and must not use up a stack item.
        if (letter_ == 0)
            continue;
        if (io_print2(stack, stack.NextNonPtrItem(true)) == -1)
            return;
    }
}

int16_t FormatOut::io_print2(Stack& stack, const QelPtr& item)
{
    const int16_t result = PrintElements(item, 1);
    // A pointer array cut short by the end of the format or a refusal stays on the stack; other
    // items are dropped whatever the result.
    if (!(result == -1 && item.type == qtPtrArray))
        DropFormatted(stack);
    return result;
}

int16_t FormatOut::NextSpec()
{
    for (;;) {
        if (parse_out_format() == -1)
            return -1;
        // Overlong directives are passed over here as in Print, so that an element is never
        // printed with letter 0.
        if (letter_ != 0)
            return 1;
    }
}

int16_t FormatOut::PrintElements(const QelPtr& item, int depth)
{
    QelPtrArray* array = PointerArray(item);
    if (!array)
        return io_print3(item);
    CheckNesting(depth);
    for (uint32_t i = 0; i < array->Ready(); ++i) {
        // The first element takes the conversion that is already parsed. An empty array therefore
        // uses up one conversion and prints nothing, and three elements under "%d %d" print two
        // and give -1.
        if (i > 0 && NextSpec() == -1)
            return -1;
        if (PrintElements(ResolvedElement(array, i), depth + 1) == -1)
            return -1;
    }
    return 0;
}

int16_t FormatOut::io_print3(const QelPtr& item)
{
    // This test must come before the numeric one, so that under 's' a char array reaches io_print4
    // whole, as one text.
    if (item.type == qtCharArray && letter_ == 's')
        return io_print4(item);
    if (IsNumericArrayType(item.type) && item.ptr)
        return mat_xxx_print(IsArray(item));
    return io_print4(item);
}

int16_t FormatOut::mat_xxx_print(QelArray* array)
{
    uint32_t count = array->Ready();
    // Only a positive repeat limits the count: 3 prints three of five elements, 8 prints all five,
    // and 0 or the negative values print all of them.
    if (repeat_ > 0 && static_cast<uint32_t>(repeat_) < count)
        count = static_cast<uint32_t>(repeat_);
    for (uint32_t i = 0; i < count; ++i) {
        double value = array->GetDouble(i);
        // The handle points at the local value and is good only during this call. As each element
        // travels as a double, io_print4 converts it back for the integer letters.
        if (io_print4(QelPtr(qtDouble, &value)) == -1)
            return -1;
        // The separator follows the last element too: "%(3,)d" on 1, 2, 3 prints "1,2,3,".
        if (separator_ >= 0 && output_)
            output_->AddChar(separator_);
    }
    return 0;
}

bool FormatOut::TextFor(const QelPtr& item, std::string& text) const
{
    if (!item.ptr)
        return false;
    switch (item.type) {
    case qtChar:
        text = std::string(1, static_cast<char>(item.LValue()));
        return true;
    case qtInt:
    case qtLong:
        // The blank belongs to the text, so an integer 12 under "%s" prints as "12 " and a width
        // counts it.
        text = Printed("%ld ", item.LValue());
        return true;
    case qtFloat:
    case qtDouble:
        text = formatfloat(item.DValue());
        return true;
    case qtCharArray:
        text = static_cast<QelCharArray*>(IsArray(item))->MakeString();
        return true;
    default:
        return false;
    }
}

int16_t FormatOut::io_print4(const QelPtr& item)
{
    const char letter = static_cast<char>(letter_);
    // The directive as written, without its "%" and its letter.
    const std::string_view written =
        directive_.size() >= 2 ? std::string_view(directive_).substr(1, directive_.size() - 2) : std::string_view();
    switch (letter) {
    case 'c':
        // Flags and width are not applied to this letter: "%5c" writes one character without
        // padding.
        if (!output_ || output_->AddChar(static_cast<unsigned char>(item.LValue())) == -1)
            return -1;
        return 0;
    case 'k': {
        // Just the low 16 bits are shown, as four hexadecimal digits: 4660 prints as "\k1234".
        const unsigned value = static_cast<uint16_t>(item.LValue());
        Write(Printed("\\k%02x%02x", (value >> 8) & 0xFF, value & 0xFF));
        return 0;
    }
    case 's': {
        std::string text;
        if (!TextFor(item, text))
            return 0;
        // A text ends at its first zero byte, as a C string does.
        text.resize(std::strlen(text.c_str()));
        if (written.empty()) {
            Write(text);   // plain "%s": the whole text, without the length bound
            return 0;
        }
        // A specification that CheckedFormat does not take prints nothing, yet gives 0, so the
        // print goes on with the next conversion.
        if (auto format = CheckedFormat::FromPrintSpec(written, 's'))
            Write(format->Apply(std::string_view(text)));
        return 0;
    }
    case 'p':
        if (auto format = CheckedFormat::FromPrintSpec(written, 'p'))
            Write(format->Apply(static_cast<long>(reinterpret_cast<intptr_t>(item.ptr))));
        return 0;
    case 'd':
    case 'i':
        // "%d" and "%ld", the most printed, written as the C library writes
        // them (a plain "%d" takes the low 32 bits).
        if (written.empty() || written == "l") {
            // A 64-bit number needs at most 20 characters with its sign. to_chars writes no
            // terminating zero, so the length comes from its end pointer.
            char text[24];
            const long value = item.LValue();
            const std::to_chars_result end =
                written.empty() ? std::to_chars(text, text + sizeof text, static_cast<int32_t>(static_cast<uint32_t>(value)))
                                : std::to_chars(text, text + sizeof text, value);
            Write(std::string_view(text, static_cast<size_t>(end.ptr - text)));
            return 0;
        }
        break;
    default:
        break;
    }
    std::optional<CheckedFormat> format = CheckedFormat::FromPrintSpec(written, letter);
    if (!format)
        return 0;
    // The specification, not the item, decides which value is fetched, so an integer item under
    // "%f" is converted to a real before it is formatted.
    if (format->Kind() == FormatArgKind::Real)
        Write(format->Apply(item.DValue()));
    else
        Write(format->Apply(item.LValue()));
    return 0;
}

std::string FormatOut::formatfloat(double value)
{
    // Zero is handled apart because its logarithm is minus infinity, which has no decade.
    if (value == 0.0)
        return Printed("%8.3f", value);
    long decade = 0;
    // Infinities and NaN keep decade 0, since their logarithm could not be cast to a long.
    if (std::isfinite(value)) {
        const double magnitude = std::log10(std::fabs(value));
        decade = static_cast<long>(magnitude);
        // The cast cuts toward zero, so negative logarithms need one step down: 0.05 has -1.30,
        // which is cut to -1 and becomes -2.
        if (magnitude < 0)
            --decade;
    }
    // From decade -3 to 3 the decimals are chosen to show four significant digits: 123.46 is in
    // decade 2 and prints as 123.5. Decades 4 and 5 print whole numbers.
    switch (decade) {
    case -3: return Printed(" %8.6f", value);
    case -2: return Printed(" %7.5f", value);
    case -1: return Printed(" %7.4f", value);
    case 0: return Printed(" %7.3f", value);
    case 1: return Printed(" %7.2f", value);
    case 2: return Printed(" %7.1f", value);
    case 3:
    case 4:
    case 5: return Printed(" %7.0f", value);
    default: {
        // Values outside these decades take the exponent form: 1234567 gives 1.235E+06, shortened
        // to 1.235E+6.
        std::string text = Printed(" %10.3E", value);
        shorten_exp(text);
        return text;
    }
    }
}

void FormatOut::shorten_exp(std::string& text)
{
    size_t at = text.find('E');
    if (at == std::string::npos)
        return;
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    size_t end = at;
    long exponent = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        exponent = exponent * 10 + (text[end++] - '0');
    // With no digits after the 'E' there is no exponent to rewrite, and the text stays as it is.
    if (end == at)
        return;
    text.replace(at, end - at, std::to_string(exponent));
}

void FormatOut::PrintDefault(const QelPtr& item)
{
    PrintDefaultAt(item, 1);
}

void FormatOut::PrintDefaultAt(const QelPtr& item, int depth)
{
    if (!item.ptr) {
        Write(item.SValue(false));
        return;
    }
    switch (item.type) {
    case qtChar:
        Write(Printed("%c ", static_cast<char>(item.LValue())));
        return;
    case qtInt:
        // The value is cut to 16 bits with its sign, so 65535 would print as -1.
        Write(Printed("%d ", static_cast<int>(static_cast<int16_t>(item.LValue()))));
        return;
    case qtLong:
        Write(Printed("%ld ", item.LValue()));
        return;
    case qtFloat:
        Write(Printed("%G ", static_cast<double>(static_cast<float>(item.DValue()))));
        return;
    case qtDouble:
        Write(Printed("%1G ", item.DValue()));
        return;
    case qtCharArray: {
        const std::string text = static_cast<QelCharArray*>(IsArray(item))->MakeString();
        // Going through c_str ends the text at its first zero byte, as the letter s does.
        Write(std::string(text.c_str()) + " ");
        return;
    }
    case qtIntArray:
        // mat_xxx_print takes its directive, repeat and separator from the members, so they must
        // be set before the call; this replaces any conversion parsed earlier.
        BuildFormatOut("%d", 'd', kRepeatAll, ' ');
        mat_xxx_print(IsArray(item));
        return;
    case qtLongArray:
        // The "l" matters: a plain "%d" would print only the low 32 bits of each element.
        BuildFormatOut("%ld", 'd', kRepeatAll, ' ');
        mat_xxx_print(IsArray(item));
        return;
    case qtFloatArray:
    case qtDoubleArray:
        BuildFormatOut("%g", 'g', kRepeatAll, ' ');
        mat_xxx_print(IsArray(item));
        return;
    case qtPtrArray: {
        CheckNesting(depth);
        QelPtrArray* array = PointerArray(item);
        // No conversion is parsed between elements; each prints in the default form of its own
        // type.
        for (uint32_t i = 0; i < array->Ready(); ++i)
            PrintDefaultAt(ResolvedElement(array, i), depth + 1);
        return;
    }
    case qtCurveFit:
        // The kind may have no report function, or the function may return false; both fall
        // through to the plain text of the item.
        if (const auto report = ValueKindOf(qtCurveFit).report)
            if (report(item, output_))
                return;
        Write(item.SValue(false));
        return;
    default:
        Write(item.SValue(false));
        return;
    }
}

std::string FormattedOut(const QelPtr& item, const std::string& format)
{
    BufferPath formatPath(format);
    BufferPath result(0u);
    // The item is pushed on a stack of its own, so the conversions cannot reach the items of a
    // running program.
    Stack stack;
    stack.Push(item);
    FormatOut(&formatPath, &result).Print(stack);
    return result.MakeString();
}

void PrintFromStack(Stack& stack, IOPath* output)
{
    const QelPtr top = stack.NextNonPtrItem(true);
    if (top.type == qtCharArray && top.ptr) {
        // The format is dropped before printing, so that the first conversion meets the item below
        // it.
        stack.Drop(1);
        CArrayPath format(static_cast<QelCharArray*>(IsArray(top)), IOPath::Unlisted{});
        FormatOut(&format, output).Print(stack);
        return;
    }
    // The format may be null because the default form never reads one.
    FormatOut(nullptr, output).PrintDefault(top);
    DropFormatted(stack);
}
