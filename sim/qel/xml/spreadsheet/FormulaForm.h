#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One open IF of a formula: the offsets in the tokens of the jump bytes of
// its IF token and, once it has one, of its ELSE token (0 before).
struct IfStruct {
    explicit IfStruct(int ifAt) : ifPosition(ifAt) {}
    int ifPosition;
    int elsePosition = 0;
};

// One cell formula as worksheet formula tokens, in evaluation order. The
// row words of references to the formula's own row are placeholders, filled
// in for each data row the formula is written into.
class FormulaForm {
public:
    void Clear();

    void PushBack(unsigned char byte) { tokens_ += static_cast<char>(byte); }
    void PushBack(const std::string& bytes) { tokens_ += bytes; }
    // Adds the other formula's tokens and placeholders; a formula that
    // would grow past what a cell record holds stops growing and no longer
    // fits.
    void Append(const FormulaForm& other);
    // Records a row placeholder at the end of the tokens, with the flags
    // (bits 14 and 15) of its reference, and adds its two bytes.
    void PushBackRow(int flags);

    // The IF structure: IF adds the IF token and opens an IF; ELSE and THEN
    // act on the innermost open IF and give false, adding nothing, when
    // there is none.
    void IFStart();
    bool IFElse();
    bool IFEnd();
    bool HasOpenIf() const { return !openIfs_.empty(); }

    const std::string& Tokens() const { return tokens_; }
    bool Empty() const { return tokens_.empty(); }
    bool HasRowPlaceholders() const { return !rowPositions_.empty(); }
    // False when the formula cannot be stored in a cell record: more token
    // bytes than the record's 8-bit length holds, or an IF or ELSE whose
    // jump passed the 8 bits of its jump byte.
    bool Fits() const;

    // A copy of the tokens with every placeholder set to the row.
    std::string Formula(int row) const;

private:
    void SetJump(int position, int distance);

    std::string tokens_;
    std::vector<int> rowPositions_;
    std::vector<int> rowFlags_;
    std::vector<IfStruct> openIfs_;
    bool jumpTooFar_ = false;
    bool tooLong_ = false;
};
