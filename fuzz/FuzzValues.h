#pragma once

// Values for the format targets, chosen by the letters of a pick string and
// made as the loader makes them; every value made is destroyed with the set.
//   l long   i int   c char   f float   d double   (variables)
//   n a stack integer   r a stack real   e the empty handle
//   s char array "abc"  S empty char array   I int array {1 2 3}
//   L long array {-5 0 7}   R float array {0.5 -1.25}
//   D double array {1.5 -2 1e300}   p pointer array {long, "txt", double array}
//   P a pointer array that holds itself
// Any other byte picks from the same table by its value.
#include <string>
#include <vector>

#include "values/QelPtr.h"

class Stack;

namespace vell::fuzz {

class ValueSet {
public:
    ValueSet() = default;
    ~ValueSet();
    ValueSet(const ValueSet&) = delete;
    ValueSet& operator=(const ValueSet&) = delete;

    // Pushes one item for each pick (at most kMaxPicks), the first deepest.
    void PushPicks(Stack& stack, const std::string& picks);
    // A char array holding the text, owned by the set.
    QelPtr Text(const std::string& text);
    // A value of the type with room for count elements, owned by the set.
    QelPtr Make(QelType type, uint32_t count = 0);

    static constexpr std::size_t kMaxPicks = 24;

private:
    void PushPick(Stack& stack, unsigned char pick);

    std::vector<QelPtr> owned_;
};

}  // namespace vell::fuzz
