/*
 * Builds the seven bytes that open a cell record; row 258 gives 02 01.
 */
#include "xml/spreadsheet/XLRecords.h"

std::string excelValueAttributes::Value() const
{
    std::string bytes;
    LittleEndianWriter out(bytes);
    out.Write2(row_);
    out.Write2(column_);
    out.Write1(attr1_);
    out.Write1(attr2_);
    out.Write1(attr3_);
    return bytes;
}
