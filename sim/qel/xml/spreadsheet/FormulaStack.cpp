/*
 * Keeps the formula terms of a translation on a stack and folds IF, ELSE and THEN into single
 * terms. If takes the condition and notes the depth, Else sets the first branch's value aside, and
 * Then joins both through Choice. A false result means the branches do not leave the values a
 * formula needs.
 */
#include "xml/spreadsheet/FormulaStack.h"

#include <utility>

#include "xml/spreadsheet/FormulaArithmetic.h"

void FormulaStack::Clear()
{
    values_.clear();
    ifs_.clear();
}

std::optional<FormulaTerm> FormulaStack::Pop()
{
    if (values_.size() <= Floor())
        return std::nullopt;
    FormulaTerm top = std::move(values_.back());
    values_.pop_back();
    return top;
}

bool FormulaStack::If()
{
    std::optional<FormulaTerm> condition = Pop();
    if (!condition)
        return false;
    // The depth is taken after the condition is popped, so each branch must add exactly one value
    // above it.
    ifs_.push_back({std::move(*condition), values_.size(), std::nullopt});
    return true;
}

bool FormulaStack::Else()
{
    if (ifs_.empty())
        return values_.empty();
    OpenIf& open = ifs_.back();
    if (open.first || values_.size() != open.depth + 1)
        return false;
    open.first = std::move(values_.back());
    values_.pop_back();
    return true;
}

bool FormulaStack::Then()
{
    if (ifs_.empty())
        return values_.empty();
    OpenIf open = std::move(ifs_.back());
    ifs_.pop_back();
    // Without an ELSE value the IF yields no term, so its branch must leave the stack at the depth
    // where it began.
    if (!open.first)
        return values_.size() == open.depth;
    if (values_.size() != open.depth + 1)
        return false;
    FormulaTerm second = std::move(values_.back());
    values_.pop_back();
    values_.push_back(formula_arithmetic::Choice(open.condition, *open.first, second));
    return true;
}
