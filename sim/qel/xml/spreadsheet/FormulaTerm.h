#pragma once

#include <optional>

#include "xml/spreadsheet/FormulaForm.h"

// How the program holds a value it computes: as a whole number (its
// integers, which it works on as 64-bit integers) or as a real. A value that
// an IF chooses may be either, and no formula can tell which.
enum class TermKind { Integer, Real, Either };

// One value of the program's stack as a formula: the tokens that compute it
// and how the program holds it.
struct FormulaTerm {
    FormulaForm form;
    TermKind kind = TermKind::Real;
    // A comparison: the worksheet gives TRUE or FALSE where the program has
    // 1 or 0.
    bool truth = false;
    // The value of a number written in the code.
    std::optional<double> constant;
};
