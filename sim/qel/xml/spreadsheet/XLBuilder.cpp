// The builder's bindings, cells, rows and files. The formula translation is
// in XLFormulaTranslation.cpp.
#include "xml/spreadsheet/XLBuilder.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>

#include "device/fs/HostFileSystem.h"
#include "program/ErrorReport.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "xml/spreadsheet/XLRecords.h"
#include "xml/spreadsheet/XLWorksheetScan.h"

namespace {

// ---- cell records at a known position -----------------------------------

bool FitsCell(int row, int column)
{
    // Both limits are inclusive: row 16383 passes and row 16384 does not. The record makers below
    // give an empty string for a cell that fails this, so callers can append the result without a
    // check.
    return row >= 0 && row <= xlrecord::kMaxRow && column >= 0 && column <= xlrecord::kMaxColumn;
}

// The header's length counts the 7 bytes of position and attributes plus the body. A label "in"
// has a body of 3 bytes, its count and two characters, so its length is 10.
std::string CellRecord(uint16_t number, const excelValueAttributes& at, const std::string& body)
{
    std::string out;
    LittleEndianWriter writer(out);
    writer.RecordHeader(number, 7 + body.size());
    writer.WriteBytes(at.Value());
    writer.WriteBytes(body);
    return out;
}

std::string LabelRecord(int row, int column, const std::string& text)
{
    if (!FitsCell(row, column))
        return {};
    // The text's length is kept in one byte ahead of the characters, so the text is cut before the
    // count is written; the two must agree or a reader would lose its place.
    const std::size_t n = std::min(text.size(), xlrecord::kMaxTextBytes);
    std::string body(1, static_cast<char>(n));
    body.append(text, 0, n);
    return CellRecord(xlrecord::kLabel, excelValueAttributes(row, column), body);
}

std::string NumberRecord(int row, int column, double value)
{
    if (!FitsCell(row, column))
        return {};
    return CellRecord(xlrecord::kNumber, excelValueAttributes(row, column), XLBuilder::LENum(value));
}

// A whole number: an INTEGER cell when it fits its unsigned 16 bits, else a
// NUMBER cell.
std::string WholeRecord(int row, int column, long value)
{
    // 65535 is still an INTEGER cell; 65536 and -1 become NUMBER cells.
    if (value < 0 || value > 0xFFFF)
        return NumberRecord(row, column, static_cast<double>(value));
    if (!FitsCell(row, column))
        return {};
    // The cast keeps the 16 bits as they are: 40000 becomes -25536 as a short, and both are
    // written as the bytes 40 9C.
    return CellRecord(xlrecord::kInteger, excelValueAttributes(row, column),
                      XLBuilder::LEInt(static_cast<short>(value)));
}

// The ready characters of a char array.
std::string ReadyText(const QelPtr& value)
{
    QelArray* array = IsArray(value);
    if (!array)
        return {};
    // The ready count sets the length, not a closing zero, so zero bytes inside the text are kept.
    // A value that is no array gives an empty text.
    const uint32_t ready = ArrGetReady(array);
    return ready ? std::string(static_cast<const char*>(ArrData(array)), ready) : std::string();
}

// ---- byte order -----------------------------------------------------------

struct HostOrder {
    bool integersLittle;   // the 16-bit 1 has its 1 in its first byte
    bool doubleHalves;     // the double's 32-bit halves stand swapped
};

HostOrder MeasureHost()
{
    const uint16_t one = 1;
    uint8_t first = 0;
    std::memcpy(&first, &one, 1);
    const bool little = first == 1;
    const double unit = 1.0;
    uint8_t bytes[8];
    std::memcpy(bytes, &unit, 8);
    // 1.0 is 3FF0000000000000 in hex. A little-endian host has the 3F in byte 7, or in byte 3 when
    // the halves are swapped; a big-endian host has it in byte 0, or in byte 4 when they are
    // swapped.
    return {little, little ? bytes[3] == 0x3F : bytes[4] == 0x3F};
}

const HostOrder& Host()
{
    // Measured once, at the first call.
    static const HostOrder order = MeasureHost();
    return order;
}

}  // namespace

