/*
 * Reads characters through the virtual NextChar, gathers them into a pending item and passes each
 * finished item to AddThis, which trims it, strips its quotes and stores it. ParseString supplies
 * the characters from a string. The raw line is kept beside the items, without its line break.
 */
#include "values/JParseTool.h"

#include <cctype>
#include <cstdlib>

namespace {

bool Holds(const std::string& set, int16_t c)
{
    // The sign test comes first, because -1 cast to char would match a 0xFF byte in the set.
    return c >= 0 && set.find(static_cast<char>(c)) != std::string::npos;
}

// The standard atof of a part of an item: 0 when there is no number.
double PartValue(const std::string& item, size_t at, size_t count)
{
    return std::atof(item.substr(at, count).c_str());
}

}  // namespace

bool JParseTool::DoNextLine()
{
    line.clear();
    items.clear();
    quoted.clear();
    std::string pending;
    bool inQuotes = false;

    for (;;) {
        const int16_t c = NextChar();
        // The source may end without a line break: what is pending becomes the last item.
        if (c < 0) {
            if (!pending.empty()) {
                AddThis(pending);
                return true;
            }
            return !items.empty();
        }
        const char ch = static_cast<char>(c);
        if (ch != '\r' && ch != '\n')
            line.push_back(ch);

        // Quotes stay in the item so that AddThis can recognise them. Any character of the set
        // toggles the state, so different quote characters are not matched in pairs.
        if (Holds(quoteChars, c)) {
            inQuotes = !inQuotes;
            pending.push_back(ch);
            continue;
        }
        // A line break ends the line even inside quotes, unless the caller made it a delimiter.
        if (!Holds(delimiters, c)) {
            if (ch == '\n')
                break;
            // CR LF counts as one break; after a lone CR the next character is put back for the
            // following line.
            if (ch == '\r') {
                const int16_t after = NextChar();
                if (after >= 0 && after != '\n')
                    Unget();
                break;
            }
            pending.push_back(ch);
            continue;
        }
        if (inQuotes) {
            pending.push_back(ch);
            continue;
        }
        // A blank only ends an item that has begun; every other delimiter
        // ends one even when it is empty.
        if (ch == ' ' && pending.empty())
            continue;
        // By default "a,,b" gives "a", "" and "b". "a ,b" does too: the blank ends "a" and the
        // comma then ends an empty item.
        AddThis(pending);
        pending.clear();
    }
    // An empty line still returns true, with no items; a delimiter at the end of a line adds no
    // empty item.
    if (!pending.empty())
        AddThis(pending);
    return true;
}

std::string JParseTool::ItemString(unsigned i) const
{
    return i < items.size() ? items[i] : std::string();
}

int32_t JParseTool::ItemInt(unsigned i) const
{
    // Read as 64 bits and wrapped to 32, so an oversized number never has
    // undefined behaviour.
    return static_cast<int32_t>(std::strtoll(ItemString(i).c_str(), nullptr, 10));
}

double JParseTool::ItemDouble(unsigned i) const
{
    const std::string item = ItemString(i);
    // Recognised by length and colon positions alone: "07:30" gives 7.5 and "01:30:36" gives 1.51,
    // but "7:30" falls through to atof and gives 7.
    if (item.size() == 5 && item[2] == ':')
        return PartValue(item, 0, 2) + PartValue(item, 3, 2) / 60.0;
    if (item.size() == 8 && item[2] == ':' && item[5] == ':')
        return PartValue(item, 0, 2) + PartValue(item, 3, 2) / 60.0 + PartValue(item, 6, 2) / 3600.0;
    return std::atof(item.c_str());
}

bool JParseTool::WasQuoted(unsigned i) const
{
    return i < quoted.size() && quoted[i];
}

void JParseTool::ItemsAll(std::vector<std::string>& out) const
{
    out.clear();
    out.insert(out.end(), items.begin(), items.end());
}

std::string JParseTool::Trim(const std::string& item)
{
    size_t first = 0;
    size_t last = item.size();
    while (first < last && std::isspace(static_cast<unsigned char>(item[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(item[last - 1])))
        --last;
    return item.substr(first, last - first);
}

void JParseTool::AddThis(const std::string& item)
{
    // Trimming comes before the quotes are removed, so blanks inside them survive. An opening
    // quote without a closing one is removed, yet the item does not count as quoted.
    std::string t = Trim(item);
    bool wasQuoted = false;
    if (!t.empty() && stripQuotes && quoteChars.find(t.front()) != std::string::npos) {
        t.erase(0, 1);
        if (!t.empty() && quoteChars.find(t.back()) != std::string::npos) {
            t.pop_back();
            wasQuoted = true;
        }
    }
    // Both vectors grow together, so one index serves for an item and its quoted mark.
    items.push_back(t);
    quoted.push_back(wasQuoted);
}

// Bytes are delivered as 0 to 255, so a byte 0xFF is data and not the end of
// the text.
int16_t ParseString::NextChar()
{
    if (pos < 0 || static_cast<size_t>(pos) >= text.size())
        return -1;
    return static_cast<unsigned char>(text[static_cast<size_t>(pos++)]);
}

void ParseString::Unget()
{
    // Reading at the end does not advance pos, so stepping back is right only after a successful
    // read.
    if (pos > 0)
        --pos;
}

// Starts over on each call; text after the first line break is left unread.
bool ParseString::NextLine(const std::string& source)
{
    text = source;
    pos = 0;
    return DoNextLine();
}
