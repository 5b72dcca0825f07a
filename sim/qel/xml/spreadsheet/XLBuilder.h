#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "values/QelPtr.h"
#include "values/VariableHold.h"
#include "xml/spreadsheet/FormulaArithmetic.h"
#include "xml/spreadsheet/FormulaForm.h"
#include "xml/spreadsheet/FormulaStack.h"

class Fct;
class QFile;
class QelApp;
class StopPoll;

// One worksheet column: its label, the value each data row reads and where
// that value's storage lives.
struct NameAddr {
    NameAddr(const std::string& columnLabel, const QelPtr& boundValue, const VariableHold& boundHold)
        : label(columnLabel), value(boundValue), hold(boundHold)
    {
    }
    std::string label;
    QelPtr value;
    VariableHold hold;
};

// The spreadsheet builder behind language values of type 30: a program binds
// worksheet columns to its variables, places labelled single values
// (controls) in blocks above its data, turns its functions into formula
// columns, and writes one worksheet row per observation into a worksheet
// file ("<name>.xls") of the device file system.
//
// Rows and columns count from 0. Where a row or a column is asked for, -1
// stands for the current row or the current column (which then advances).
// Cells written while no file is open reach no file; the counters move all
// the same. A cell beyond the sheet (row 16383, column 255) is not written.
//
// Files are reached through the device file functions, so they stay inside
// the device's file-system folder. A file ends with its EOF record when the
// builder lets go of it: at close, at the next open and when the builder is
// destroyed. After a failed write the file is cut back to its last whole
// record and given its EOF record if there is room. Language thread only.
class XLBuilder {
public:
    XLBuilder();
    ~XLBuilder();
    XLBuilder(const XLBuilder&) = delete;
    XLBuilder& operator=(const XLBuilder&) = delete;

    // ---- files ---------------------------------------------------------
    // Creates name.xls (with noOverwrite the first of name.xls, name1.xls,
    // name2.xls ... that does not exist), closing an open file first. On
    // success the bindings are cleared and the BOF record written, with the
    // code page, font and cell format records readers need; on failure
    // nothing is cleared.
    bool Open(const std::string& name, bool noOverwrite);
    // Opens the last file again to add to it: its trailing EOF record is
    // cut; bindings and counters stay. True at once while a file is open;
    // false when there is no last file, or it is not a worksheet of whole
    // records (it is then left as it is). The poll, when given, is stepped
    // for every byte of the file read.
    bool ReOpen(StopPoll* poll = nullptr);
    // Writes the EOF record and closes; nothing when no file is open.
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    // The device path of the last file opened (absolute).
    const std::string& FileName() const { return fileName_; }
    // True once, after a write to a file failed since the last call; the
    // device path of that file.
    bool TakeWriteFailure();
    const std::string& FailedFileName() const { return failedFileName_; }
    // True once for each file opened (or reopened), after the first cell
    // beyond the sheet that was not written into it.
    bool TakeCellOutside();

    // ---- bindings ------------------------------------------------------
    void Clear();
    void ClearFcts() { formulas_.clear(); }
    // A data row reads the value only while its storage lives; a column
    // whose variable has gone reads as a value that is no number (0).
    void AddColumn(const std::string& label, const QelPtr& value, const VariableHold& hold);
    // The variable is looked for from the running program up (none when
    // null).
    void AddColumn(const std::string& label, const QelPtr& value, QelApp* running);
    // The label is the running program's name for the variable
    // ("<unknown>").
    void AddColumn(const QelPtr& value, QelApp* running);
    int Find(const QelPtr& value) const;
    bool FindControl(const QelPtr& value, int& row, int& column) const;
    // Writes a control: a label cell over the value's cells, in a new block
    // below the current row or one column right of the previous control.
    // Its value cell is recorded for formula references unless record is
    // false (a value that is no variable).
    void AddControl(const QelPtr& value, const std::string& label, bool newBlock, bool record = true);
    void AddControl(const QelPtr& value, int row, int column);

    const std::vector<NameAddr>& Columns() const { return columns_; }
    const std::map<int, FormulaForm>& Formulas() const { return formulas_; }

