/*
 * Character-level helpers that cut numbers, array counts, comments and delimited stretches out of
 * source text. EnterDelimitered reads one character at a time and hands a '/' that may open a
 * comment to process_comment. That helper either swallows the comment or puts back the one
 * character it looked at, so the scan can go on unharmed.
 */
#include "compiler/LoaderText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "io/IOPath.h"

bool isnumeric(const char* token)
{
    if (!token)
        return false;
    if ((*token == '+' || *token == '-') && token[1] != '\0')
        ++token;
    // The zero test comes first because strchr also finds the terminator, so an empty token would
    // count as numeric.
    return *token != '\0' && std::strchr("0123456789.", *token) != nullptr;
}

short check_brackets(std::string& name, unsigned* count)
{
    unsigned scratch = 0;
    unsigned& result = count ? *count : scratch;
    result = 0;
    const size_t open = name.find('[');
    if (open == std::string::npos)
        return 0;
    const std::string after = name.substr(open + 1);
    // A count of 70000 wraps to 4464.
    result = static_cast<unsigned>(static_cast<int>(static_cast<int16_t>(std::atoi(after.c_str()))));
    const bool closed = after.find(']') != std::string::npos;
    name.erase(open);
    return closed ? 1 : -1;
}

short process_comment(IOPath* path)
{
    if (!path)
        return 0;
    short c = path->GetChar();
    if (c != '*') {
        path->UngetChar(c);
        return 0;
    }
    short previous = -1;
    for (c = path->GetChar(); c >= 0; c = path->GetChar()) {
        if (previous == '*' && c == '/')
            break;
        previous = c;
    }
    return 1;
}

namespace {

// The blanks that collapse in modes 1 and 2; a line feed never does.
bool IsCollapsible(short c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

short EnterDelimitered(IOPath* in, IOPath* out, AboutComments mode, short open, short close)
{
    if (!in)
        return -1;
    bool inDouble = false;
    bool inSingle = false;
    int depth = 0;
    short previous = -1;
    bool previousBlank = false;
    for (;;) {
        const short c = in->GetChar();
        if (c < 0)
            return -1;
        const bool quotesTracked = mode != acVerbatim;
        if (c == '/' && (mode == acNumbers || (mode == acNested && !inDouble && !inSingle))) {
            // Neither previous nor previousBlank changes here, so the blanks on both sides of a
            // comment collapse together.
            if (process_comment(in))
                continue;   // the comment is dropped whole
        }
        const bool isQuote = c == '"' || c == '\'';
        const bool escaped = isQuote && previous == '\\';
        // A quote that is itself the closing character must not toggle the state, or the test for
        // close below would be skipped.
        if (isQuote && !escaped && quotesTracked && c != close) {
            if (c == '"' && !inSingle)
                inDouble = !inDouble;
            else if (c == '\'' && !inDouble)
                inSingle = !inSingle;
        }
        if (!inDouble && !inSingle && !escaped) {
            if (open >= 0 && c == open) {
                ++depth;
            } else if (c == close) {
                // With '(' and ')' as delimiters, depth in "a(b)c)" goes 1, 0, -1, and the last
                // ')' ends the scan.
                if (--depth < 0)
                    return 0;
            }
        }
        const bool blank = IsCollapsible(c);
        const bool drop = quotesTracked && !inDouble && !inSingle && blank && previousBlank;
        if (!drop && out)
            out->AddChar(c);
        previousBlank = blank;
        previous = c;
    }
}
