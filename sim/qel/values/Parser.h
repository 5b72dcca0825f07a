#pragma once

#include <string>
#include <string_view>
#include <vector>

// The closing bracket of an opening one: '(' ')', '<' '>', '[' ']', '{' '}';
// any other character closes itself.
struct BracketEnder {
    static char Find(char open);
};

// Hands out the tokens of a whole text one at a time. A token is a run of
// characters between delimiters that the caller names; a token that begins
// with a quote runs to the matching quote and one that begins with '{' runs to
// the matching '}'. Slash-star comments between tokens are skipped.
class Parser {
public:
    explicit Parser(const std::string& text);
    explicit Parser(const char* text);

    // Replaces the text (up to its first zero character) and starts over.
    // One outer pair of braces is dropped when the text begins with '{' and
    // ends with '}'.
    void Set(std::string_view text);

    // The next token, quotes and braces included; false at the end of the
    // text, when token is left as it was.
    bool Next(std::string_view delimiters, std::string& token);

    // Copies the text up to the next '$' mark outside quotes: "$0" ends the
    // copy and is consumed, "$1" lets the next character through unread, and
    // '$' before anything else ends the copy there. True when anything was
    // copied.
    bool NextMark(std::string& out);

    // The steps of Next, at the current position.
    bool IsComment();
    void FindNextQuote();
    void FindNextBrace();

    size_t Position() const { return pos; }
    bool AtEnd() const { return pos >= text.size(); }

private:
    bool IsDelimiter(char c, std::string_view delimiters) const;

    std::vector<char> text;
    size_t pos = 0;
    const char commentChar = '/';
    const char singleQuote = '\'';
    const char doubleQuote = '"';
    const char blockOpen = '{';
};

// The delimiters between the tokens of a compound value's text form: blank,
// comma, tab, line feed and carriage return.
extern const char* const init_array_delim;