std::string XLBuilder::LEInt(short value)
{
    std::string out;
    LittleEndianWriter(out).Write2(value);
    return out;
}

// Brings the host's double to little-endian order in two steps. On a big-endian host with swapped
// halves 1.0 stands as 00 00 00 00 3F F0 00 00; reversing gives 00 00 F0 3F 00 00 00 00, and
// exchanging the halves gives 00 00 00 00 00 00 F0 3F.
std::string XLBuilder::LENum(double value)
{
    uint8_t bytes[8];
    std::memcpy(bytes, &value, 8);
    if (!Host().integersLittle)
        std::reverse(bytes, bytes + 8);
    if (Host().doubleHalves)
        std::rotate(bytes, bytes + 4, bytes + 8);
    return std::string(reinterpret_cast<const char*>(bytes), 8);
}

// ---- life ---------------------------------------------------------------------

XLBuilder::XLBuilder() = default;

XLBuilder::~XLBuilder()
{
    Close();
}

void XLBuilder::Clear()
{
    columns_.clear();
    controls_.clear();
    formulas_.clear();
    walk_.Clear();
    translatable_ = true;
    row_ = 0;
    column_ = 0;
}

// ---- files --------------------------------------------------------------------

std::string XLBuilder::_AbsoluteDevicePath(const std::string& name) const
{
    // The path is made absolute when the file is opened, so ReOpen and the recovery after a failed
    // write find the same file even if the program has changed its directory since.
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        return name;
    const std::string cwd = file_getcwd();
    // The root already ends in a slash, so it gets no second one.
    return cwd == "/" ? "/" + name : cwd + "/" + name;
}

bool XLBuilder::Open(const std::string& name, bool noOverwrite)
{
    // A device path ends at its first zero byte: the name must too, or the
    // extension would be lost and any file could be overwritten.
    const std::string base = name.substr(0, name.find('\0'));
    std::string candidate = base + ".xls";
    // With a.xls and a1.xls present, the loop settles on a2.xls.
    if (noOverwrite)
        for (unsigned n = 1; file_exists(candidate.c_str()) != 0; ++n)
            candidate = base + std::to_string(n) + ".xls";
    Close();
    fileName_ = _AbsoluteDevicePath(candidate);

    file_ = file_open(fileName_.c_str(), 2 | 4);
    if (!file_)
        return false;
    // Nothing is whole yet: if the start records cannot be written, _WriteFailed cuts the file
    // back to zero bytes.
    wholeRecordsEnd_ = 0;
    std::string start;
    LittleEndianWriter writer(start);
    writer.WriteBOF();
    writer.WriteCellFormats();
    _Write(start);
    // _Write returns nothing; a failure shows only in file_, which it has then set to null.
    if (!file_)
        return false;
    Clear();
    outside_ = Outside::None;
    return true;
}

bool XLBuilder::ReOpen(StopPoll* poll)
{
    if (file_)
        return true;
    if (fileName_.empty() || file_exists(fileName_.c_str()) != 1)
        return false;
    std::unique_ptr<QFile> file(file_open(fileName_.c_str(), 1 | 2));
    if (!file)
        return false;
    // The builder takes the file only once it is known whole: a scan that
    // a power off ends leaves it as it was, with no EOF record written.
    const WorksheetScan scan = ScanWorksheet(*file, poll);
    // With a trailing EOF record, writing resumes at that record's first byte, so the next record
    // replaces it; otherwise it resumes at the end of the file.
    const int64_t end = scan.endsWithEOF ? scan.lastRecord : scan.size;
    if (!scan.whole || file_seek(file.get(), static_cast<long>(end), srStart) != 0) {
        file_close(file.get());
        return false;
    }
    // Must be set before the first write: a failed write cuts the file back to this position.
    wholeRecordsEnd_ = end;
    // Until here an early return deletes the QFile through the unique_ptr; from here the builder
    // owns it and deletes it in Close or _WriteFailed.
    file_ = file.release();
    outside_ = Outside::None;
    return true;
}

