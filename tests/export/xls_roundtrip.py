#!/usr/bin/python3
"""Opens the spreadsheet files that zc_xls_sample writes with independent readers (xlrd for the
workbook, olefile for the compound document and its property sets) and checks what they read back.

Usage: xls_roundtrip.py ZC_XLS_SAMPLE table|sheets|longtext|big
The expected contents are computed from row and column numbers, as XlsSample.cpp computes them."""
import os
import struct
import subprocess
import sys
import tempfile

import olefile
import xlrd

UNKNOWN = "неизвестно"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def equal(got, expected, what):
    check(got == expected, f"{what}: got {got!r}, expected {expected!r}")


def property_set(ole, name):
    """The properties of a one-section property-set stream as {id: (type, raw value bytes)}."""
    data = ole.openstream(name).read()
    equal(struct.unpack_from("<HHI", data, 0), (0xFFFE, 0, 0x00020105), name + " header")
    (offset,) = struct.unpack_from("<I", data, 44)
    size, count = struct.unpack_from("<II", data, offset)
    entries = [struct.unpack_from("<II", data, offset + 8 + 8 * i) for i in range(count)]
    ends = [e[1] for e in entries[1:]] + [size]
    props = {}
    for (pid, at), end in zip(entries, ends):
        (ptype,) = struct.unpack_from("<I", data, offset + at)
        props[pid] = (ptype, data[offset + at + 4:offset + end])
    return props


def counted_text(raw, at):
    (n,) = struct.unpack_from("<I", raw, at)
    text = raw[at + 4:at + 4 + n]
    check(text.endswith(b"\0"), "counted text ends in a zero byte")
    return text[:-1].decode("cp1251"), at + 4 + n


def check_container(path, sheet_names):
    check(olefile.isOleFile(path), "a compound document")
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    equal(sorted(ole.listdir()), [["\x05DocumentSummaryInformation"], ["\x05SummaryInformation"], ["WorkBook"]],
          "streams")
    meta = ole.get_metadata()
    equal(meta.codepage, 1251, "code page")
    equal(meta.author, UNKNOWN.encode("cp1251"), "author")
    equal(meta.last_saved_by, UNKNOWN.encode("cp1251"), "last author")
    equal(meta.creating_application, b"Microsoft Excel", "application")
    equal(meta.company, UNKNOWN.encode("cp1251"), "company")
    doc = property_set(ole, "\x05DocumentSummaryInformation")
    ptype, raw = doc[13]
    equal(ptype, 0x101E, "titles type")
    (n,) = struct.unpack_from("<I", raw, 0)
    titles, at = [], 4
    for _ in range(n):
        title, at = counted_text(raw, at)
        titles.append(title)
    equal(titles, sheet_names, "sheet titles")
    ptype, raw = doc[12]
    equal(ptype, 0x100C, "heading pairs type")
    equal(struct.unpack_from("<II", raw, 0), (2, 30), "heading pair")
    heading, at = counted_text(raw, 8)
    equal(heading, "Листы", "heading")
    equal(struct.unpack_from("<II", raw, at), (3, len(sheet_names)), "sheet count")
    return ole


