// Writes the sample workbooks that xls_roundtrip.py opens with independent readers.
// Usage: zc_xls_sample table|sheets|longtext|big FILE
// The contents are computed from the row and column numbers; the script computes the same.
#include "app/BuiltInDictionary.h"
#include "common/Errors.h"
#include "common/Text1251.h"
#include "export/uXLS.h"

#include <cstdio>
#include <string>

using namespace zc;

namespace {

// A table laid out as the sample tables are saved: a two-line header with a merged upper title over
// columns 2..4, the other header cells merged over both lines, then data rows of text and numbers.
void Table(TXlsBook& book) {
    TXlsSheet& sheet = book.AddSheet("1");
    sheet.SetRowHeight(0, 750);
    TXlsFont header;
    header.Name = "Arial";
    header.Size = 8;
    const int columns = 7;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < 2; ++r) {
            TXlsCell& cell = sheet.Cells(r, c);
            cell.Font = header;
            cell.Format.HorzAlign = 2;
            cell.Format.BorderLeft = cell.Format.BorderRight = cell.Format.BorderTop =
                cell.Format.BorderBottom = 1;
        }
        sheet.SetColWidth(c, 45 * (5 + c) * 8);
        if (c >= 2 && c <= 4) {
            if (c == 2) sheet.Cells(0, c).SetText(Ru("Ионный состав воды, мг/дм3"));
            sheet.Cells(1, c).SetText(std::string(c == 2 ? "Cl" : c == 3 ? "HCO3" : "SO4"));
        } else {
            sheet.Cells(0, c).SetText(Ru("Колонка ") + std::to_string(c));
            sheet.AddMerge(0, c, 1, c);
        }
    }
    sheet.AddMerge(0, 2, 0, 4);
    for (int k = 1; k <= 40; ++k) {
        const int row = k + 1;
        TXlsFont data = header;
        data.Bold = k % 5 == 0;
        data.Italic = k % 7 == 0;
        data.Color = k % 3 == 0 ? 0x0000FF : 0; // red
        for (int c = 0; c < columns; ++c) {
            TXlsCell& cell = sheet.Cells(row, c);
            cell.Font = data;
            cell.Format.HorzAlign = c == 1 ? 1 : 3;
        }
        sheet.Cells(row, 0).SetInteger(k);
        sheet.Cells(row, 1).SetText(Ru("Скв. ") + std::to_string(100 + k % 9));
        sheet.Cells(row, 2).SetFloat(k * 1.5);
        sheet.Cells(row, 3).SetFloat(k / 7.0);
        sheet.Cells(row, 4).SetFixed(k * 0.25, 2);
        if (k % 4 == 0)
            sheet.Cells(row, 5).Blank = true;
        else
            sheet.Cells(row, 5).SetFloat(-k * 1000003.0);
        sheet.Cells(row, 6).SetInteger(k % 2 ? 1000000000 + k : -k);
    }
}

// Three sheets with their own names and a date.
void Sheets(TXlsBook& book) {
    for (const char* name : {"Пробы", "Итоги", "Sheet 3"}) {
        TXlsSheet& sheet = book.AddSheet(Ru(name));
        sheet.Cells(0, 0).SetText(Ru(name));
        sheet.Cells(1, 1).SetDate(45000);
        sheet.Cells(2, 2).SetInteger(book.SheetCount());
    }
}

// Texts longer than one record.
void LongText(TXlsBook& book) {
    TXlsSheet& sheet = book.AddSheet("long");
    for (int r = 0; r < 6; ++r) {
        std::string text;
        for (int i = 0; text.size() < static_cast<std::size_t>(3000 * (r + 1)); ++i)
            text += static_cast<char>(i % 3 == 0 ? '\xC0' + i % 32 : 'a' + i % 26);
        sheet.Cells(r, 0).SetText(text);
        sheet.Cells(r, 1).SetText("short " + std::to_string(r));
    }
}

// A table past 109 FAT sectors (about 7 MB), so the FAT needs DIFAT sectors.
void Big(TXlsBook& book) {
    TXlsSheet& sheet = book.AddSheet("big");
    for (int r = 0; r < 30000; ++r)
        for (int c = 0; c < 27; ++c) {
            TXlsCell& cell = sheet.Cells(r, c);
            if (c % 3 == 0)
                cell.SetText("r" + std::to_string(r) + "c" + std::to_string(c));
            else
                cell.SetFloat(r + c / 8.0 + 0.001);
        }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zc_xls_sample table|sheets|longtext|big FILE\n");
        return 2;
    }
    LoadBuiltInDictionary();
    const std::string kind = argv[1];
    try {
        TXlsBook book;
        if (kind == "table")
            Table(book);
        else if (kind == "sheets")
            Sheets(book);
        else if (kind == "longtext")
            LongText(book);
        else if (kind == "big")
            Big(book);
        else {
            std::fprintf(stderr, "unknown sample %s\n", kind.c_str());
            return 2;
        }
        book.SaveToFile(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Cp1251ToUtf8(ExceptionText(e)).c_str());
        return 1;
    }
    return 0;
}