    // ---- cells ---------------------------------------------------------
    // One cell record. A text gives a LABEL (cut to 255 bytes), a double a
    // NUMBER; a whole number is an INTEGER from 0 to 65535 and a NUMBER
    // otherwise. A cell beyond the sheet gives no record.
    std::string BuildItem(int row, int column, const std::string& text);
    std::string BuildItem(int row, int column, double value);
    std::string BuildItem(int row, int column, long value);
    std::string BuildItem(int row, int column, int value) { return BuildItem(row, column, static_cast<long>(value)); }
    void AddItem(int row, int column, const std::string& text);
    void AddItem(int row, int column, double value);
    void AddItem(int row, int column, long value);
    void AddItem(int row, int column, int value) { AddItem(row, column, static_cast<long>(value)); }
    // The cells of a value by its type: a number one cell, a char array one
    // text cell, a numeric array one cell per ready element; nothing for
    // any other value.
    void AddItem(int row, int column, const QelPtr* value);

    // ---- rows ----------------------------------------------------------
    std::string GetLabelLine(int row) const;
    std::string GetDataStatus(int row) const;
    std::string GetDataLine(int row) const;
    void AddFctLabels(bool withStatus);
    // Writes the data row at the current row and advances; nothing while no
    // file is open.
    void NextObs();
    void NextRow();
    int CurrentRow() const { return row_; }
    int CurrentColumn() const { return column_; }

    // ---- formulas ------------------------------------------------------
    // Reads the function's code and files a formula for every store of a
    // value computed by translatable instructions, one that computes what
    // the program computes with the modes given. A column it adds is named
    // by the running program.
    void AddFct(Fct* fct, QelApp* running, const ArithmeticModes& modes = {});
    // Files the value on top of the walk's stack, as a variable of the type
    // holds it, under the column; the walk's stack is emptied.
    void AssignFormula(int column, QelType target);
    // Pushes a reference to the variable's cell onto the walk's stack.
    void XLFetch(const QelPtr* value, QelApp* running);

    // ---- byte order ----------------------------------------------------
    static std::string LEInt(short value);
    static std::string LENum(double value);

private:
    struct Control {
        QelPtr value;
        uint32_t cell;   // column * 65536 + row
    };

    // Writes bytes to the open file; after a failure the file is cut back
    // to its last whole record, given its EOF record when it still can,
    // and closed.
    void _Write(const std::string& bytes);
    void _WriteFailed();
    // Takes row -1 and column -1 as the current row and column, and notes
    // a cell beyond the sheet.
    void _Place(int& row, int& column);
    // Notes a cell beyond the sheet of the open file; a row of the columns
    // that reaches beyond it.
    void _CellOutside();
    void _RowOutside(int row);
    // Cuts a trailing EOF record, so that the next record replaces it.
    std::string _AbsoluteDevicePath(const std::string& name) const;
    // The cells of a bound value in a data row, without a formula.
    std::string _PlainCell(int row, int column, const QelPtr& value) const;
    void _TranslateCode(Fct& fct, QelApp* running);
    // An operator or function on the values on top of the walk's stack.
    void _Operate(ExecCode code, ExecCode previous);

    std::vector<NameAddr> columns_;
    std::vector<Control> controls_;
    std::map<int, FormulaForm> formulas_;
    // The walk over a function's code: the values it leaves, whether every
    // instruction since the last store can be translated, and the modes of
    // the program's arithmetic.
    FormulaStack walk_;
    bool translatable_ = true;
    ArithmeticModes modes_;
    // IFs of the walked code not yet closed by their THEN, whatever the
    // formula in hand holds: a store inside one is conditional.
    int codeIfDepth_ = 0;

    int row_ = 0;
    int column_ = 0;
    int blockRow_ = 0;
    int blockColumn_ = 0;
    bool haveBlock_ = false;

    std::string fileName_;
    QFile* file_ = nullptr;
    int64_t wholeRecordsEnd_ = 0;   // file size after the last whole write
    bool writeFailed_ = false;
    std::string failedFileName_;
    enum class Outside { None, Noted, Told };
    Outside outside_ = Outside::None;
};
