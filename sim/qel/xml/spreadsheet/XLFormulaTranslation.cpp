// Formula columns from compiled functions: the builder reads a function's
// code without running it and turns the arithmetic before each store into
// worksheet formula tokens, filed under the stored variable's column.
#include "compiler/Fct.h"
#include "xml/spreadsheet/XLBuilder.h"
#include "xml/spreadsheet/XLRecords.h"

namespace {

// Formula tokens.
constexpr unsigned char kTokAdd = 0x03;
constexpr unsigned char kTokSub = 0x04;
constexpr unsigned char kTokMul = 0x05;
constexpr unsigned char kTokDiv = 0x06;
constexpr unsigned char kTokPower = 0x07;
constexpr unsigned char kTokLess = 0x09;
constexpr unsigned char kTokLessEqual = 0x0A;
constexpr unsigned char kTokEqual = 0x0B;
constexpr unsigned char kTokGreaterEqual = 0x0C;
constexpr unsigned char kTokGreater = 0x0D;
constexpr unsigned char kTokNotEqual = 0x0E;
constexpr unsigned char kTokMinus = 0x13;
constexpr unsigned char kTokParen = 0x15;
constexpr unsigned char kTokInteger = 0x1E;
constexpr unsigned char kTokNumber = 0x1F;
constexpr unsigned char kTokFunction = 0x41;
constexpr unsigned char kTokRef = 0x44;

// References hold a 14-bit row and an 8-bit column: the sheet's.
constexpr int kMaxRefRow = xlrecord::kMaxRow;
constexpr int kMaxRefColumn = xlrecord::kMaxColumn;

// The built-in function number of a keyword that maps to one; 0 for none.
int FunctionNumber(ExecCode code)
{
    switch (code) {
    case ecABS: return 24;
    case ecSQRT: return 20;
    case ecLOG: return 22;
    case ecEXP: return 21;
    case ecLGT: return 23;
    case ecSIN: return 15;
    case ecCOS: return 16;
    case ecTAN: return 17;
    case ecATAN: return 18;
    case ecMOD: return 39;
    default: return 0;
    }
}

// The operator token of a comparison; 0 for other codes.
unsigned char ComparisonToken(ExecCode code)
{
    switch (code) {
    case ecEQUAL: return kTokEqual;
    case ecNOT_EQUAL: return kTokNotEqual;
    case ecLESS: return kTokLess;
    case ecGREATER: return kTokGreater;
    case ecGREATER_EQUAL: return kTokGreaterEqual;
    case ecLESS_EQUAL: return kTokLessEqual;
    default: return 0;
    }
}

constexpr unsigned short kHandle = sizeof(QelPtr);
constexpr unsigned short kShort = 2;

// The inline operand bytes of the instructions the translation passes over.
unsigned short OperandBytes(ExecCode code)
{
    switch (code) {
    case ecPTRFLAG: return kHandle + kHandle;
    case ecRELPTR: return kShort + kHandle;
    case ecRELREF: return kShort;
    case ecRELSTRUCT: return kShort + kShort + kHandle;
    case ecRELSTRUCTADDR: return kShort + kShort;
    case ecNLOOP:
    case ecENDLOOP: return kShort + kShort;
    default: return 0;
    }
}

// Moves the read position forward; false when that passes the code's end.
bool SkipForward(Fct& fct, long distance)
{
    const long target = static_cast<long>(fct.GetMarker()) + distance;
    if (target >= fct.GetSize())
        return false;
    fct.SetMarker(static_cast<unsigned short>(target));
    return true;
}

}  // namespace

void XLBuilder::AddFct(Fct* fct, QelApp* running)
{
    formula_.Clear();
    translatable_ = true;
    codeIfDepth_ = 0;
    if (!fct || fct->IsEmpty())
        return;
    // The function may be running (a program translating itself): its read
    // position is put back afterwards.
    const unsigned short marker = fct->GetMarker();
    fct->Reset();
    _TranslateCode(*fct, running);
    fct->SetMarker(marker);
}

