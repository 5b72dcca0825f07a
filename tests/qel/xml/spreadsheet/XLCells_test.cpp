// Cell records and rows as the builder lays them out, byte for byte.
#include <gtest/gtest.h>

#include "XLProgramFixture.h"
#include "values/QelTypedArrays.h"
#include "values/QelCharArray.h"
#include "xml/spreadsheet/XLRecords.h"

using namespace xltest;

namespace {

// Each record is a type and a length, then row, column, three attribute bytes and the value,
// numbers low byte first. The length counts what follows it: 7 bytes of position and attributes
// plus the value, so 9 for a two-byte integer and 0F for a double.
TEST(XLCells, CellRecordsAreByteExact)
{
    XLBuilder xl;
    // Longer than a label can be: the record's length becomes 7 + 1 + 255 = 263, written 07 01.
    const std::string text300(300, 'x');
    struct Case {
        std::string record;
        std::string expected;
    } cases[] = {
        {xl.BuildItem(0, 0, 65535L), Bytes("02 00 09 00 00 00 00 00 00 00 00 FF FF")},
        {xl.BuildItem(0, 0, 0L), Bytes("02 00 09 00 00 00 00 00 00 00 00 00 00")},
        // Whole numbers outside 0 to 65535 become NUMBER cells.
        {xl.BuildItem(0, 0, -5L), Bytes("03 00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 14 C0")},
        {xl.BuildItem(1, 2, 70000L), Bytes("03 00 0F 00 01 00 02 00 00 00 00") + Double(70000.0)},
        {xl.BuildItem(0x1234, 0x56, 0.5), Bytes("03 00 0F 00 34 12 56 00 00 00 00 00 00 00 00 00 00 E0 3F")},
        {xl.BuildItem(0, 1, std::string()), Bytes("04 00 08 00 00 00 01 00 00 00 00 00")},
        {xl.BuildItem(0, 0, std::string("ab")), Bytes("04 00 0A 00 00 00 00 00 00 00 00 02 61 62")},
        // A text is cut to 255 bytes: length, n and the bytes agree.
        {xl.BuildItem(0, 0, text300), Bytes("04 00 07 01 00 00 00 00 00 00 00 FF") + std::string(255, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.record), Hex(c.expected));
}

// A row or column of -1 stands for the builder's current one. Two NextRow calls make the row 2,
// and each cell placed this way moves the column on by one.
TEST(XLCells, PositionsTakeTheCurrentRowAndAdvanceTheCurrentColumn)
{
    XLBuilder xl;
    xl.NextRow();
    xl.NextRow();
    EXPECT_EQ(Hex(xl.BuildItem(-1, -1, 7L)), "02 00 09 00 02 00 00 00 00 00 00 07 00");
    EXPECT_EQ(Hex(xl.BuildItem(-1, -1, 8L)), "02 00 09 00 02 00 01 00 00 00 00 08 00");
    // An explicit position leaves the counters alone.
    xl.BuildItem(9, 9, 1L);
    // Still where the two -1 cells left them, not at 9.
    EXPECT_EQ(xl.CurrentRow(), 2);
    EXPECT_EQ(xl.CurrentColumn(), 2);
    // Cells beyond the sheet's 16384 rows and 256 columns give no record.
    EXPECT_EQ(xl.BuildItem(16384, 0, 1L), "");
    EXPECT_EQ(xl.BuildItem(0, 256, std::string("a")), "");
    // 65535 has the bits of a 16-bit -1, yet it is refused as a row, not taken as the current one.
    EXPECT_EQ(xl.BuildItem(65535, 0, 1.0), "");
    // The last cell of the sheet is still written: row 16383 is FF 3F, column 255 is FF 00.
    EXPECT_EQ(Hex(xl.BuildItem(16383, 255, 1L)), "02 00 09 00 FF 3F FF 00 00 00 00 01 00");
}

// Several fields share each attribute byte, so a setter must mask its value and leave its
// neighbours as they were. The values passed here are mostly too wide on purpose.
TEST(XLCells, AttributeAccessorsKeepTheirBitsInPlace)
{
    excelValueAttributes at(0x0102, 0x0304);
    EXPECT_EQ(Hex(at.Value()), "02 01 04 03 00 00 00");
    at.setLocked(true);
    at.setHidden(true);
    at.setFormatNum(0x7F);     // low 6 bits
    at.setFontNum(6);          // low 2 bits
    at.setAlignament(0x0F);    // low 3 bits
    at.setBorder(0xFF);        // bits 3 to 6 in place
    at.setShaded(true);
    // C0 is locked 40 plus hidden 80; BF is format 3F plus font 2 shifted up to 80; FF is
    // alignment 07, border 78 and shading 80.
    EXPECT_EQ(Hex(at.Value()), "02 01 04 03 C0 BF FF");
    EXPECT_EQ(at.getFormatNum(), 0x3F);
    EXPECT_EQ(at.getFontNum(), 2);
    EXPECT_EQ(at.getAlignament(), 7);
    // The border is read back in place, not shifted down to 0F.
    EXPECT_EQ(at.getBorder(), 0x78);
    at.setLocked(false);
    at.setBorder(0);
    // Clearing two fields takes 40 from the first byte and 78 from the third; the rest stays.
    EXPECT_EQ(Hex(at.Value()), "02 01 04 03 80 BF 87");
    EXPECT_TRUE(at.getHidden());
    EXPECT_FALSE(at.getLocked());
}

TEST(XLCells, DataRowsWriteEachColumnByItsType)
{
    // The columns are given the addresses of these variables, which are declared before the
    // builder and so outlive it.
    int8_t c = 3;
    int16_t i = -2;
    int64_t l = 12;
    double d = 0.25;
    QelCharArray text(8);
    text.Initialize("hi");
    // A pointer to nothing, for the column whose type has no case of its own.
    QelPtr none;

    XLBuilder xl;
    xl.AddColumn("c", QelPtr(qtChar, &c), VariableHold::Kept());
    xl.AddColumn("i", QelPtr(qtInt, &i), VariableHold::Kept());
    xl.AddColumn("l", QelPtr(qtLong, &l), VariableHold::Kept());
    xl.AddColumn("d", QelPtr(qtDouble, &d), VariableHold::Kept());
    xl.AddColumn("t", QelPtr(qtCharArray, static_cast<ComplexObject*>(&text)), VariableHold::Kept());
    xl.AddColumn("x", none, VariableHold::Kept());
    const std::string expected =
        Bytes("02 00 09 00 04 00 00 00 00 00 00 03 00") +             // Char: INTEGER
        Bytes("03 00 0F 00 04 00 01 00 00 00 00") + Double(-2) +      // Int below 0: NUMBER
        Bytes("03 00 0F 00 04 00 02 00 00 00 00") + Double(12) +      // Long: always NUMBER
        Bytes("03 00 0F 00 04 00 03 00 00 00 00") + Double(0.25) +
        Bytes("04 00 0A 00 04 00 04 00 00 00 00 02 68 69") +          // Char array: LABEL
        Bytes("03 00 0F 00 04 00 05 00 00 00 00") + Double(0);        // anything else: 0
    // The row passed in, 4, goes into each record, and the columns are numbered in the order they
    // were added.
    EXPECT_EQ(Hex(xl.GetDataLine(4)), Hex(expected));

    // Labels are written for all six columns, whatever their type; a one-letter name makes a
    // record length of 7 + 1 + 1 = 9.
    EXPECT_EQ(Hex(xl.GetLabelLine(0)), Hex(Bytes("04 00 09 00 00 00 00 00 00 00 00 01 63") +
                                           Bytes("04 00 09 00 00 00 01 00 00 00 00 01 69") +
                                           Bytes("04 00 09 00 00 00 02 00 00 00 00 01 6C") +
                                           Bytes("04 00 09 00 00 00 03 00 00 00 00 01 64") +
                                           Bytes("04 00 09 00 00 00 04 00 00 00 00 01 74") +
                                           Bytes("04 00 09 00 00 00 05 00 00 00 00 01 78")));
}

TEST(XLCells, NoColumnsGiveAnEmptyRowAndNoFileKeepsTheRowWhereItIs)
{
    XLBuilder xl;
    EXPECT_EQ(xl.GetDataLine(0), "");
    // No file is open here, so this must not move the row.
    xl.NextObs();
    EXPECT_EQ(xl.CurrentRow(), 0);
    // Label rows advance with or without a file.
    xl.AddFctLabels(true);
    EXPECT_EQ(xl.CurrentRow(), 2);
}

// A column is identified by type and address together, and a value that is already a control
// cannot become a column as well.
TEST(XLCells, ColumnsAreFoundByTypeAndAddressAndControlsGetNone)
{
    double a = 0;
    double b = 0;
    XLBuilder xl;
    xl.AddColumn("a", QelPtr(qtDouble, &a), VariableHold::Kept());
    xl.AddColumn("again", QelPtr(qtDouble, &a), VariableHold::Kept());
    // Both columns share this address; the first one added is found.
    EXPECT_EQ(xl.Find(QelPtr(qtDouble, &a)), 0);
    EXPECT_EQ(xl.Find(QelPtr(qtLong, &a)), -1);
    xl.AddControl(QelPtr(qtDouble, &b), 2, 3);
    xl.AddControl(QelPtr(qtDouble, &b), 5, 6);   // the same value: a new cell
    xl.AddColumn("b", QelPtr(qtDouble, &b), VariableHold::Kept());
    // Only "a" and "again" count: "b" was refused because its value is a control.
    EXPECT_EQ(xl.Columns().size(), 2u);
    int row = 0;
    int column = 0;
    ASSERT_TRUE(xl.FindControl(QelPtr(qtDouble, &b), row, column));
    // The later of the two cells given for the control is the one kept.
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 6);
}

// The expected bytes are written out, not computed, so the test does not lean on the host's own
// byte order. For example, 1.0 has the bits 3FF0000000000000 and so ends in F0 3F.
TEST(XLCells, NumbersAreLittleEndianWhateverTheHost)
{
    EXPECT_EQ(Hex(XLBuilder::LENum(1.0)), "00 00 00 00 00 00 F0 3F");
    EXPECT_EQ(Hex(XLBuilder::LENum(-5.0)), "00 00 00 00 00 00 14 C0");
    EXPECT_EQ(Hex(XLBuilder::LEInt(0x1234)), "34 12");
    // Negative numbers are written in two's complement.
    EXPECT_EQ(Hex(XLBuilder::LEInt(-1)), "FF FF");
}

}  // namespace