void XLBuilder::Close()
{
    if (!file_)
        return;
    _Write(xlrecord::EOFBytes());
    if (!file_)
        return;   // the failed write closed it
    file_close(file_);
    // The error is read after file_close, since closing can itself fail, and before the delete,
    // while the QFile still exists.
    if (file_->error() != QFileDevice::NoError) {
        writeFailed_ = true;
        failedFileName_ = fileName_;
    }
    delete file_;
    file_ = nullptr;
}

bool XLBuilder::TakeWriteFailure()
{
    const bool failed = writeFailed_;
    writeFailed_ = false;
    return failed;
}

// The state goes from None to Noted here and to Told in TakeCellOutside. It stays Told until Open
// or ReOpen sets it back, so later cells beyond the sheet are not reported again for this file.
void XLBuilder::_CellOutside()
{
    if (file_ && outside_ == Outside::None)
        outside_ = Outside::Noted;
}

void XLBuilder::_RowOutside(int row)
{
    // Columns count from 0, so 256 columns end at column 255 and fit, while 257 do not. Without
    // columns a row has no cells, and nothing is noted.
    const auto columns = static_cast<int>(columns_.size());
    if (columns > 0 && (row < 0 || row > xlrecord::kMaxRow || columns - 1 > xlrecord::kMaxColumn))
        _CellOutside();
}

bool XLBuilder::TakeCellOutside()
{
    if (outside_ != Outside::Noted)
        return false;
    outside_ = Outside::Told;
    return true;
}

void XLBuilder::_Write(const std::string& bytes)
{
    if (!file_ || bytes.empty())
        return;
    const long size = static_cast<long>(bytes.size());
    // The flush makes a full device show at this write and not at a later one, which
    // wholeRecordsEnd_ relies on. Callers pass whole records only, so the position after a good
    // write is a record boundary.
    if (file_write(file_, bytes.data(), size) != size || !file_->flush()) {
        _WriteFailed();
        return;
    }
    wholeRecordsEnd_ = file_tell(file_);
}

// Leaves file_ null, so the builder counts as closed whether or not the repair works; ReOpen can
// then take the file up again.
void XLBuilder::_WriteFailed()
{
    writeFailed_ = true;
    failedFileName_ = fileName_;
    // The failed file may still hold bytes of the record that did not fit;
    // they go with it. The file is then opened afresh, cut back to its last
    // whole record and closed with EOF if there is room for it.
    file_close(file_);
    delete file_;
    file_ = nullptr;
    QFile* file = file_open(fileName_.c_str(), 1 | 2);
    if (!file)
        return;
    if (file->resize(wholeRecordsEnd_) && file_seek(file, static_cast<long>(wholeRecordsEnd_), srStart) == 0) {
        const std::string& eof = xlrecord::EOFBytes();
        // An EOF record that fits only in part is cut off again, so the file still ends at a whole
        // record.
        if (file_write(file, eof.data(), static_cast<long>(eof.size())) != static_cast<long>(eof.size()) ||
            !file->flush())
            file->resize(wholeRecordsEnd_);
    }
    file_close(file);
    delete file;
}

// ---- bindings -----------------------------------------------------------------

void XLBuilder::AddColumn(const std::string& label, const QelPtr& value, const VariableHold& hold)
{
    int row = 0;
    int column = 0;
    // A value placed as a control gets no column, so Find can still give -1 after this call.
    // Nothing stops the same value from being added twice.
    if (FindControl(value, row, column))
        return;
    columns_.emplace_back(label, value, hold);
}

