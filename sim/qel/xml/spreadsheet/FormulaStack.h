#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "xml/spreadsheet/FormulaTerm.h"

// The program's stack as a walk over a function's code sees it: the values
// pushed since the walk began or since its last store, each as a formula,
// and the IFs whose branches are being read. A branch's value becomes one of
// the choices of its IF's formula, so a branch may work only on what it
// pushed itself.
class FormulaStack {
public:
    void Clear();
    bool HasOpenIf() const { return !ifs_.empty(); }

    void Push(FormulaTerm value) { values_.push_back(std::move(value)); }
    // The top value; nothing when there is none above the open IF's.
    std::optional<FormulaTerm> Pop();

    // IF takes the condition; ELSE takes the value the first branch left;
    // THEN takes the second's and pushes the IF's choice of the two. False
    // when no formula follows the code: no condition, a branch that leaves
    // more or less than one value (an IF without ELSE: any value), or an
    // ELSE or THEN without an open IF after values were pushed.
    bool If();
    bool Else();
    bool Then();

private:
    struct OpenIf {
        FormulaTerm condition;
        std::size_t depth;                  // the values below its branches
        std::optional<FormulaTerm> first;   // the first branch's, once ELSE is read
    };
    std::size_t Floor() const { return ifs_.empty() ? 0 : ifs_.back().depth; }

    std::vector<FormulaTerm> values_;
    std::vector<OpenIf> ifs_;
};
