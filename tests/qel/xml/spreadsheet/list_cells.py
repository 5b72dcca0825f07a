# Lists the cells of a worksheet file as a desktop spreadsheet reader sees
# them: one line "row column kind value" per cell that is not empty.
# Usage: python3 list_cells.py FILE
import os
import sys

import xlrd

with open(os.devnull, "w") as quiet:
    book = xlrd.open_workbook(sys.argv[1], encoding_override="latin-1", logfile=quiet)
sheet = book.sheet_by_index(0)
for row in range(sheet.nrows):
    for column in range(sheet.ncols):
        cell = sheet.cell(row, column)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        value = cell.value
        if isinstance(value, str) and len(value) > 20:
            value = "%d bytes" % len(value)
        print(row, column, xlrd.sheet.ctype_text[cell.ctype], repr(value))
