/*
 * Fills a sorted map from the instruction table's keyword rows and answers name lookups from it.
 * The shared instance is built on the first KeywordDictionary() call and is handed out const from
 * then on.
 */
#include "compiler/QELDictionary.h"

#include "compiler/InstructionInfo.h"
#include "values/TextUtils.h"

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
    if (!keywords_.emplace(name, code).second)
        overlaps_.emplace_back(name);
}

bool QELDictionary::Find(const char* name, ExecCode* code) const
{
    if (!name)
        return false;
    // Only the searched name is upper-cased; a registered text holding lower-case letters would
    // not match.
    std::string upper(name);
    auto it = keywords_.find(UpperCase(upper));
    if (it == keywords_.end())
        return false;
    if (code)
        *code = it->second;
    return true;
}

void QELDictionary::Traverse(void* data, void (*fn)(void* data, const char* name)) const
{
    if (!fn)
        return;
    for (const auto& [text, code] : keywords_)
        fn(data, text.c_str());
}

const QELDictionary& KeywordDictionary()
{
    static const QELDictionary dictionary;
    return dictionary;
}
