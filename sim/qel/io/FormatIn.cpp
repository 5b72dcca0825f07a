/*
 * Fills stack variables from an input path as a format directs. Enter alternates two steps:
 * parse_in_format performs the literal directives and leaves one conversion in the member fields,
 * then io_enter2 applies it to the top stack item. A pointer array goes through EnterElements,
 * which parses a further conversion for each later element; other items go to io_enter3, which
 * runs the repeat group over io_enter4, the single read. Because the current conversion lives in
 * the members, a read must follow a successful parse, and parsing for an array element replaces
 * the conversion its caller started with.
 */
#include "io/FormatIn.h"

#include <cstring>

#include "io/BufferPath.h"
#include "io/CArrayPath.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "values/QelCharArray.h"
#include "values/QelPtrArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

constexpr const char* kEnterLetters = "dxrfcs";

bool IsEnterLetter(short c)
{
    // strchr also finds the terminating zero of the list, so without the test for c > 0 a zero
    // byte in the format would pass as a conversion letter.
    return c > 0 && std::strchr(kEnterLetters, c) != nullptr;
}

// A base-36 digit (either case) as a radix: the digit's value plus one; 0
// for anything else.
int16_t RadixFromDigit(short c)
{
    // The digit names the highest digit of the radix: '7' gives 8, 'F' and 'f' give 16, 'Z' gives
    // 36.
    if (c >= '0' && c <= '9')
        return static_cast<int16_t>(c - '0' + 1);
    if (c >= 'A' && c <= 'Z')
        return static_cast<int16_t>(c - 'A' + 11);
    if (c >= 'a' && c <= 'z')
        return static_cast<int16_t>(c - 'a' + 11);
    return 0;
}

bool IsWhite(short c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void DropTop(Stack& stack)
{
    // Conversions may outnumber the variables, so an empty stack is a normal case here.
    if (stack.Count() > 0)
        stack.Drop(1);
}

// Stores one read value; an empty handle (a discarding conversion, one
// beyond the last variable, an element that resolves to nothing) takes it
// and keeps nothing, so that the conversion still reads its whole item and
// a repeat group goes on.
template <class T>
bool Store(const QelPtr& item, T value)
{
    if (item.IsEmpty())
        return true;
    return const_cast<QelPtr&>(item).AppendValue(value);
}

// A read counts when it gave a value and a variable took it: the empty
// handle reads as a variable would, but assigns nothing.
bool Assigned(int16_t read, const QelPtr& target)
{
    return read == 0 && !target.IsEmpty();
}

// An element of a pointer array that resolves to nothing (the pointer holds
// no value) is read like the empty handle.
QelPtr ElementTarget(const QelPtr& element)
{
    return element.type == qtPtr ? QelPtr() : element;
}

}  // namespace

void FormatIn::ReadThroughByte(short c)
{
    if (!input_)
        return;
    // As a C string a zero byte would be an empty text, so it is passed as a character instead.
    if (c == 0) {
        input_->ReadThru('\0', false, false, true, nullptr);
        return;
    }
    const char text[2] = {static_cast<char>(c), '\0'};
    input_->ReadThru(text);
}

