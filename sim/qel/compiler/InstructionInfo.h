#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "compiler/ExecCode.h"
#include "compiler/KeywordFamily.h"
#include "compiler/OperandLayout.h"

// The rows of the instruction table as data, for the dictionary, the dispatch
// table and the code listings.
struct InstructionInfo {
    const char* text;       // keyword text, or the printed name "(NAME)" of an instruction
    const char* name;       // what a code listing shows: the keyword text, or NAME
    ExecCode code;
    KeywordFamily family;
    OperandLayout operands;
    const char* effect;     // "( before -- after )"
    const char* description;  // one line saying what it does, for the language manual
    bool isKeyword;         // false for the instructions only the compiler writes
};

inline constexpr InstructionInfo kInstructionRows[] = {
#define QEL_KEYWORD_ROW(ident, text, number, family, operands, effect, description) \
    {text, text, ec##ident, KeywordFamily::family, OperandLayout::operands, effect, description, true},
#define QEL_INSTRUCTION_ROW(ident, text, number, family, operands, effect, description) \
    {"(" text ")", text, ec##ident, KeywordFamily::family, OperandLayout::operands, effect, description, \
     false},
    QEL_INSTRUCTION_TABLE(QEL_KEYWORD_ROW, QEL_INSTRUCTION_ROW)
#undef QEL_KEYWORD_ROW
#undef QEL_INSTRUCTION_ROW
};

inline constexpr std::size_t kInstructionRowCount = std::size(kInstructionRows);

namespace instruction_table_detail {

constexpr std::size_t CountKeywords()
{
    std::size_t n = 0;
    for (const InstructionInfo& row : kInstructionRows)
        n += row.isKeyword ? 1 : 0;
    return n;
}

// Rows ascend by number; every number but 122 has a row; only 121 has two.
constexpr bool RowsCoverEveryNumberOnce()
{
    std::array<int, kExecCodeCount> rowsPerCode{};
    uint32_t previous = 0;
    for (const InstructionInfo& row : kInstructionRows) {
        if (row.code >= kExecCodeCount || row.code < previous)
            return false;
        previous = row.code;
        ++rowsPerCode[row.code];
    }
    for (uint32_t code = 0; code < kExecCodeCount; ++code) {
        int expected = code == 122 ? 0 : code == 121 ? 2 : 1;
        if (rowsPerCode[code] != expected)
            return false;
    }
    return true;
}

// Every row gives its stack effect as "( before -- after )": it starts with
// "( ", holds " -- " and ends with " )".
constexpr bool EveryRowHasAStackEffect()
{
    for (const InstructionInfo& row : kInstructionRows) {
        const std::string_view effect = row.effect;
        if (!effect.starts_with("( ") || !effect.ends_with(" )") ||
            effect.find(" -- ") == std::string_view::npos)
            return false;
    }
    return true;
}

// Every row describes itself in one line: not empty, at most 90 characters,
// no line break and no closing period.
constexpr bool EveryRowHasADescription()
{
    for (const InstructionInfo& row : kInstructionRows) {
        const std::string_view description = row.description;
        if (description.empty() || description.size() > 90 || description.ends_with(".") ||
            description.find('\n') != std::string_view::npos)
            return false;
    }
    return true;
}

// The first row of each number; null for 122.
constexpr std::array<const InstructionInfo*, kExecCodeCount> BuildRowOfCode()
{
    // Which numbers have their row is kept apart: GCC's UBSan build refuses a
    // pointer compared with null in a constant expression.
    std::array<const InstructionInfo*, kExecCodeCount> rows{};
    std::array<bool, kExecCodeCount> found{};
    for (const InstructionInfo& row : kInstructionRows)
        if (!found[row.code]) {
            found[row.code] = true;
            rows[row.code] = &row;
        }
    return rows;
}

constexpr std::array<KeywordFamily, kExecCodeCount> BuildFamilies()
{
    std::array<KeywordFamily, kExecCodeCount> families{};
    families.fill(KeywordFamily::Unassigned);
    for (const InstructionInfo& row : kInstructionRows)
        families[row.code] = row.family;
    return families;
}

}  // namespace instruction_table_detail

inline constexpr std::size_t kKeywordCount = instruction_table_detail::CountKeywords();
static_assert(kKeywordCount == 526, "the language has 526 keyword texts");
static_assert(instruction_table_detail::EveryRowHasAStackEffect(),
              "every instruction row gives its stack effect as \"( before -- after )\"");
static_assert(instruction_table_detail::EveryRowHasADescription(),
              "every instruction row describes itself in one line of at most 90 characters");
static_assert(instruction_table_detail::RowsCoverEveryNumberOnce(),
              "instruction rows must ascend and cover 0 to 538 except 122, with two texts for 121");

// The first row of each number, indexed by number; null for 122.
inline constexpr std::array<const InstructionInfo*, kExecCodeCount> kRowOfCode =
    instruction_table_detail::BuildRowOfCode();

// The row of a number; null for 122 and any number above 538.
constexpr const InstructionInfo* InstructionRow(uint32_t code)
{
    return code < kExecCodeCount ? kRowOfCode[code] : nullptr;
}

// The one text of a number: the keyword (the first row's, so "!=" for 121),
// the printed name "(NOOP)" ... "(RELSTRUCTADDR)" of an internal
// instruction, "??" for 122 and any number above 538.
constexpr const char* KeywordText(uint32_t code)
{
    const InstructionInfo* row = InstructionRow(code);
    return row ? row->text : "??";
}

// The handler group of each number, indexed by number.
inline constexpr std::array<KeywordFamily, kExecCodeCount> kFamilyOfCode =
    instruction_table_detail::BuildFamilies();

// The handler group of a number; Unassigned for 122 and any number above 538.
constexpr KeywordFamily FamilyOf(uint32_t code)
{
    return code < kExecCodeCount ? kFamilyOfCode[code] : KeywordFamily::Unassigned;
}