def table(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    equal(book.sheet_names(), ["1"], "sheets")
    sheet = book.sheet_by_index(0)
    equal((sheet.nrows, sheet.ncols), (42, 7), "size")
    equal(sorted(sheet.merged_cells),
          sorted([(0, 2, 0, 1), (0, 2, 1, 2), (0, 2, 5, 6), (0, 2, 6, 7), (0, 1, 2, 5)]), "merged ranges")
    for c in range(7):
        equal(sheet.colinfo_map[c].width, 45 * (5 + c) * 8, f"width of column {c}")
    equal(sheet.rowinfo_map[0].height, 750, "height of row 0")
    equal(sheet.cell_value(0, 2), "Ионный состав воды, мг/дм3", "upper title")
    equal([sheet.cell_value(1, c) for c in (2, 3, 4)], ["Cl", "HCO3", "SO4"], "own titles")
    for c in (0, 1, 5, 6):
        equal(sheet.cell_value(0, c), f"Колонка {c}", f"title {c}")

    def font(r, c):
        return book.font_list[book.xf_list[sheet.cell_xf_index(r, c)].font_index]

    head = book.xf_list[sheet.cell_xf_index(0, 0)]
    equal((font(0, 0).name, font(0, 0).height, font(0, 0).bold), ("Arial", 160, 0), "header font")
    equal(head.alignment.hor_align, 2, "header centred")
    equal(head.alignment.text_wrapped, 1, "header wraps")
    equal((head.border.left_line_style, head.border.right_line_style, head.border.top_line_style,
           head.border.bottom_line_style), (1, 1, 1, 1), "header borders")
    for k in range(1, 41):
        r = k + 1
        expected = [float(k), f"Скв. {100 + k % 9}", k * 1.5, k / 7.0, k * 0.25,
                    "" if k % 4 == 0 else -k * 1000003.0, float(1000000000 + k if k % 2 else -k)]
        equal([sheet.cell_value(r, c) for c in range(7)], expected, f"row {r}")
        if k % 4 == 0:
            equal(sheet.cell_type(r, 5), xlrd.XL_CELL_BLANK, f"blank in row {r}")
        f = font(r, 0)
        equal((f.name, f.height, f.bold, f.italic, f.colour_index),
              ("Arial", 160, int(k % 5 == 0), int(k % 7 == 0), 2 if k % 3 == 0 else 0), f"font of row {r}")
        equal(book.xf_list[sheet.cell_xf_index(r, 1)].alignment.hor_align, 1, f"text left in row {r}")
        equal(book.xf_list[sheet.cell_xf_index(r, 2)].alignment.hor_align, 3, f"number right in row {r}")
        fmt = book.format_map[book.xf_list[sheet.cell_xf_index(r, 4)].format_key].format_str
        equal(fmt, "0.00", f"number format in row {r}")
    check_container(path, ["1"])


def sheets(path):
    names = ["Пробы", "Итоги", "Sheet 3"]
    book = xlrd.open_workbook(path, formatting_info=True)
    equal(book.sheet_names(), names, "sheets")
    for i, name in enumerate(names):
        sheet = book.sheet_by_index(i)
        equal(sheet.cell_value(0, 0), name, f"text of sheet {i}")
        equal(sheet.cell_type(1, 1), xlrd.XL_CELL_DATE, f"date of sheet {i}")
        equal(xlrd.xldate_as_tuple(sheet.cell_value(1, 1), book.datemode)[:3], (2023, 3, 15), f"date of sheet {i}")
        equal(sheet.cell_value(2, 2), float(i + 1), f"number of sheet {i}")
    check_container(path, names)


def longtext(path):
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    for r in range(6):
        chars = []
        while len(chars) < 3000 * (r + 1):
            i = len(chars)
            chars.append(bytes([0xC0 + i % 32]).decode("cp1251") if i % 3 == 0 else chr(ord("a") + i % 26))
        equal(sheet.cell_value(r, 0), "".join(chars), f"long text {r}")
        equal(sheet.cell_value(r, 1), f"short {r}", f"short text {r}")
    check_container(path, ["long"])


def big(path):
    ole = check_container(path, ["big"])
    check(ole.get_size("WorkBook") > 109 * 128 * 512, "the workbook needs DIFAT sectors")
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    equal((sheet.nrows, sheet.ncols), (30000, 27), "size")
    for r in range(30000):
        row = sheet.row_values(r)
        expected = [f"r{r}c{c}" if c % 3 == 0 else r + c / 8.0 + 0.001 for c in range(27)]
        if row != expected:
            equal(row, expected, f"row {r}")
            break


def main():
    sample, kind = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, kind + ".xls")
        subprocess.run([sample, kind, path], check=True)
        {"table": table, "sheets": sheets, "longtext": longtext, "big": big}[kind](path)
    for f in failures:
        print("FAIL:", f)
    print(f"{kind}: {'failed' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
