#include "xml/spreadsheet/FormulaForm.h"

#include "xml/spreadsheet/XLRecords.h"

namespace {

// The token bytes of the IF structure.
constexpr unsigned char kTokIf = 0x19;
constexpr unsigned char kIfCondition = 0x02;
constexpr unsigned char kIfSkip = 0x08;
constexpr unsigned char kTokFunctionVar = 0x42;
constexpr unsigned char kFunctionIf = 0x01;

}  // namespace

void FormulaForm::Clear()
{
    tokens_.clear();
    rowPositions_.clear();
    rowFlags_.clear();
    openIfs_.clear();
    jumpTooFar_ = false;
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
    tokens_[static_cast<std::size_t>(position)] = static_cast<char>(distance & 0xFF);
}

void FormulaForm::IFStart()
{
    PushBack(kTokIf);
    PushBack(kIfCondition);
    PushBack(0);
    openIfs_.emplace_back(static_cast<int>(tokens_.size()) - 1);
}

bool FormulaForm::IFElse()
{
    if (openIfs_.empty())
        return false;
    PushBack(kTokIf);
    PushBack(kIfSkip);
    PushBack(0);
    IfStruct& open = openIfs_.back();
    open.elsePosition = static_cast<int>(tokens_.size()) - 1;
    SetJump(open.ifPosition, static_cast<int>(tokens_.size()) - open.ifPosition - 1);
    return true;
}

bool FormulaForm::IFEnd()
{
    if (openIfs_.empty())
        return false;
    PushBack(kTokIf);
    PushBack(kIfSkip);
    PushBack(2);
    const IfStruct open = openIfs_.back();
    openIfs_.pop_back();
    const int length = static_cast<int>(tokens_.size());
    if (open.elsePosition == 0) {
        SetJump(open.ifPosition, length - open.ifPosition - 1);
        PushBack(kTokFunctionVar);
        PushBack(2);
    } else {
        SetJump(open.elsePosition, length - open.elsePosition + 1);
        PushBack(kTokFunctionVar);
        PushBack(3);
    }
    PushBack(kFunctionIf);
    return true;
}

bool FormulaForm::Fits() const
{
    return !jumpTooFar_ && tokens_.size() <= xlrecord::kMaxTokenBytes;
}

std::string FormulaForm::Formula(int row) const
{
    std::string out = tokens_;
    for (std::size_t i = 0; i < rowPositions_.size(); ++i) {
        const int word = (rowFlags_[i] & 0xC000) + (row & 0x3FFF);
        const auto at = static_cast<std::size_t>(rowPositions_[i]);
        out[at] = static_cast<char>(word & 0xFF);
        out[at + 1] = static_cast<char>((word >> 8) & 0xFF);
    }
    return out;
}
