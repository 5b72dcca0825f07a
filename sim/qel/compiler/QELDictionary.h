#pragma once

#include <map>
#include <string>
#include <vector>

#include "compiler/ExecCode.h"

// The keyword dictionary: keyword text to instruction number. The compiler,
// the loader and the OS share one, KeywordDictionary(), filled once from the
// instruction table; the text of a number is KeywordText (InstructionInfo.h).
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

    // Calls fn once per registered text, in text order (byte by byte).
    void Traverse(void* data, void (*fn)(void* data, const char* name)) const;

    std::size_t Count() const { return keywords_.size(); }

private:
    std::map<std::string, ExecCode> keywords_;
    std::vector<std::string> overlaps_;
};

// The dictionary of every keyword of the instruction table, made on first use.
const QELDictionary& KeywordDictionary();
