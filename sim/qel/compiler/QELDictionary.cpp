#include "compiler/QELDictionary.h"

#include <cctype>

#include "compiler/InstructionInfo.h"

QELDictionary::QELDictionary()
{
    for (const InstructionInfo& row : kInstructionRows)
        if (row.isKeyword)
            KeyWord(row.text, row.code);
}

void QELDictionary::KeyWord(const char* name, ExecCode code)
{
    if (!name)
        return;
    auto [it, inserted] = keywords_.emplace(name, code);
    if (!inserted) {
        overlaps_.emplace_back(name);
        return;
    }
    if (code < kExecCodeCount) {
        const char*& first = textOfCode_[code];
        if (!first || it->first < std::string(first))
            first = it->first.c_str();
    }
}

bool QELDictionary::Find(const char* name, ExecCode* code) const
{
    if (!name)
        return false;
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = keywords_.find(upper);
    if (it == keywords_.end())
        return false;
    if (code)
        *code = it->second;
    return true;
}

const char* QELDictionary::Find(ExecCode code) const
{
    if (code < kExecCodeCount) {
        if (textOfCode_[code])
            return textOfCode_[code];
        for (const InstructionInfo& row : kInstructionRows)
            if (row.code == code && !row.isKeyword)
                return row.text;
    }
    return "??";
}

void QELDictionary::Traverse(void* data, void (*fn)(void* data, const char* name)) const
{
    if (!fn)
        return;
    for (const auto& [text, code] : keywords_)
        fn(data, text.c_str());
}
