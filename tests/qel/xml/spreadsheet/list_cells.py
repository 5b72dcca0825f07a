# Lists the cells of a worksheet file as desktop spreadsheet readers see
# them, with no reader told the file's character set.
#
#   python3 list_cells.py FILE
#     one line "row column kind value" per cell that is not empty, as the
#     reader of the python3-xlrd package reads it (a formula cell gives the
#     value the file holds for it);
#   python3 list_cells.py --gnumeric [--recalc] FILE
#     reads the file with Gnumeric's converter (ssconvert) as well and
#     compares every cell with the first reader's: one line per cell that
#     differs, then "cells: N". With --recalc Gnumeric computes every formula
#     anew, so formula cells compare Gnumeric's result with the value the
#     file holds. A converter's message is printed too.
import csv
import math
import os
import subprocess
import sys
import tempfile

import xlrd

sys.stdout.reconfigure(encoding="utf-8")


def xlrd_cells(path):
    with open(os.devnull, "w") as quiet:
        book = xlrd.open_workbook(path, logfile=quiet)
    sheet = book.sheet_by_index(0)
    cells = {}
    for row in range(sheet.nrows):
        for column in range(sheet.ncols):
            cell = sheet.cell(row, column)
            if cell.ctype != xlrd.XL_CELL_EMPTY:
                cells[(row, column)] = (xlrd.sheet.ctype_text[cell.ctype], cell.value)
    return cells


def listing(path):
    for (row, column), (kind, value) in sorted(xlrd_cells(path).items()):
        if isinstance(value, str) and len(value) > 20:
            value = "%d bytes" % len(value)
        print(row, column, kind, repr(value))


def gnumeric_cells(path, recalc, origin):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "cells.csv")
        command = ["ssconvert"] + (["--recalc"] if recalc else []) + [path, out]
        run = subprocess.run(command, capture_output=True, text=True, timeout=60,
                             env=dict(os.environ, LC_ALL="C.UTF-8"))
        for line in (run.stdout + run.stderr).splitlines():
            print("ssconvert:", line)
        if run.returncode != 0 or not os.path.exists(out):
            return {}
        with open(out, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
    # The file holds the sheet's used range, from its first row and column.
    top, left = origin
    return {(top + r, left + c): text for r, row in enumerate(rows) for c, text in enumerate(row) if text != ""}


def alike(kind, value, text):
    if kind == "text":
        return text == value
    try:
        shown = float(text)
    except ValueError:
        return False
    return math.isclose(shown, value, rel_tol=1e-12, abs_tol=1e-12)


def compare(path, recalc):
    first = xlrd_cells(path)
    used = [cell for cell, (kind, value) in first.items() if value != ""]
    origin = (min(r for r, c in used), min(c for r, c in used)) if used else (0, 0)
    second = gnumeric_cells(path, recalc, origin)
    for cell in sorted(set(first) | set(second)):
        kind, value = first.get(cell, ("empty", ""))
        text = second.get(cell, "")
        if not alike(kind, value, text):
            print("%d %d: xlrd %s %r, gnumeric %r" % (cell[0], cell[1], kind, value, text))
    print("cells:", len(first))


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if arguments and arguments[0] == "--gnumeric":
        recalc = len(arguments) > 1 and arguments[1] == "--recalc"
        compare(arguments[-1], recalc)
    else:
        listing(arguments[0])
