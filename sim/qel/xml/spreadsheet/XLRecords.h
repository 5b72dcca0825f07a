#pragma once

#include <cstdint>
#include <string>

// The record layer of the worksheet files the spreadsheet builder writes:
// a file is a sequence of records, each a 16-bit record number, a 16-bit
// payload length and the payload, every number least significant byte first
// whatever the host's byte order.

namespace xlrecord {

constexpr uint16_t kBOF = 0x0009;
constexpr uint16_t kInteger = 0x0002;
constexpr uint16_t kNumber = 0x0003;
constexpr uint16_t kLabel = 0x0004;
constexpr uint16_t kFormula = 0x0006;
constexpr uint16_t kEOF = 0x000A;
constexpr uint16_t kCodePage = 0x0042;
constexpr uint16_t kFont = 0x0031;
constexpr uint16_t kFormat = 0x0043;   // XF: a cell format
constexpr uint16_t kWorksheet = 0x0010;

// The code page of the files' texts: ISO 8859-1 (by its number 819, which
// every common reader maps to that character set), the characters the
// instrument's display shows for the codes above 127, its few symbols
// apart. A text is written byte for byte.
constexpr uint16_t kTextCodePage = 819;

// The whole EOF record, which closes every file.
inline const std::string& EOFBytes()
{
    static const std::string bytes("\x0A\x00\x00\x00", 4);
    return bytes;
}

// A sheet has 16384 rows and 256 columns, the most its readers take (and
// what a formula's references reach): a cell beyond them is not written. A
// LABEL holds at most 255 text bytes and a FORMULA at most 255 token bytes.
constexpr int kMaxRow = 0x3FFF;
constexpr int kMaxColumn = 0xFF;
constexpr std::size_t kMaxTextBytes = 255;
constexpr std::size_t kMaxTokenBytes = 255;

}  // namespace xlrecord

// Appends numbers to a record under construction, least significant byte
// first.
class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::string& out) : out_(out) {}

    void Write1(int value) { out_ += static_cast<char>(value & 0xFF); }
    void Write2(int value)
    {
        Write1(value);
        Write1(value >> 8);
    }
    void WriteBytes(const std::string& bytes) { out_ += bytes; }

    // A record's number and payload length.
    void RecordHeader(uint16_t number, std::size_t payloadLength)
    {
        Write2(number);
        Write2(static_cast<int>(payloadLength));
    }
    // The two fixed records: BOF and EOF. The BOF payload is the format's
    // version word (2) and then its kind of sheet (0010h, a worksheet):
    // readers take the sheet kind from the second word.
    void WriteBOF() { WriteBOF(0x0002, xlrecord::kWorksheet); }
    void WriteBOF(int first, int second)
    {
        RecordHeader(xlrecord::kBOF, 4);
        Write2(first);
        Write2(second);
    }
    void WriteEOF() { RecordHeader(xlrecord::kEOF, 0); }
    // What readers need before the first cell: the texts' code page, one
    // font and the cell format every cell names (format 0: attribute bits
    // 0-5 of its cells are 0), plain, with font 0.
    void WriteCellFormats()
    {
        RecordHeader(xlrecord::kCodePage, 2);
        Write2(xlrecord::kTextCodePage);
        static const std::string kFontName = "Arial";
        RecordHeader(xlrecord::kFont, 5 + kFontName.size());
        Write2(200);   // height in twentieths of a point
        Write2(0);     // neither bold, italic, underlined nor struck out
        Write1(static_cast<int>(kFontName.size()));
        WriteBytes(kFontName);
        RecordHeader(xlrecord::kFormat, 4);
        Write1(0);   // font 0
        Write1(0);
        Write1(0);   // number format 0 (general), neither locked nor hidden
        Write1(0);   // general alignment, no borders, no shading
    }

private:
    std::string& out_;
};

// The position and the three attribute bytes of one cell, as every cell
// record begins.
class excelValueAttributes {
public:
    excelValueAttributes() = default;
    excelValueAttributes(int row, int column) : row_(row), column_(column) {}

    int getRow() const { return row_; }
    void setRow(int row) { row_ = row; }
    int getColumn() const { return column_; }
    void setColumn(int column) { column_ = column; }

    // Byte 1: bit 7 formula hidden, bit 6 cell locked.
    void setHidden(bool on) { SetBits(attr1_, 0x80, on ? 0x80 : 0); }
    bool getHidden() const { return attr1_ & 0x80; }
    void setLocked(bool on) { SetBits(attr1_, 0x40, on ? 0x40 : 0); }
    bool getLocked() const { return attr1_ & 0x40; }
    // Byte 2: bits 0-5 number-format index, bits 6-7 font index.
    void setFormatNum(int format) { SetBits(attr2_, 0x3F, format & 0x3F); }
    int getFormatNum() const { return attr2_ & 0x3F; }
    void setFontNum(int font) { SetBits(attr2_, 0xC0, (font & 0x03) << 6); }
    int getFontNum() const { return attr2_ >> 6; }
    // Byte 3: bits 0-2 horizontal alignment, bits 3-6 border flags (taken
    // and given in place), bit 7 shaded.
    void setAlignament(int alignment) { SetBits(attr3_, 0x07, alignment & 0x07); }
    int getAlignament() const { return attr3_ & 0x07; }
    void setBorder(int border) { SetBits(attr3_, 0x78, border & 0x78); }
    int getBorder() const { return attr3_ & 0x78; }
    void setShaded(bool on) { SetBits(attr3_, 0x80, on ? 0x80 : 0); }
    bool getShaded() const { return attr3_ & 0x80; }

    // The 7-byte cell header: row, column, attribute bytes 1 to 3.
    std::string Value() const;

private:
    static void SetBits(uint8_t& byte, uint8_t mask, int bits)
    {
        byte = static_cast<uint8_t>((byte & ~mask) | (bits & mask));
    }

    int row_ = 0;
    int column_ = 0;
    uint8_t attr1_ = 0;
    uint8_t attr2_ = 0;
    uint8_t attr3_ = 0;
};
