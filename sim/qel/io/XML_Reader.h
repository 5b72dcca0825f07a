#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "values/PathTypes.h"
#include "io/XML_Writer.h"

// Reads tag text by narrowing the path's readable range to one element at a
// time. The ranges form a stack, the outermost first: it is the path's read
// position and fill when the reader is made, and it is never dropped. Every
// operation starts by setting the path back to the current range, so
// elements are found wherever they stand in it, in any order; the first of
// a name wins. Names are matched without regard to letter case, and an
// element cannot hold another of the same name (the first end tag closes it).
class XML_Reader : public XML_base {
public:
    explicit XML_Reader(IOPath* target);

    // Makes the path's current positions the only range.
    void _InitLimits();
    // Sets the path's read position and fill to the current range.
    void _ResetToLimits();

    // Narrows reading to the content of the first element of that name in
    // the current range; false when there is none (the path is then read to
    // the end of the range).
    bool Clip(const std::string& name);
    // Drops the current range (all: every range but the outermost), then
    // resets the path to the range that is current.
    void Unclip(bool all);
    // Moves the start of the current range past the first element of that
    // name; false when there is none.
    bool Skip(const std::string& name);

    // The content of the first element of that name in the current range;
    // false, with the variable untouched, when there is none.
    bool Value(const std::string& name, int32_t& value);
    bool Value(const std::string& name, double& value);
    bool Value(const std::string& name, std::string& value);
    // True when the content's first word is "true" in any letter case.
    bool Value(const std::string& name, bool& value);

    std::size_t Depth() const { return ranges_.size(); }
    const PathPos& CurrentRange() const { return ranges_.back(); }

private:
    std::vector<PathPos> ranges_;
};