int16_t FormatIn::parse_in_format(Stack* stack)
{
    if (!format_)
        return -1;
    for (;;) {
        short c = format_->GetChar();
        if (c < 0)
            return -1;
        if (c == ' ' || c == '\t') {
            PathFirstNonSpace(input_);
            continue;
        }
        if (c != '%') {
            ReadThroughByte(c);
            continue;
        }
        discard_ = 0;
        c = format_->GetChar();
        if (c < 0)
            return -1;
        if (c == '%') {
            ReadThroughByte('%');
            continue;
        }
        // A bare "%x" is taken here as the string directive. The hexadecimal conversion is reached
        // only when something stands between, as in "%4x", "%*x" or "%lx".
        if (c == 'x' || c == 'X') {
            if (stack) {
                // The string is popped even when there is no input, so that the following
                // conversions still meet their own stack items.
                const std::string text = stack->PopStringFatal();
                if (input_ && !text.empty())
                    input_->ReadThru(text.c_str());
            }
            continue;
        }
        if (c == '*') {
            discard_ = 1;
            c = format_->GetChar();
        }
        repeat_ = kNoRepeat;
        if (c == '(') {
            // The separator is parsed only to get past the group; reading makes no use of it.
            int16_t unusedSeparator = -1;
            repeat_ = scan_reps(format_, unusedSeparator);
            c = format_->GetChar();
        }
        width_ = 0;
        if (c >= '0' && c <= '9') {
            // The first digit goes back so that simple_scan sees the whole number. For "%12d" it
            // returns 12 and leaves 'd' in stop, already consumed.
            format_->UngetChar(c);
            int16_t stop = -1;
            width_ = static_cast<int16_t>(simple_scan(format_, stop));
            c = stop;
        }
        // Characters with no meaning here are passed over up to the next letter: "%5ld" reads as
        // "%5d". In "%-5d" the '-' comes first, so the 5 is skipped too and the width stays 0.
        while (c >= 0 && !IsEnterLetter(c))
            c = format_->GetChar();
        if (c < 0)
            return -1;
        letter_ = c;
        switch (c) {
        case 'd': radix_ = 10; break;
        case 'x': radix_ = 16; break;
        // The radix is the character after the letter, as in "%rF" for base 16. It is consumed
        // here and so is not taken as literal text afterwards.
        case 'r': radix_ = RadixFromDigit(format_->GetChar()); break;
        default: radix_ = 10; break;
        }
        return 1;
    }
}

int16_t FormatIn::io_enter4(const QelPtr& item, SkipType skip)
{
    if (!input_)
        return -1;
    switch (letter_) {
    case 'd':
    case 'r':
    case 'x': {
        long value = 0;
        const short r = input_->ScanLong(width_, radix_, skip, &value);
        if (r != 0)
            return r;
        return Store(item, value) ? 0 : 1;
    }
    case 'f': {
        double value = 0;
        const short r = input_->ScanDouble(width_, skip, &value);
        if (r != 0)
            return r;
        return Store(item, value) ? 0 : 1;
    }
    case 'c': {
        // Each character is appended to the same item as a value of its own, so "%3c" stores three
        // values.
        const int count = width_ > 0 ? width_ : 1;
        int stored = 0;
        for (int i = 0; i < count; ++i) {
            const short c = input_->GetChar();
            // Input that ends part way still counts as read once something was stored: "%4c" with
            // two characters left gives 0. While discarding, stored stays 0 and the end gives -1.
            if (c < 0)
                return stored > 0 ? 0 : -1;
            if (discard_)
                continue;
            if (!Store(item, static_cast<long>(c)))
                return stored > 0 ? 0 : 1;
            ++stored;
        }
        return 0;
    }
    case 's':
        return StdString(item);
    default:
        return 1;
    }
}

int16_t FormatIn::StdString(const QelPtr& item)
{
    if (input_->FirstNonSpace() < 0)
        return -1;
    const int limit = width_ > 0 ? width_ : 32767;
    int count = 0;
    int taken = 0;
    bool quoted = false;
    bool stopped = false;   // the input ended or the variable refused
    while (count < limit) {
        const short c = input_->GetChar();
        if (c < 0) {
            stopped = true;
            break;
        }
        // The opening quote uses up one place of the width: "%5s" on "abcdef" in quotes stores
        // abcd.
        if (count == 0 && c == '"') {
            quoted = true;
            ++count;
            continue;
        }
        // The closing quote or the white space that ends the text is consumed. When the width ends
        // it instead, the next character stays in the input.
        if (quoted ? c == '"' : IsWhite(c))
            break;
        ++count;
        if (!discard_ && !Store(item, static_cast<long>(static_cast<unsigned char>(c)))) {
            stopped = true;
            break;
        }
        ++taken;
    }
    // An empty quoted text counts as read, since it ends by its closing quote and not by stopped.
    return stopped && taken == 0 ? -1 : 0;
}

int16_t FormatIn::PositionForNextEnter()
{
    if (!input_)
        return 0;
    short c = input_->GetChar();
    // For the letter 'c' blanks and tabs are data, so they must not be skipped.
    if (letter_ != 'c')
        while (c == ' ' || c == '\t')
            c = input_->GetChar();
    if (c < 0)
        return 0;
    // Whatever was found goes back, a line end too, so a "(.)" group leaves the line end unread.
    input_->UngetChar(c);
    return c == '\n' || c == '\r' ? 0 : 1;
}

