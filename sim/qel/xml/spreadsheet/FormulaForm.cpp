/*
 * Assembles the token bytes of one cell formula and patches the parts that are known only later.
 * IFStart leaves a jump byte at zero; IFElse and IFEnd fill it through SetJump once the branch
 * length is known. Row references are recorded by offset and filled in by Formula on a copy, so
 * one form serves many rows. Size and jump failures are remembered until Clear and reported by
 * Fits.
 */
#include "xml/spreadsheet/FormulaForm.h"

#include "xml/spreadsheet/FormulaTokens.h"
#include "xml/spreadsheet/XLRecords.h"

using namespace formula_tokens;

void FormulaForm::Clear()
{
    tokens_.clear();
    rowPositions_.clear();
    rowFlags_.clear();
    openIfs_.clear();
    jumpTooFar_ = false;
    tooLong_ = false;
}

void FormulaForm::Append(const FormulaForm& other)
{
    tooLong_ = tooLong_ || other.tooLong_ || tokens_.size() + other.tokens_.size() > xlrecord::kMaxTokenBytes;
    jumpTooFar_ = jumpTooFar_ || other.jumpTooFar_;
    if (tooLong_)
        return;
    // Placeholder offsets move by the length already present, while jump bytes hold relative
    // distances and stay valid. Open IFs are not carried over, so the other form should have its
    // IFs closed.
    const int offset = static_cast<int>(tokens_.size());
    tokens_ += other.tokens_;
    for (std::size_t i = 0; i < other.rowPositions_.size(); ++i) {
        rowPositions_.push_back(offset + other.rowPositions_[i]);
        rowFlags_.push_back(other.rowFlags_[i]);
    }
}

void FormulaForm::PushBackRow(int flags)
{
    rowPositions_.push_back(static_cast<int>(tokens_.size()));
    rowFlags_.push_back(flags);
    PushBack(0);
    PushBack(0);
}

void FormulaForm::SetJump(int position, int distance)
{
    if (distance < 0 || distance > 0xFF)
        jumpTooFar_ = true;
    // A distance over 255 is cut to its low byte, so the tokens are unusable once jumpTooFar_ is
    // set.
    tokens_[static_cast<std::size_t>(position)] = static_cast<char>(distance & 0xFF);
}

void FormulaForm::IFStart()
{
    PushBack(kIf);
    PushBack(kIfCondition);
    PushBack(0);
    openIfs_.emplace_back(static_cast<int>(tokens_.size()) - 1);
}

bool FormulaForm::IFElse()
{
    if (openIfs_.empty())
        return false;
    PushBack(kIf);
    PushBack(kIfSkip);
    PushBack(0);
    IfStruct& open = openIfs_.back();
    open.elsePosition = static_cast<int>(tokens_.size()) - 1;
    // The jump lands on the first byte after the ELSE token: a 10-byte branch plus that 3-byte
    // token gives 13.
    SetJump(open.ifPosition, static_cast<int>(tokens_.size()) - open.ifPosition - 1);
    return true;
}

bool FormulaForm::IFEnd()
{
    if (openIfs_.empty())
        return false;
    PushBack(kIf);
    PushBack(kIfSkip);
    PushBack(2);
    const IfStruct open = openIfs_.back();
    openIfs_.pop_back();
    const int length = static_cast<int>(tokens_.size());
    // 0 can stand for no ELSE because an ELSE's jump byte always lies behind the IF token.
    if (open.elsePosition == 0) {
        SetJump(open.ifPosition, length - open.ifPosition - 1);
        PushBack(kFunctionVar);
        PushBack(2);
    } else {
        // Skips count one less than the bytes passed, as the 2 above does for the 3-byte function
        // token. A 10-byte ELSE branch gives 15: 10 + 3 + 3 - 1.
        SetJump(open.elsePosition, length - open.elsePosition + 1);
        PushBack(kFunctionVar);
        PushBack(3);
    }
    PushBack(kFnIf);
    return true;
}

bool FormulaForm::Fits() const
{
    // The length is checked again because PushBack adds bytes without testing the limit.
    return !jumpTooFar_ && !tooLong_ && tokens_.size() <= xlrecord::kMaxTokenBytes;
}

std::string FormulaForm::Formula(int row) const
{
    std::string out = tokens_;
    for (std::size_t i = 0; i < rowPositions_.size(); ++i) {
        // The row takes the low 14 bits, low byte first: row 5 with flags 0xC000 is stored as 05
        // C0.
        const int word = (rowFlags_[i] & 0xC000) + (row & 0x3FFF);
        const auto at = static_cast<std::size_t>(rowPositions_[i]);
        out[at] = static_cast<char>(word & 0xFF);
        out[at + 1] = static_cast<char>((word >> 8) & 0xFF);
    }
    return out;
}
