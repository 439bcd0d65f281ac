#!/usr/bin/python3
"""Saves a sample table through zcalc run samples (DBGridEh1=@FILE xls=OUT) and opens the spreadsheet
with an independent reader, xlrd: the titles in two rows with the ion columns under one merged title,
every sample's shown texts, the column widths, the fonts and the alignment.

Usage: samples_xls.py ZCALC SAMPLE_FILE"""
import os
import subprocess
import sys
import tempfile

import xlrd

failures = []


def equal(got, expected, what):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


zcalc, samples = sys.argv[1], sys.argv[2]
with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "samples.xls")
    run = subprocess.run([zcalc, "run", "samples", "DBGridEh1=@" + samples, "xls=" + out],
                         capture_output=True, text=True, check=True)
    grid = run.stdout.split("DBGridEh1=", 1)[1].split("\n", 1)[0]
    rows = [r.split("\t") for r in grid.split("\\n")]
    book = xlrd.open_workbook(out, formatting_info=True)
    equal(book.nsheets, 1, "sheets")
    sheet = book.sheet_by_index(0)
    equal(sheet.name, "1", "sheet name")
    equal(sheet.nrows, 2 + len(rows), "rows")
    equal(sheet.ncols, 27, "columns")
    # Two title rows: the ion columns under one merged title, every other title over both rows.
    equal(sheet.cell_value(0, 10), "Ионный состав воды, мг/дм3", "upper title")
    equal([sheet.cell_value(1, c) for c in range(10, 16)], ["Cl", "HCO3", "SO4", "Ca", "Mg", "Na+K"], "ions")
    equal([sheet.cell_value(0, c) for c in range(11, 16)], [""] * 5, "upper title once")
    merges = sorted(sheet.merged_cells)
    expected = sorted([(0, 2, c, c + 1) for c in list(range(10)) + list(range(16, 27))] + [(0, 1, 10, 16)])
    equal(merges, expected, "merged ranges")
    equal(sheet.cell_value(0, 0), "Номер пробы", "first title")
    equal(sheet.cell_value(0, 23), "Показатель стабильности по РД СибНИИНП", "index title")
    equal(sheet.rowinfo_map[0].height, 750, "title row height")
    equal(sheet.colinfo_map[0].width, 45 * (5 * 6 + 8), "width of a 5-character column")
    equal(sheet.colinfo_map[23].width, 45 * (10 * 6 + 8), "width of a 10-character column")
    # The samples: each cell the grid's shown text, Arial 8, text fields to the left, the rest right.
    for r, row in enumerate(rows):
        equal([sheet.cell_value(r + 2, c) for c in range(27)], row, f"sample {r + 1}")
    for (r, c, align) in [(0, 0, 2), (1, 12, 2), (2, 2, 1), (2, 3, 1), (2, 4, 3), (2, 24, 3)]:
        xf = book.xf_list[sheet.cell_xf_index(r, c)]
        font = book.font_list[xf.font_index]
        equal((font.name, font.height), ("Arial", 160), f"font of ({r}, {c})")
        equal(xf.alignment.hor_align, align, f"alignment of ({r}, {c})")
    xf = book.xf_list[sheet.cell_xf_index(0, 5)]
    equal((xf.border.left_line_style, xf.border.top_line_style), (1, 1), "title borders")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