void XLBuilder::AddColumn(const std::string& label, const QelPtr& value, QelApp* running)
{
    AddColumn(label, value, running ? VariableHold::Find(*running, value) : VariableHold());
}

void XLBuilder::AddColumn(const QelPtr& value, QelApp* running)
{
    std::string module;
    AddColumn(find_name_from_address(running, value.ptr, module), value, running);
}

int XLBuilder::Find(const QelPtr& value) const
{
    // For a value bound to several columns, the first one is given.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].value == value)
            return static_cast<int>(i);
    return -1;
}

bool XLBuilder::FindControl(const QelPtr& value, int& row, int& column) const
{
    for (const Control& control : controls_)
        if (control.value == value) {
            row = static_cast<int>(control.cell & 0xFFFF);
            column = static_cast<int>(control.cell >> 16);
            return true;
        }
    return false;
}

void XLBuilder::AddControl(const QelPtr& value, int row, int column)
{
    // Column 2, row 5 is packed as 2 * 65536 + 5 = 131077; FindControl takes the two halves apart
    // again.
    const uint32_t cell = (static_cast<uint32_t>(column & 0xFFFF) << 16) | static_cast<uint32_t>(row & 0xFFFF);
    for (Control& control : controls_)
        if (control.value == value) {
            // A control placed again moves to its new cell and gets no second entry, so later
            // lookups give the latest cell.
            control.cell = cell;
            return;
        }
    controls_.push_back({value, cell});
}

void XLBuilder::AddControl(const QelPtr& value, const std::string& label, bool newBlock, bool record)
{
    // A control without a block of its own before any block opens one.
    if (newBlock || !haveBlock_) {
        // With the current row at 4, the labels go to row 5, the values to row 6, and the current
        // row ends at 7, below the block. Controls added to the block later use the saved block
        // position and leave the current row alone.
        NextRow();
        blockRow_ = row_;
        blockColumn_ = column_;
        NextRow();
        NextRow();
        haveBlock_ = true;
    } else {
        ++blockColumn_;
    }
    AddItem(blockRow_, blockColumn_, label);
    AddItem(blockRow_ + 1, blockColumn_, &value);
    // A control beyond the sheet has no cell to refer to.
    if (record && FitsCell(blockRow_ + 1, blockColumn_))
        AddControl(value, blockRow_ + 1, blockColumn_);
}

// ---- cells ----------------------------------------------------------------------

namespace {

// Row -1 is the current row; column -1 the current column, which advances.
void Place(int& row, int& column, int currentRow, int& currentColumn)
{
    // Only a column of -1 moves the counter; a column given outright leaves it where it is.
    if (row == -1)
        row = currentRow;
    if (column == -1)
        column = currentColumn++;
}

}  // namespace

void XLBuilder::_Place(int& row, int& column)
{
    // The counter advances before the fit is checked, so a cell beyond the sheet still uses up its
    // column. Building an item therefore changes the builder even when no record comes of it.
    Place(row, column, row_, column_);
    if (!FitsCell(row, column))
        _CellOutside();
}

std::string XLBuilder::BuildItem(int row, int column, const std::string& text)
{
    _Place(row, column);
    return LabelRecord(row, column, text);
}

std::string XLBuilder::BuildItem(int row, int column, double value)
{
    _Place(row, column);
    return NumberRecord(row, column, value);
}

std::string XLBuilder::BuildItem(int row, int column, long value)
{
    _Place(row, column);
    return WholeRecord(row, column, value);
}

void XLBuilder::AddItem(int row, int column, const std::string& text)
{
    _Write(BuildItem(row, column, text));
}

void XLBuilder::AddItem(int row, int column, double value)
{
    _Write(BuildItem(row, column, value));
}

void XLBuilder::AddItem(int row, int column, long value)
{
    _Write(BuildItem(row, column, value));
}

