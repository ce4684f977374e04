#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Reads an .xlsx workbook with openpyxl, independently of the writer, and prints what the
# export tests check, one fact per line, fields separated by tabs:
#   sheet <title>
#   width <column letter> <width in characters, as the spreadsheet's ColumnWidth> <raw xml width>
#   cell <coordinate> <bold 0|1> <horizontal alignment or -> <left,right,top,bottom border styles> <value as JSON>
#        <number format code> <openpyxl's data type: n a number, s a text, f a formula, ...>
#   ignored <kind of error> <the cells where the spreadsheet does not mark it>
# Cells are listed over the used area and one row and one column beyond it. A number's value
# is a JSON number, a text's a JSON string.
import json
import re
import sys
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter

MAX_DIGIT_WIDTH = 7  # pixels of a digit in the default font
PADDING = 5


def characters(width):
    # The file stores the width with the cell padding; the spreadsheet shows it without.
    pixels = int(width * MAX_DIGIT_WIDTH + 0.5)
    return round((pixels - PADDING) / MAX_DIGIT_WIDTH, 2)


def main(path):
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        print("sheet\t" + sheet.title)
    sheet = book.worksheets[0]
    for letter, dim in sorted(sheet.column_dimensions.items()):
        if dim.width:
            # A dimension may cover several columns (min..max).
            for index in range(dim.min or 1, (dim.max or dim.min or 1) + 1):
                print("width\t%s\t%g\t%g" % (get_column_letter(index), characters(dim.width), dim.width))
    rows = sheet.max_row + 1
    cols = sheet.max_column + 1
    for row in sheet.iter_rows(min_row=1, max_row=rows, min_col=1, max_col=cols):
        for cell in row:
            b = cell.border
            borders = ",".join(str(side.style) if side is not None and side.style else "-"
                               for side in (b.left, b.right, b.top, b.bottom))
            print("cell\t%s\t%d\t%s\t%s\t%s\t%s\t%s" % (
                cell.coordinate,
                1 if cell.font is not None and cell.font.b else 0,
                cell.alignment.horizontal or "-",
                borders,
                json.dumps(cell.value, ensure_ascii=False),
                cell.number_format,
                cell.data_type))
    # The reader keeps no ignored errors: they come from the sheet's own XML.
    with zipfile.ZipFile(path) as archive:
        xml = archive.read("xl/worksheets/sheet1.xml").decode("utf-8")
    for element in re.findall(r"<ignoredError\b[^>]*>", xml):
        sqref = re.search(r'sqref="([^"]*)"', element).group(1)
        for kind in re.findall(r'(\w+)="1"', element):
            print("ignored\t%s\t%s" % (kind, sqref))


if __name__ == "__main__":
    main(sys.argv[1])
