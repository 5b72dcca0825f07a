#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "compiler/ExecCode.h"

// The keyword dictionary: keyword text to instruction number and back.
// One dictionary exists, owned by the OS object and filled once from the
// instruction table when that object is made.
class QELDictionary {
public:
    // Registers every keyword of the instruction table.
    QELDictionary();

    QELDictionary(const QELDictionary&) = delete;
    QELDictionary& operator=(const QELDictionary&) = delete;

    // Registers one text exactly as passed. A text already present keeps its
    // first number and is recorded as an overlap.
    void KeyWord(const char* name, ExecCode code);

    // True when no text was registered twice.
    bool Valid() const { return overlaps_.empty(); }
    const std::vector<std::string>& Overlaps() const { return overlaps_; }

    // Looks the name up without regard to letter case. Found: stores the
    // number and returns true. Not found: returns false and leaves *code alone.
    bool Find(const char* name, ExecCode* code) const;

    // The text of a number: the first keyword in text order that carries it
    // ("!=" for 121), the printed name "(NOOP)" ... "(RELSTRUCTADDR)" for the
    // internal instructions 13 to 25, "??" for every other number. The text
    // lives as long as the dictionary.
    const char* Find(ExecCode code) const;

    // Calls fn once per registered text, in text order (byte by byte).
    void Traverse(void* data, void (*fn)(void* data, const char* name)) const;

    std::size_t Count() const { return keywords_.size(); }

private:
    std::map<std::string, ExecCode> keywords_;
    std::vector<std::string> overlaps_;
    // First text in key order for each number; null where no keyword has it.
    std::array<const char*, kExecCodeCount> textOfCode_{};
};