void XLBuilder::AddItem(int row, int column, const QelPtr* value)
{
    if (!value)
        return;
    // An array's cells are gathered and written at once, so a failed write drops them all and not
    // just the last ones.
    std::string records;
    switch (value->type) {
    case qtChar:
    case qtInt:
    case qtLong:
        records = BuildItem(row, column, value->LValue());
        break;
    case qtFloat:
    case qtDouble:
        records = BuildItem(row, column, value->DValue());
        break;
    case qtCharArray:
        records = BuildItem(row, column, ReadyText(*value));
        break;
    case qtIntArray:
    case qtLongArray:
    case qtFloatArray:
    case qtDoubleArray: {
        const QelArray* array = IsArray(*value);
        if (!array)
            break;
        const bool whole = value->type == qtIntArray || value->type == qtLongArray;
        const uint32_t ready = ArrGetReady(array);
        // With a column of -1 each BuildItem call takes the next column, which lays the elements
        // out to the right.
        for (uint32_t i = 0; i < ready; ++i)
            records += whole ? BuildItem(row, column, array->GetLong(i)) : BuildItem(row, column, array->GetDouble(i));
        break;
    }
    default:
        break;
    }
    _Write(records);
}

// ---- rows -------------------------------------------------------------------------

void XLBuilder::NextRow()
{
    ++row_;
    column_ = 0;
}

std::string XLBuilder::GetLabelLine(int row) const
{
    std::string out;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        out += LabelRecord(row, static_cast<int>(i), columns_[i].label);
    return out;
}

std::string XLBuilder::GetDataStatus(int row) const
{
    std::string out;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int column = static_cast<int>(i);
        out += LabelRecord(row, column, formulas_.count(column) ? "out" : "in");
    }
    return out;
}

std::string XLBuilder::_PlainCell(int row, int column, const QelPtr& value) const
{
    // A LONG falls to the default and becomes a NUMBER cell even when it is small, unlike in
    // AddItem, where 5 would be an INTEGER cell.
    switch (value.type) {
    case qtCharArray: return LabelRecord(row, column, ReadyText(value));
    case qtChar:
    case qtInt: return WholeRecord(row, column, value.LValue());
    default: return NumberRecord(row, column, value.DValue());
    }
}

std::string XLBuilder::GetDataLine(int row) const
{
    std::string out;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int column = static_cast<int>(i);
        const NameAddr& bound = columns_[i];
        // The hold is asked before the value is read, as the variable's storage may be gone by the
        // time a row is written; an empty QelPtr then takes its place.
        const QelPtr value = bound.hold.Alive(bound.value) ? bound.value : QelPtr();
        const auto formula = formulas_.find(column);
        if (formula == formulas_.end() || !FitsCell(row, column)) {
            out += _PlainCell(row, column, value);
            continue;
        }
        excelValueAttributes at(row, column);
        at.setLocked(true);
        // A formula is filed once for its column; the row is filled into its placeholders here,
        // anew for each data row.
        const std::string tokens = formula->second.Formula(row);
        // The body is the 8-byte value, a byte of 1, the token length in one byte, then the
        // tokens: 20 token bytes make a body of 30. The one-byte length is why AssignFormula files
        // only formulas that pass Fits.
        std::string body = LENum(value.DValue());
        body += '\x01';
        body += static_cast<char>(tokens.size());
        body += tokens;
        out += CellRecord(xlrecord::kFormula, at, body);
    }
    return out;
}

void XLBuilder::AddFctLabels(bool withStatus)
{
    // Noted before the write, because a failed write closes the file and _CellOutside notes
    // nothing without one.
    _RowOutside(row_);
    _Write(GetLabelLine(row_));
    ++row_;
    if (withStatus) {
        _RowOutside(row_);
        _Write(GetDataStatus(row_));
        ++row_;
    }
}

void XLBuilder::NextObs()
{
    // Returns before the row moves on, whereas AddFctLabels advances the row even with no file
    // open.
    if (!file_)
        return;
    _RowOutside(row_);
    _Write(GetDataLine(row_));
    ++row_;
}
