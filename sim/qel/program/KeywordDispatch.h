#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "compiler/InstructionInfo.h"
#include "compiler/KeywordBinding.h"

// The dispatch table: a handler for every number 0 to 538, reached by the
// interpreter with one indexed step. It is merged at compile time from the
// subsystems' binding arrays by the OS layer (os/KeywordDispatch.cpp), the
// one layer that sees every subsystem; numbers without a row in the
// instruction table (122) are bad codes.
extern const std::array<KeywordHandler, kExecCodeCount> kKeywordDispatch;

// One binding array and the families of the instruction table whose numbers
// it binds, one bit per family.
struct KeywordBindingSet {
    std::span<const KeywordBinding> rows;
    uint64_t families;
};

static_assert(kKeywordFamilyCount <= 64, "a binding set holds its families in 64 bits");

template <class... Families>
constexpr uint64_t FamilyBits(Families... families)
{
    return ((uint64_t{1} << static_cast<unsigned>(families)) | ...);
}

// The binding arrays merged into the dispatch table.
extern const std::span<const KeywordBindingSet> kKeywordBindings;

// The first number the sets bind wrongly, in number order: a number of the
// instruction table with no binding or with more than one, a binding of a
// number that has no row, or a binding in a set that does not serve the
// number's family. -1 when every number with a row is bound exactly once.
constexpr int FirstMisboundNumber(std::span<const KeywordBindingSet> sets)
{
    std::array<int, kExecCodeCount> bindings{};
    std::array<bool, kExecCodeCount> outOfFamily{};
    int beyondTable = -1;
    for (const KeywordBindingSet& set : sets)
        for (const KeywordBinding& row : set.rows) {
            if (row.code >= kExecCodeCount) {
                if (beyondTable < 0 || int(row.code) < beyondTable)
                    beyondTable = int(row.code);
                continue;
            }
            ++bindings[row.code];
            if (!(set.families >> static_cast<unsigned>(kFamilyOfCode[row.code]) & 1))
                outOfFamily[row.code] = true;
        }
    for (uint32_t code = 0; code < kExecCodeCount; ++code) {
        const bool hasRow = kFamilyOfCode[code] != KeywordFamily::Unassigned;
        if (bindings[code] != (hasRow ? 1 : 0) || outOfFamily[code])
            return int(code);
    }
    return beyondTable;
}
