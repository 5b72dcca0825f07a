// Formula columns from compiled functions: the builder reads a function's
// code without running it, follows the values the code leaves on the
// program's stack as formulas, and files the formula of each value stored
// into a variable under that variable's column.
#include <optional>
#include <utility>

#include "compiler/Fct.h"
#include "xml/spreadsheet/FormulaTokens.h"
#include "xml/spreadsheet/XLBuilder.h"
#include "xml/spreadsheet/XLRecords.h"

namespace {

// References hold a 14-bit row and an 8-bit column: the sheet's.
constexpr int kMaxRefRow = xlrecord::kMaxRow;
constexpr int kMaxRefColumn = xlrecord::kMaxColumn;

bool IsTranslatedOperator(ExecCode code)
{
    switch (code) {
    case ecPLUS: case ecMINUS: case ecTIMES: case ecDIVIDE: case ecPOWER: case ecMOD:
    case ecEQUAL: case ecNOT_EQUAL: case ecLESS: case ecGREATER: case ecGREATER_EQUAL: case ecLESS_EQUAL:
        return true;
    default:
        return false;
    }
}

bool IsTranslatedFunction(ExecCode code)
{
    switch (code) {
    case ecCHS: case ecABS: case ecSQRT: case ecLOG: case ecEXP: case ecLGT:
    case ecSIN: case ecCOS: case ecTAN: case ecATAN:
        return true;
    default:
        return false;
    }
}

// How the program holds a variable's value on its stack; nothing for a
// variable that is no number.
std::optional<TermKind> KindOf(QelType type)
{
    switch (type) {
    case qtChar:
    case qtInt:
    case qtLong: return TermKind::Integer;
    case qtFloat:
    case qtDouble: return TermKind::Real;
    default: return std::nullopt;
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

// A reference to a cell: its row, or a placeholder for the data row's, and
// its column.
FormulaTerm CellReference(int row, int column, bool rowAbsolute, bool columnAbsolute, bool rowPlaceholder,
                          TermKind kind)
{
    FormulaTerm reference;
    reference.kind = kind;
    FormulaForm& form = reference.form;
    form.PushBack(formula_tokens::kReference);
    const int word = (row & kMaxRefRow) + (rowAbsolute ? 0 : 0x8000) + (columnAbsolute ? 0 : 0x4000);
    if (rowPlaceholder) {
        form.PushBackRow(word);
    } else {
        form.PushBack(static_cast<unsigned char>(word & 0xFF));
        form.PushBack(static_cast<unsigned char>(word >> 8));
    }
    form.PushBack(static_cast<unsigned char>(column & 0xFF));
    return reference;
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

void XLBuilder::AddFct(Fct* fct, QelApp* running, const ArithmeticModes& modes)
{
    walk_.Clear();
    translatable_ = true;
    codeIfDepth_ = 0;
    modes_ = modes;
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
            walk_.Push(formula_arithmetic::TypeCode(static_cast<int>(qtChar + (code - ecCHAR))));
            break;
        case ecINLINEFETCH:
            switch (fct.PopQelType()) {
            case qtChar:
                walk_.Push(formula_arithmetic::Number(static_cast<signed char>(fct.PopChar()), TermKind::Integer));
                break;
            case qtInt: walk_.Push(formula_arithmetic::Number(fct.PopInt(), TermKind::Integer)); break;
            case qtLong:
                walk_.Push(formula_arithmetic::Number(static_cast<double>(fct.PopLong()), TermKind::Integer));
                break;
            case qtFloat: walk_.Push(formula_arithmetic::Number(fct.PopFloat(), TermKind::Real)); break;
            case qtDouble: walk_.Push(formula_arithmetic::Number(fct.PopDouble(), TermKind::Real)); break;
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
                AssignFormula(index, target.type);
            }
            break;
        }
        case ecJUMP_EXEC:
            fct.PopQelPtr();
            // The call may leave or take any number of values: what the
            // stack held is not known after it, and an IF around it has no
            // value that a formula can give.
            if (walk_.HasOpenIf())
                translatable_ = false;
            walk_.Clear();
            break;
        case ecSKIP_CODE: {
            const short offset = fct.PopInt();
            if (offset > 0 && !SkipForward(fct, offset))
                return;
            break;
        }
        case ecIF:
            fct.PopInt();
            if (!walk_.If())
                translatable_ = false;
            ++codeIfDepth_;
            break;
        case ecELSE:
            fct.PopInt();
            if (!walk_.Else())
                translatable_ = false;
            break;
        case ecTHEN:
            if (!walk_.Then())
                translatable_ = false;
            if (codeIfDepth_ > 0)
                --codeIfDepth_;
            break;
        case ecBREAK:
            fct.PopInt();
            break;
        case ecBREAKIF:
            fct.PopInt();
            walk_.Pop();   // its condition
            break;
        case ecRETURN:
            return;
        case ecRELFETCH:
        case ecRELADDR:
            fct.PopInt();
            translatable_ = false;
            break;
        default:
            if (IsTranslatedOperator(code) || IsTranslatedFunction(code)) {
                _Operate(code, previous);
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

void XLBuilder::_Operate(ExecCode code, ExecCode previous)
{
    std::optional<FormulaTerm> result;
    if (IsTranslatedOperator(code)) {
        const std::optional<FormulaTerm> top = walk_.Pop();
        const std::optional<FormulaTerm> deeper = walk_.Pop();
        // A divisor that is itself a product, quotient or power is shown in
        // brackets.
        const bool bracket = previous == ecTIMES || previous == ecDIVIDE || previous == ecPOWER;
        if (top && deeper)
            result = formula_arithmetic::Binary(code, *deeper, *top, modes_, bracket);
    } else if (const std::optional<FormulaTerm> operand = walk_.Pop()) {
        result = formula_arithmetic::Unary(code, *operand, modes_);
    }
    if (result)
        walk_.Push(std::move(*result));
    else
        translatable_ = false;
}

void XLBuilder::AssignFormula(int column, QelType target)
{
    // Filed: the value stored, computed by translatable instructions only,
    // outside every IF of the code (a store inside one is conditional), as
    // the variable holds it, when it fits a cell record; the first formula
    // for a column stays.
    const std::optional<FormulaTerm> value = walk_.Pop();
    if (column >= 0 && translatable_ && codeIfDepth_ == 0 && value && !formulas_.count(column)) {
        const std::optional<FormulaTerm> stored = formula_arithmetic::Stored(*value, target);
        if (stored && stored->form.Fits())
            formulas_[column] = stored->form;
    }
    walk_.Clear();
    translatable_ = true;
}

void XLBuilder::XLFetch(const QelPtr* value, QelApp* running)
{
    const std::optional<TermKind> kind = KindOf(value->type);
    int row = 0;
    int column = 0;
    if (FindControl(*value, row, column)) {
        if (!kind || row > kMaxRefRow || column > kMaxRefColumn) {
            translatable_ = false;
            return;
        }
        walk_.Push(CellReference(row, column, true, true, false, *kind));
        return;
    }
    int index = Find(*value);
    if (index < 0) {
        AddColumn(*value, running);
        index = Find(*value);
    }
    if (!kind || index < 0 || index > kMaxRefColumn) {
        translatable_ = false;
        return;
    }
    walk_.Push(CellReference(0, index, false, false, true, *kind));
}
