/*
 * Cuts a text into tokens by moving one position, pos, forward through a private copy. Next skips
 * delimiters and comments, then lets FindNextQuote, FindNextBrace or a plain scan carry pos past
 * the token, and copies what was crossed. NextMark reads from the same position by its own rules,
 * so mixed calls go on where the last one stopped. Set starts over at zero.
 */
#include "values/Parser.h"

#include <cstring>

const char* const init_array_delim = " ,\t\n\r";

char BracketEnder::Find(char open)
{
    switch (open) {
    case '(': return ')';
    case '<': return '>';
    case '[': return ']';
    case '{': return '}';
    default: return open;
    }
}

Parser::Parser(const std::string& source)
{
    Set(source);
}

Parser::Parser(const char* source)
{
    Set(source ? std::string_view(source) : std::string_view());
}

void Parser::Set(std::string_view source)
{
    const size_t zero = source.find('\0');
    if (zero != std::string_view::npos)
        source = source.substr(0, zero);
    text.assign(source.begin(), source.end());
    pos = 0;
    if (!text.empty() && text.front() == '{' && text.back() == '}') {
        text.pop_back();
        if (!text.empty())
            text.erase(text.begin());
    }
}

bool Parser::IsDelimiter(char c, std::string_view delimiters) const
{
    return delimiters.find(c) != std::string_view::npos;
}

bool Parser::Next(std::string_view delimiters, std::string& token)
{
    if (AtEnd())
        return false;
    while (!AtEnd()) {
        const char c = text[pos];
        if (IsDelimiter(c, delimiters))
            ++pos;
        else if (c == commentChar && IsComment())
            continue;
        else
            break;
    }
    if (AtEnd())
        return false;

    const size_t start = pos;
    const char first = text[pos];
    // A quoted or braced token ends at its closer, not at a delimiter, so "a"b gives "a" and then
    // b. Without a closer the token runs to the end of the text.
    if (first == doubleQuote || first == singleQuote)
        FindNextQuote();
    else if (first == blockOpen)
        FindNextBrace();
    else
        while (!AtEnd() && !IsDelimiter(text[pos], delimiters))
            ++pos;
    token.assign(text.data() + start, pos - start);
    return !token.empty();
}

// On true, pos is past the comment, or at the end of the text when the comment is never closed. On
// false pos has not moved, so the slash starts a token.
bool Parser::IsComment()
{
    if (pos + 1 >= text.size() || text[pos + 1] != '*')
        return false;
    // The search starts at the opening slash itself, so "/*/" is already a
    // whole comment.
    while (!AtEnd()) {
        if (text[pos] == '*' && pos + 1 < text.size() && text[pos + 1] == '/') {
            pos += 2;
            return true;
        }
        ++pos;
    }
    return true;
}

void Parser::FindNextQuote()
{
    const char quote = text[pos++];
    while (!AtEnd()) {
        if (text[pos] == quote && text[pos - 1] != '\\') {
            ++pos;
            return;
        }
        ++pos;
    }
}

void Parser::FindNextBrace()
{
    const char open = text[pos];
    const char close = BracketEnder::Find(open);
    int depth = 1;
    ++pos;
    while (!AtEnd()) {
        const char c = text[pos];
        if (c == open) {
            ++depth;
            ++pos;
        } else if (c == close) {
            ++pos;
            if (--depth == 0)
                return;
        } else if (c == '"' || c == '\'') {
            // The quoted part is skipped whole, so that brackets in it do not change the depth: {a
            // '}' b} is one token.
            FindNextQuote();
        } else {
            ++pos;
        }
    }
}

bool Parser::NextMark(std::string& out)
{
    out.clear();
    bool inSingle = false;
    bool inDouble = false;
    while (!AtEnd()) {
        const char c = text[pos];
        if (c == '"') {
            inDouble = !inDouble;
        } else if (c == '\'') {
            inSingle = !inSingle;
        } else if (c == '$' && !inSingle && !inDouble) {
            ++pos;
            if (AtEnd())
                break;
            const char mark = text[pos];
            if (mark == '0') {
                ++pos;
                break;
            }
            if (mark != '1')
                break;
            ++pos;
            if (AtEnd())
                break;
            // Copied without the tests above, so a quote let through here does not toggle its
            // flag: ab$1$c$0d gives ab$c and leaves pos at d.
            out.push_back(text[pos++]);
            continue;
        }
        out.push_back(c);
        ++pos;
    }
    return !out.empty();
}
