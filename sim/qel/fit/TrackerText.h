#pragma once

#include <string>
#include <vector>

// The text readers of limits, trackers and tracker sets share these rules.

// The items of a text: blanks around it are dropped, then one outer pair of
// braces; items are separated by blanks, commas, tabs and line ends; an item
// that begins with a quote runs to its matching quote and one that begins
// with "{" to its matching "}", both kept whole.
std::vector<std::string> TrackerTextItems(const std::string& text);

// The number an item begins with (blanks, an optional sign, digits; for a
// real also a fraction and an exponent); 0 when it begins with none. An
// integer beyond the 32-bit range is held at its end.
long LeadingInteger(const std::string& item);
double LeadingReal(const std::string& item);

// The item without one surrounding pair of double quotes.
std::string Unquoted(const std::string& item);
