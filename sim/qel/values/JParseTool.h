#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Splits one line at a time of a character source into items at delimiter
// characters that stand outside quotes, remembering for each item whether it
// was quoted.
class JParseTool {
public:
    JParseTool() = default;
    virtual ~JParseTool() = default;

    // The next character, 0 to 255, or -1 when the source is exhausted.
    virtual int16_t NextChar() = 0;
    // Steps the source back by the character last read.
    virtual void Unget() = 0;

    // Reads one line and splits it; false only when the source was already
    // exhausted and no item was taken.
    virtual bool DoNextLine();

    unsigned Count() const { return static_cast<unsigned>(items.size()); }
    std::string ItemString(unsigned i) const;
    // Item i as the standard atoi reads it.
    int32_t ItemInt(unsigned i) const;
    // Item i as a number; "hh:mm" and "hh:mm:ss" read as hours.
    double ItemDouble(unsigned i) const;
    bool WasQuoted(unsigned i) const;
    void ItemsAll(std::vector<std::string>& out) const;
    std::string TheLine() const { return line; }

    void AddThis(const std::string& item);
    static std::string Trim(const std::string& item);

    // Callers may replace these sets directly.
    std::string delimiters = " ,\t";
    bool stripQuotes = true;
    std::string quoteChars = "\"";

protected:
    std::vector<std::string> items;
    std::vector<bool> quoted;
    std::string line;
};

// A JParseTool over a string: each NextLine splits the first line of the text
// it is given.
class ParseString : public JParseTool {
public:
    int16_t NextChar() override;
    void Unget() override;
    bool NextLine(const std::string& source);

private:
    int32_t pos = 0;
    std::string text;
};
