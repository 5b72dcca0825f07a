/*
 * Splits a tracker set's text into items and reads numbers and quoted strings from them. The
 * number readers take the longest numeric start of an item and ignore what follows, giving 0 when
 * there is no digit, so malformed text never raises an error in them.
 */
#include "fit/TrackerText.h"

#include <cstdint>
#include <cstdlib>

#include "values/Parser.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks, then an optional sign: the position of what follows.
size_t SkipToDigits(const std::string& item, size_t at)
{
    while (at < item.size() && IsBlank(item[at]))
        ++at;
    // Only one sign is passed over, so "+-5" leaves the position at the minus and reads as 0.
    if (at < item.size() && (item[at] == '+' || item[at] == '-'))
        ++at;
    return at;
}

}  // namespace

std::vector<std::string> TrackerTextItems(const std::string& text)
{
    // Blanks around the text do not hide its braces: a set's own text form
    // starts with one.
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    Parser parser(text.substr(first, last - first));
    std::vector<std::string> items;
    std::string item;
    while (parser.Next(init_array_delim, item))
        items.push_back(item);
    return items;
}

long LeadingInteger(const std::string& item)
{
    size_t at = 0;
    while (at < item.size() && IsBlank(item[at]))
        ++at;
    // The sign is noted here because SkipToDigits steps past it.
    const bool negative = at < item.size() && item[at] == '-';
    at = SkipToDigits(item, at);
    int64_t value = 0;
    for (; at < item.size() && IsDigit(item[at]); ++at) {
        value = value * 10 + (item[at] - '0');
        // Checking after each digit stops long before int64_t could overflow. 3000000000 gives
        // 2147483647, and -2147483648 takes this exit too, with the right result.
        if (value > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
    }
    return long(negative ? -value : value);
}

double LeadingReal(const std::string& item)
{
    size_t begin = 0;
    while (begin < item.size() && IsBlank(item[begin]))
        ++begin;
    size_t at = SkipToDigits(item, begin);
    const size_t digits = at;
    while (at < item.size() && IsDigit(item[at]))
        ++at;
    bool any = at > digits;
    if (at < item.size() && item[at] == '.') {
        const size_t fraction = ++at;
        while (at < item.size() && IsDigit(item[at]))
            ++at;
        any = any || at > fraction;
    }
    if (!any)
        return 0;
    if (at < item.size() && (item[at] == 'e' || item[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < item.size() && (item[exponent] == '+' || item[exponent] == '-'))
            ++exponent;
        // The exponent counts only if a digit follows, so "2.5e+x" reads as 2.5.
        if (exponent < item.size() && IsDigit(item[exponent])) {
            at = exponent;
            while (at < item.size() && IsDigit(item[at]))
                ++at;
        }
    }
    // strtod sees only the characters accepted above, so its hexadecimal, infinity and NaN forms
    // cannot get in: "0x10" reads as 0. "-1.5e3kg" gives -1500.
    return std::strtod(item.substr(begin, at - begin).c_str(), nullptr);
}

std::string Unquoted(const std::string& item)
{
    // The length test keeps a lone quote from counting as both ends of a pair.
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
        return item.substr(1, item.size() - 2);
    return item;
}