int16_t FormatIn::io_enter3(const QelPtr& variable)
{
    const QelPtr item = discard_ ? QelPtr() : variable;
    // Only this path hands on -1. The repeat loops below turn a failed read into 0 or 1, so "(3)"
    // that finds two numbers still gives 0.
    if (repeat_ == kNoRepeat)
        return io_enter4(item, skipWhiteOnly);
    long done = 0;
    if (repeat_ > 0) {
        for (int i = 0; i < repeat_ && io_enter4(item, skipAny) == 0; ++i)
            ++done;
    } else if (repeat_ == kRepeatAll) {
        while (io_enter4(item, skipAny) == 0)
            ++done;
    } else {
        // The position is tested before each read, which keeps the group on the current line.
        while (PositionForNextEnter() == 1 && io_enter4(item, skipToLineEnd) == 0)
            ++done;
    }
    return done > 0 ? 0 : 1;
}

long FormatIn::io_enter2(Stack& stack, const QelPtr& item)
{
    if (item.type == qtPtrArray && item.ptr) {
        long assigned = 0;
        switch (EnterElements(stack, item, 1, assigned)) {
        case ElementsEnd::Done:
            DropTop(stack);
            return assigned;
        case ElementsEnd::FormatEnded:
            return assigned;   // the array stays for whoever reads on
        case ElementsEnd::InputEnded:
            // The array stays; the elements read before the input ended
            // were assigned all the same.
            return assigned;
        }
    }
    const int16_t r = io_enter3(item);
    if (discard_)
        return r == -1 ? -1 : 0;   // a discarding directive leaves its variable
    // The variable goes even when nothing was read, so the next conversion always moves on to the
    // next item.
    DropTop(stack);
    if (r == -1)
        return -1;
    return Assigned(r, item) ? 1 : 0;
}

FormatIn::ElementsEnd FormatIn::EnterElements(Stack& stack, const QelPtr& item, int depth, long& assigned)
{
    CheckNesting(depth);
    auto* array = static_cast<QelPtrArray*>(IsArray(item));
    for (uint32_t i = 0; i < array->Ready(); ++i) {
        // The first element uses the conversion that is already parsed; each later one needs its
        // own, so three elements take "%d %d %d".
        if (i > 0 && parse_in_format(&stack) != 1)
            return ElementsEnd::FormatEnded;
        const QelPtr element = ElementTarget(array->GetPtr(i).Resolved());
        for (;;) {
            if (element.type == qtPtrArray && element.ptr) {
                const ElementsEnd nested = EnterElements(stack, element, depth + 1, assigned);
                // An ended format or input unwinds all levels at once; assigned is shared by them
                // and keeps its count.
                if (nested != ElementsEnd::Done)
                    return nested;
                break;
            }
            const int16_t read = io_enter3(element);
            if (read == -1)
                return ElementsEnd::InputEnded;
            if (!discard_) {
                if (Assigned(read, element))
                    ++assigned;
                break;
            }
            // After a discarding directive the same element takes the next one.
            if (parse_in_format(&stack) != 1)
                return ElementsEnd::FormatEnded;
        }
    }
    return ElementsEnd::Done;
}

long FormatIn::Enter(Stack& stack)
{
    long total = 0;
    while (parse_in_format(&stack) == 1) {
        const long r = io_enter2(stack, stack.NextNonPtrItem(true));
        // A -1 is left out of the total and does not stop the loop, so the rest of the format is
        // still worked through.
        if (r > 0)
            total += r;
    }
    return total;
}

long EnterFromStack(Stack& stack, IOPath* input, const LineEditor& editor)
{
    const QelPtr top = stack.NextNonPtrItem(true);
    if (top.type != qtCharArray || !top.ptr)
        QELfatal_error(qeCharArrayRequired);
    // The format has to leave the stack first, or the first conversion would take it as its
    // variable.
    stack.Drop(1);
    CArrayPath format(static_cast<QelCharArray*>(IsArray(top)));
    if (PathGetType(input) != ptKeyboard)
        return FormatIn(&format, input).Enter(stack);
    BufferPath line(0u);
    long count = 0;
    // The editor is tested first because calling an empty std::function throws.
    if (editor && editor(&line))
        count = FormatIn(&format, &line).Enter(stack);
    PathSetError(input, line.GetError());
    return count;
}