void XLBuilder::_TranslateCode(Fct& fct, QelApp* running)
{
    ExecCode previous = static_cast<ExecCode>(kExecCodeCount);
    while (fct.IsNotDone()) {
        const ExecCode code = fct.PopCode();
        switch (code) {
        case ecCHAR:
        case ecINT:
        case ecLONG:
        case ecFLOAT:
        case ecDOUBLE:
        case ecPTR:
            PushBackInt(static_cast<int>(qtChar + (code - ecCHAR)));
            break;
        case ecINLINEFETCH:
            switch (fct.PopQelType()) {
            case qtChar: PushBackNum(static_cast<signed char>(fct.PopChar())); break;
            case qtInt: PushBackNum(fct.PopInt()); break;
            case qtLong: PushBackNum(static_cast<double>(fct.PopLong())); break;
            case qtFloat: PushBackNum(fct.PopFloat()); break;
            case qtDouble: PushBackNum(fct.PopDouble()); break;
            case qtCharArray:
            case qtIntArray:
            case qtLongArray:
            case qtFloatArray:
            case qtDoubleArray:
            case qtPtrArray:
                // A constant laid out in the code: its length, then its bytes.
                translatable_ = false;
                if (!SkipForward(fct, static_cast<uint16_t>(fct.PopInt())))
                    return;
                break;
            default:
                translatable_ = false;
                break;
            }
            break;
        case ecSTK_FETCH: {
            const QelPtr value = fct.PopQelPtr();
            XLFetch(&value, running);
            break;
        }
        case ecADR: {
            const QelPtr target = fct.PopQelPtr();
            if (fct.IsNotDone() && fct.PeekCode() == ecASSIGN) {
                fct.PopCode();
                int row = 0;
                int column = 0;
                int index = -1;
                // A control keeps its one cell: a store into it files nothing.
                if (!FindControl(target, row, column)) {
                    index = Find(target);
                    if (index < 0) {
                        AddColumn(target, running);
                        index = Find(target);
                    }
                }
                AssignFormula(index);
            }
            break;
        }
        case ecJUMP_EXEC:
            fct.PopQelPtr();
            break;
        case ecSKIP_CODE: {
            const short offset = fct.PopInt();
            if (offset > 0 && !SkipForward(fct, offset))
                return;
            break;
        }
        case ecIF:
            fct.PopInt();
            IFStart();
            ++codeIfDepth_;
            break;
        case ecELSE:
            fct.PopInt();
            // Tokens gathered since a store inside this IF's first branch
            // would run into the other branch.
            if (!IFElse() && !formula_.Empty())
                translatable_ = false;
            break;
        case ecTHEN:
            if (!IFEnd() && !formula_.Empty())
                translatable_ = false;
            if (codeIfDepth_ > 0)
                --codeIfDepth_;
            break;
        case ecBREAK:
        case ecBREAKIF:
            fct.PopInt();
            break;
        case ecRETURN:
            return;
        case ecPLUS:
            PushBack(kTokAdd);
            PushBack(kTokParen);
            break;
        case ecMINUS:
            PushBack(kTokSub);
            PushBack(kTokParen);
            break;
        case ecTIMES:
            PushBack(kTokMul);
            break;
        case ecDIVIDE:
            if (previous == ecTIMES || previous == ecDIVIDE || previous == ecPOWER)
                PushBack(kTokParen);
            PushBack(kTokDiv);
            break;
        case ecPOWER:
            PushBack(kTokPower);
            break;
        case ecCHS:
            PushBack(kTokMinus);
            break;
        case ecRELFETCH:
        case ecRELADDR:
            fct.PopInt();
            translatable_ = false;
            break;
        default:
            if (const int function = FunctionNumber(code)) {
                PushBack(kTokFunction);
                PushBack(static_cast<unsigned char>(function));
            } else if (const unsigned char token = ComparisonToken(code)) {
                PushBack(token);
            } else {
                if (const unsigned short operands = OperandBytes(code); operands && !SkipForward(fct, operands))
                    return;
                translatable_ = false;
            }
            break;
        }
        previous = code;
    }
}

void XLBuilder::AssignFormula(int column)
{
    // Filed: a formula of translatable instructions only, outside every IF
    // of the code (a store inside one is conditional, and its IF's jump is
    // still open), that fits a cell record; the first for its column stays.
    if (column >= 0 && translatable_ && codeIfDepth_ == 0 && !formula_.Empty() && formula_.Fits() &&
        !formulas_.count(column))
        formulas_[column] = formula_;
    formula_.Clear();
    translatable_ = true;
}

void XLBuilder::XLFetch(const QelPtr* value, QelApp* running)
{
    int row = 0;
    int column = 0;
    if (FindControl(*value, row, column)) {
        if (row > kMaxRefRow || column > kMaxRefColumn) {
            translatable_ = false;
            return;
        }
        PushBackCellRef(row, column, true, true, false);
        return;
    }
    int index = Find(*value);
    if (index < 0) {
        AddColumn(*value, running);
        index = Find(*value);
    }
    if (index < 0 || index > kMaxRefColumn) {
        translatable_ = false;
        return;
    }
    PushBackCellRef(0, index, false, false, true);
}

void XLBuilder::PushBackCellRef(int row, int column, bool rowAbsolute, bool columnAbsolute, bool rowPlaceholder)
{
    PushBack(kTokRef);
    const int word = (row & kMaxRefRow) + (rowAbsolute ? 0 : 0x8000) + (columnAbsolute ? 0 : 0x4000);
    if (rowPlaceholder) {
        formula_.PushBackRow(word);
    } else {
        PushBack(static_cast<unsigned char>(word & 0xFF));
        PushBack(static_cast<unsigned char>(word >> 8));
    }
    PushBack(static_cast<unsigned char>(column & 0xFF));
}

void XLBuilder::PushBackNum(double value)
{
    PushBack(kTokNumber);
    formula_.PushBack(LENum(value));
}

void XLBuilder::PushBackInt(int value)
{
    PushBack(kTokInteger);
    formula_.PushBack(LEInt(static_cast<short>(value)));
}
