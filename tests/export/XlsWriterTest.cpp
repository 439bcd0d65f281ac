// The spreadsheet writer's BIFF8 records, byte by byte, and the limits it guards.
#include "BiffRecords.h"
#include "TestFiles.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"
#include "export/uXLS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace zc {
namespace {

using test::Le16;
using test::Le32;
using test::OfType;
using test::TRecord;

// Builds the workbook stream afresh on each call and parses it, so a test can change the book and
// read it again, as the solid background check does.
std::vector<TRecord> Records(TXlsBook& book) {
    return test::ReadRecords(book.WorkbookStream());
}

// Keeps only the record types, in stream order, so a whole record sequence can be compared in one
// EXPECT_EQ.
std::vector<std::uint32_t> Types(const std::vector<TRecord>& records) {
    std::vector<std::uint32_t> out;
    for (const TRecord& r : records) out.push_back(r.Type);
    return out;
}

// Each int is narrowed to one char, so expected record bodies can be written as byte values
// 0..255.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

// The cell records of a sheet (LABELSST, RK, NUMBER, BLANK, MULBLANK) in order.
std::vector<TRecord> CellRecords(const std::vector<TRecord>& sheet) {
    std::vector<TRecord> out;
    // The five types listed above, in that order; any other record, such as ROW (0x208) or DBCELL
    // (0xD7), is skipped, so the result holds only the cells in the order they were written.
    for (const TRecord& r : sheet)
        if (r.Type == 0xFD || r.Type == 0x27E || r.Type == 0x203 || r.Type == 0x201 || r.Type == 0xBE)
            out.push_back(r);
    return out;
}

// The XF record a cell record points at.
std::string XfOf(const std::vector<TRecord>& records, const TRecord& cell) {
    // Substream -1 is the globals. The 16-bit value at offset 4 of a cell record is its XF index,
    // which counts 0xE0 records from the first one in the globals.
    return OfType(test::Substream(records, -1), 0xE0).at(Le16(cell.Data, 4)).Data;
}

TEST(XlsWriter, EmptySheetHasTheFixedGlobalsOneFontOneRowAndNoStrings) {
    TXlsBook book;
    book.AddSheet("1");
    // Substream -1 holds the globals and substream 0 the first sheet; every later check reads one
    // of these two.
    const std::vector<TRecord> records = Records(book);
    const std::vector<TRecord> globals = test::Substream(records, -1);
    std::vector<std::uint32_t> expected = {0x809, 0xE1, 0xC1, 0xE2, 0x5C,  0x42,  0x161, 0x1C0,
                                           0x13D, 0x9C, 0x19, 0x12, 0x13,  0x1AF, 0x1BC, 0x3D,
                                           0x40,  0x8D, 0x22, 0x0E, 0x1B7, 0xDA};
    expected.insert(expected.end(), 5, 0x31);  // four default fonts and the one listed font
    expected.insert(expected.end(), 9, 0x41E); // the locale's built-in formats
    expected.insert(expected.end(), 21, 0xE0); // style formats only: no cell has a format
    expected.insert(expected.end(), 6, 0x293);
    expected.insert(expected.end(), {0x160, 0x92, 0x85, 0x8C, 0x1C1, 0x0A}); // no SST at all
    EXPECT_EQ(Types(globals), expected);

    const std::vector<TRecord> sheet = test::Substream(records, 0);
    EXPECT_EQ(Types(sheet),
              (std::vector<std::uint32_t>{0x809, 0x20B, 0x0D,  0x0C,  0x0F, 0x11,  0x10, 0x5F, 0x2A,
                                          0x2B,  0x82,  0x80,  0x225, 0x81, 0x14,  0x15, 0x83, 0x84,
                                          0xA1,  0x55,  0x200, 0x208, 0xD7, 0x23E, 0x1D, 0xEF, 0x0A}));
    // The globals' BOF is compared whole, so any change to its fields shows up here.
    EXPECT_EQ(globals[0].Data,
              Bytes({0x00, 0x06, 0x05, 0x00, 0x9D, 0x18, 0xCD, 0x07, 0xC9, 0x80, 0, 0, 0x06, 0x02, 0, 0}));
    // The sheet's BOF is checked only in its 16-bit field at offset 2, which differs from the
    // globals' BOF.
    EXPECT_EQ(Le16(sheet[0].Data, 2), 0x10u);
    const TRecord row = OfType(sheet, 0x208).at(0);
    // A sheet with no cells still gets one ROW record, with a 16-byte body.
    EXPECT_EQ(row.Data, Bytes({0, 0, 1, 0, 1, 0, 0xF0, 0, 0, 0, 0, 0, 0, 0x01, 0x0F, 0}));
    EXPECT_EQ(OfType(sheet, 0x200).at(0).Data, Bytes({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    // INDEX: rows 0..1 and one block whose slot holds the DBCELL's position.
    const TRecord index = OfType(sheet, 0x20B).at(0);
    const TRecord dbcell = OfType(sheet, 0xD7).at(0);
    // INDEX has 16 fixed bytes plus one 4-byte slot per row block: 16 + 1 × 4 = 20 here, and 16 +
    // 3 × 4 in the block test.
    ASSERT_EQ(index.Data.size(), 20u);
    // The 32-bit value at offset 8 is one past the last row: 1 for row 0 here, 70 for rows 0..69
    // in the block test.
    EXPECT_EQ(Le32(index.Data, 8), 1u);
    EXPECT_EQ(Le32(index.Data, 16), dbcell.Pos);
    // The first 32-bit field counts back from the DBCELL to its block's first ROW. Here that is 20
    // bytes, one ROW record of a 4-byte header plus a 16-byte body. The single row's 16-bit offset
    // is 0 because it has no cells.
    EXPECT_EQ(dbcell.Data, Bytes({20, 0, 0, 0, 0, 0}));
    // The sheet's BOF is where BOUNDSHEET says.
    EXPECT_EQ(Le32(OfType(globals, 0x85).at(0).Data, 0), sheet[0].Pos);
    // Only the head and the fixed length of 112 bytes of the 0x5C record are checked.
    EXPECT_EQ(OfType(globals, 0x5C).at(0).Data.substr(0, 7), Bytes({4, 0, 0, 'v', 'o', 'r', 'n'}));
    EXPECT_EQ(OfType(globals, 0x5C).at(0).Data.size(), 112u);
}

TEST(XlsWriter, EqualTextsShareOneString) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    sheet.Cells(0, 0).SetText("abc");
    sheet.Cells(0, 1).SetText(Ru("Жук"));
    sheet.Cells(1, 0).SetText("abc");
    sheet.Cells(2, 0).SetText(""); // empty text: a blank cell, no string
    const std::vector<TRecord> records = Records(book);
    const TRecord sst = OfType(records, 0xFC).at(0);
    EXPECT_EQ(Le32(sst.Data, 0), 3u); // cells with a string
    EXPECT_EQ(Le32(sst.Data, 4), 2u); // unique strings
    // Each SST entry is a 16-bit character count, an option byte of 1 and the characters as
    // UTF-16. Both texts have 3 characters, so each head is 3, 0, 1.
    EXPECT_EQ(sst.Data.substr(8),
              Bytes({3, 0, 1}) + test::Utf16("abc") + Bytes({3, 0, 1}) + test::Utf16(Ru("Жук")));
    const std::vector<TRecord> cells = CellRecords(test::Substream(records, 0));
    ASSERT_EQ(cells.size(), 4u);
    // A LABELSST holds its SST index as a 32-bit value at offset 6. "abc" gets 0 and "Жук" gets 1,
    // and the second "abc" reuses 0 instead of adding a string.
    EXPECT_EQ(Le32(cells[0].Data, 6), 0u);
    EXPECT_EQ(Le32(cells[1].Data, 6), 1u);
    EXPECT_EQ(Le32(cells[2].Data, 6), 0u);
    // The empty text gives a BLANK (0x201) and takes no SST slot.
    EXPECT_EQ(cells[3].Type, 0x201u);
}

TEST(XlsWriter, NumbersGoAsRkWhenTheyComeBackExactlyElseAsNumber) {
    struct TCase {
        double value;
        std::uint32_t rk; // 0: a NUMBER record
    };
    // Whole values in the 30-bit signed range are written as n × 4 + 2. Values with at most two
    // decimals are written as value × 100 × 4 + 3; for example 1.5 gives 150 × 4 + 3 = 603.
    // 536870911 is the largest whole value that fits, so 536870912 falls back to NUMBER.
    // 5368709.05 scales to 536870905 and fits, while 5368709.12 scales to 536870912 and does not.
    const TCase cases[] = {
        {1.5, 150 * 4 + 3},
        {0.123, 0},
        {3.0, 3 * 4 + 2},
        {-2.5, static_cast<std::uint32_t>(-250 * 4 + 3)},
        {0.0, 2},
        {536870911.0, 536870911u * 4 + 2},
        {536870912.0, 0},
        {-536870911.0, static_cast<std::uint32_t>(-536870911 * 4 + 2)},
        {5368709.05, 536870905u * 4 + 3},
        {5368709.12, 0},
        {1e300, 0},
        // 100 times it is exactly 5, but 5 / 100 is 0.05: as an RK the value would change.
        {0.049999999999999996, 0},
        {0.29, 0}, // 100 times it is not whole in double precision
    };
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    int row = 0;
    // One case per row, so the row number in each cell record equals the case index, as the loop
    // checks.
    for (const TCase& c : cases) sheet.Cells(row++, 0).SetFloat(c.value);
    // A date takes the same RK path: 45000.25 × 100 = 4500025, written as 4500025 × 4 + 3.
    sheet.Cells(row, 0).SetDate(45000.25);
    const std::vector<TRecord> cells = CellRecords(test::Substream(Records(book), 0));
    ASSERT_EQ(cells.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(Le16(cells[i].Data, 0), i);
        if (cases[i].rk) {
            ASSERT_EQ(cells[i].Type, 0x27Eu);
            EXPECT_EQ(Le32(cells[i].Data, 6), cases[i].rk);
        } else {
            ASSERT_EQ(cells[i].Type, 0x203u);
            double back;
            // The 8 bytes at offset 6 are copied back into a double. Comparing them with == checks
            // that NUMBER keeps the value bit for bit.
            std::memcpy(&back, cells[i].Data.data() + 6, 8);
            EXPECT_EQ(back, cases[i].value);
        }
    }
    // The date cell is the last cell record, after every case.
    EXPECT_EQ(Le32(cells.back().Data, 6), 4500025u * 4 + 3);
}

TEST(XlsWriter, IntegerCellsPastThirtyBitsAreWrittenAsNumbers) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    const std::int32_t values[] = {0,
                                   -1,
                                   536870911,
                                   -536870912,
                                   536870912,
                                   -536870913,
                                   std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()};
    // The first four values lie in the 30-bit signed range −536870912..536870911; each of the
    // others lies just outside it or at an int32 limit.
    for (int i = 0; i < 8; ++i) sheet.Cells(i, 0).SetInteger(values[i]);
    const std::vector<TRecord> cells = CellRecords(test::Substream(Records(book), 0));
    ASSERT_EQ(cells.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(values[i]);
        if (i < 4) {
            ASSERT_EQ(cells[i].Type, 0x27Eu);
            // The value is cast to unsigned before × 4, so negatives wrap: −1 gives 0xFFFFFFFF × 4
            // + 2 = 0xFFFFFFFE modulo 2³².
            EXPECT_EQ(Le32(cells[i].Data, 6), static_cast<std::uint32_t>(values[i]) * 4 + 2);
        } else {
            ASSERT_EQ(cells[i].Type, 0x203u);
            double back;
            std::memcpy(&back, cells[i].Data.data() + 6, 8);
            // Every int32 converts exactly to double, so == against the value read back is exact.
            EXPECT_EQ(back, values[i]);
        }
    }
}

TEST(XlsWriter, BlankRunsInAdjacentColumnsBecomeOneMulBlank) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    // Columns 0..2 are adjacent blanks with the same format, so they should come out as one
    // MULBLANK record.
    for (int c : {0, 1, 2}) sheet.Cells(0, c).Blank = true;
    sheet.Cells(0, 3).SetInteger(7);
    sheet.Cells(0, 5).Blank = true; // alone: col 4 has no cell
    sheet.Cells(0, 7).SetText("");  // empty text counts as blank
    sheet.Cells(0, 8).Blank = true;
    sheet.Cells(0, 8).Format.FillColor = 13; // its own format
    const std::vector<TRecord> records = Records(book);
    const std::vector<TRecord> cells = CellRecords(test::Substream(records, 0));
    ASSERT_EQ(Types(cells), (std::vector<std::uint32_t>{0xBE, 0x27E, 0x201, 0xBE}));
    // Row 0, first column 0, then one 16-bit XF index of 21 per column, then the last column, 2.
    EXPECT_EQ(cells[0].Data, Bytes({0, 0, 0, 0, 21, 0, 21, 0, 21, 0, 2, 0}));
    // Column 5 has no blank neighbour, so it is a single BLANK record with XF 21.
    EXPECT_EQ(cells[2].Data, Bytes({0, 0, 5, 0, 21, 0}));
    // The empty-text cell in column 7 joins the blank in column 8 into one MULBLANK, even though
    // column 8 has its own XF (22).
    EXPECT_EQ(cells[3].Data, Bytes({0, 0, 7, 0, 21, 0, 22, 0, 8, 0}));
    // The row spans the used columns.
    EXPECT_EQ(OfType(test::Substream(records, 0), 0x208).at(0).Data.substr(0, 6), Bytes({0, 0, 0, 0, 9, 0}));
}

TEST(XlsWriter, NumberFormatsFromDecimalsAndDates) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    sheet.Cells(0, 0).SetFixed(1.25, 0);
    sheet.Cells(1, 0).SetFixed(1.25, 2);
    sheet.Cells(2, 0).SetFixed(1.25, 100); // shown with the format's most decimals
    sheet.Cells(3, 0).SetFixed(2.5, 2);
    sheet.Cells(4, 0).SetDate(40000);
    sheet.Cells(5, 0).SetFixed(1, 3);
    sheet.Cells(5, 0).SetText("t"); // back to text: general format
    sheet.Cells(6, 0).SetFloat(0.5);
    const std::vector<TRecord> records = Records(book);
    const std::vector<TRecord> cells = CellRecords(test::Substream(records, 0));
    // 1 is the whole-number format. 173 is "0.00", shared by both two-decimal cells. 174 is the
    // capped 30-decimal format. 14 is the date. 0 (general) goes to text and SetFloat.
    const std::uint32_t expected[] = {1, 173, 174, 173, 14, 0, 0};
    // Offset 2 of an XF record holds its format number.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Le16(XfOf(records, cells[i]), 2), expected[i]) << "row " << i;
    const std::vector<TRecord> formats = OfType(records, 0x41E);
    // The 9 built-in formats plus the two that cells added, numbered 173 and 174 after the last
    // built-in one, 164.
    ASSERT_EQ(formats.size(), 11u);
    EXPECT_EQ(formats[9].Data, Bytes({173, 0, 4, 0, 1}) + test::Utf16("0.00"));
    EXPECT_EQ(formats[10].Data, Bytes({174, 0, 32, 0, 1}) + test::Utf16("0." + std::string(30, '0')));
    EXPECT_EQ(formats[0].Data, Bytes({5, 0, 21, 0, 1}) + test::Utf16(Ru("#,##0\"р.\";\\-#,##0\"р.\"")));
    EXPECT_EQ(Le16(formats[8].Data, 0), 164u);
}

TEST(XlsWriter, CellFormatRecordHoldsAlignmentBordersAndFill) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    TXlsCell& cell = sheet.Cells(0, 0);
    cell.SetText("x");
    cell.Format.FillColor = 13;
    cell.Format.HorzAlign = 2;
    cell.Format.VertAlign = 1;
    cell.Format.BorderLeft = 1;
    cell.Format.BorderRight = 2;
    cell.Format.BorderBottom = 5;
    cell.Format.BorderRightColor = 0x0000FF;  // red, palette 10
    cell.Format.BorderBottomColor = 0xFF0000; // blue, palette 12
    cell.Format.BorderTopColor = 0x00FF00;    // no top border: colour not written
    cell.Format.SetOrientation(2);
    TXlsCell& plain = sheet.Cells(1, 0);
    plain.SetText("y");
    plain.Format.WrapText = false;
    const std::vector<TRecord> records = Records(book);
    const std::vector<TRecord> cells = CellRecords(test::Substream(records, 0));
    // With 21 style XFs at indexes 0..20, the first cell format is XF 21 and the next distinct one
    // is 22.
    EXPECT_EQ(Le16(cells[0].Data, 4), 21u);
    EXPECT_EQ(Le16(cells[1].Data, 4), 22u);
    // Compared whole, so the packing of alignment, rotation, borders, border colours and fill is
    // all pinned.
    EXPECT_EQ(XfOf(records, cells[0]),
              Bytes({5,    0,    0,    0,    1,    0,    2 + 16 + 8, 90,   0,    0x38,
                     0x21, 0x50, 0x40, 0x05, 0x00, 0x06, 0x00,       0x04, 0x0D, 0x20}));
    EXPECT_EQ(XfOf(records, cells[1]),
              Bytes({5, 0, 0, 0, 1, 0, 0x20, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20}));
    // With a solid background the default format and cells without a fill of their own are white.
    book.SolidBackground = true;
    book.BackgroundColor = 0x00FFFF; // yellow: palette 13
    const std::vector<TRecord> solid = Records(book);
    const std::vector<TRecord> xfs = OfType(solid, 0xE0);
    EXPECT_EQ(xfs[15].Data.substr(16), Bytes({0, 0x04, 0x0D, 0x20}));
    // xfs[21] and xfs[22] are the two cell formats from the indexes above; only their last four
    // bytes, where the fill sits, are compared.
    EXPECT_EQ(xfs[22].Data.substr(16), Bytes({0, 0x04, 0x01, 0x20}));
    EXPECT_EQ(xfs[21].Data.substr(16), Bytes({0, 0x04, 0x0D, 0x20}));
    // XF 0 and XF 16 are compared whole to pin how the solid background changes the style formats.
    EXPECT_EQ(xfs[0].Data,
              Bytes({0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20}));
    EXPECT_EQ(xfs[16].Data,
              Bytes({1, 0, 44, 0, 0xF5, 0xFF, 0x20, 0, 0, 0xF8, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20}));
}

TEST(XlsWriter, FontsAreListedOnceWithTheirColours) {
    struct TCase {
        TXlsColor color;
        std::uint32_t index;
    };
    // Each colour maps to a colour index written in the font record. 0x123456 and 0x80000008 are
    // not matched and get 0.
    const TCase cases[] = {{0x000000, 0},  {0xFFFFFF, 1},  {0x0000FF, 2},  {0xFF0000, 4},
                           {0x00FFFF, 5},  {0xFF00FF, 6},  {0x00FF00, 11}, {0x008000, 17},
                           {0x808000, 21}, {0xC0C0C0, 22}, {0x123456, 0},  {0x80000008, 0}};
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    int row = 0;
    for (const TCase& c : cases) {
        TXlsCell& cell = sheet.Cells(row++, 0);
        cell.Font.Color = c.color;
        cell.SetText("a");
        // The second cell of each pair repeats the colour without text. It shares the first cell's
        // font, so each case adds exactly one font record.
        sheet.Cells(row++, 0).Font.Color = c.color; // the same font again
    }
    TXlsCell& styled = sheet.Cells(row, 1);
    styled.Font.Name = "Arial";
    styled.Font.Size = 8;
    styled.Font.Bold = styled.Font.Italic = styled.Font.Underline = true;
    const std::vector<TRecord> records = Records(book);
    const std::vector<TRecord> fonts = OfType(records, 0x31);
    // Four default fonts, one per case, and one for the styled cell: 4 + 12 + 1 = 17.
    ASSERT_EQ(fonts.size(), 4 + std::size(cases) + 1);
    EXPECT_EQ(fonts[0].Data, Bytes({200, 0, 0, 0, 0xFF, 0x7F, 0x90, 0x01, 0, 0, 0, 0, 204, 0, 9, 1}) +
                                 test::Utf16("Arial Cyr"));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Le16(fonts[4 + i].Data, 4), cases[i].index) << std::hex << cases[i].color;
    EXPECT_EQ(fonts.back().Data,
              Bytes({160, 0, 7, 0, 0, 0, 0xBC, 0x02, 0, 0, 1, 0, 204, 0, 5, 1}) + test::Utf16("Arial"));
    // Cell formats point past the missing font 4.
    const std::vector<TRecord> cells = CellRecords(test::Substream(records, 0));
    // The first case's font is the fifth font record, but its XF font number is 5, not 4, because
    // number 4 is skipped.
    EXPECT_EQ(Le16(XfOf(records, cells[0]), 0), 5u);
    EXPECT_EQ(Le16(XfOf(records, cells[1]), 0), 5u);
    // The styled cell's font comes after the 12 case fonts: 5 + 12 = 17.
    EXPECT_EQ(Le16(XfOf(records, cells.back()), 0), 5u + std::size(cases));
}

TEST(XlsWriter, MergedRangesAreOrderedAndSplitIntoRecords) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    sheet.AddMerge(0, 3, 1, 3);
    sheet.AddMerge(2, 2, 2, 2); // one cell: nothing
    sheet.AddMerge(5, 4, 3, 1); // corners given the other way round
    std::vector<TRecord> merged = OfType(Records(book), 0xE5);
    ASSERT_EQ(merged.size(), 1u);
    // A count of 2, then each range as first row, last row, first column and last column. The
    // ranges are sorted: rows 0..1 column 3, then rows 3..5 columns 1..4, with the reversed
    // corners put in order. The one-cell merge is dropped.
    EXPECT_EQ(merged[0].Data, Bytes({2, 0, 0, 0, 1, 0, 3, 0, 3, 0, 3, 0, 5, 0, 1, 0, 4, 0}));

    for (int count : {1025, 1026}) {
        TXlsBook many;
        TXlsSheet& s = many.AddSheet("1");
        // Each merge spans row i, columns 0..1.
        for (int i = 0; i < count; ++i) s.AddMerge(i, 0, i, 1);
        merged = OfType(Records(many), 0xE5);
        ASSERT_EQ(merged.size(), count == 1025 ? 1u : 2u) << count; // never an empty record
        EXPECT_EQ(Le16(merged[0].Data, 0), 1025u);
        if (count == 1026) {
            // The 1026th range goes alone into a second record: count 1, rows 1025..1025 (0x0401),
            // columns 0..1.
            EXPECT_EQ(merged[1].Data, Bytes({1, 0, 0x01, 0x04, 0x01, 0x04, 0, 0, 1, 0}));
        }
    }

    TXlsBook overlapping;
    TXlsSheet& o = overlapping.AddSheet("1");
    o.AddMerge(0, 0, 1, 5);
    o.AddMerge(3, 0, 4, 5);
    // The first two merges share no cell, so the stream is built.
    EXPECT_NO_THROW(overlapping.WorkbookStream());
    o.AddMerge(1, 5, 3, 6);
    // The third merge covers row 1 column 5, which the first merge also covers. The overlap is
    // found when the stream is built, not when AddMerge is called.
    EXPECT_THROW(overlapping.WorkbookStream(), EXlsError);
}

TEST(XlsWriter, RowBlocksAreIndexedByDbCells) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    for (int r = 0; r < 70; ++r) {
        // Rows 5 and 40 stay empty but lie inside the used range. They still get ROW records, so
        // there are 70 rows.
        if (r == 5 || r == 40) continue; // rows without cells inside the used range
        for (int c = 0; c < 3; ++c) sheet.Cells(r, c).SetInteger(r * 10 + c);
    }
    sheet.SetRowHeight(33, 500);
    const std::vector<TRecord> records = Records(book);
    const std::vector<TRecord> sheetRecords = test::Substream(records, 0);
    const std::vector<TRecord> rows = OfType(sheetRecords, 0x208);
    ASSERT_EQ(rows.size(), 70u);
    EXPECT_EQ(rows[5].Data.substr(0, 6), Bytes({5, 0, 3, 0, 3, 0}));
    // Offset 6 of the ROW record holds the height set for row 33.
    EXPECT_EQ(Le16(rows[33].Data, 6), 500u);
    const std::vector<TRecord> dbcells = OfType(sheetRecords, 0xD7);
    // Rows are grouped 32 to a block: 32 + 32 + 6 rows make 3 DBCELLs.
    ASSERT_EQ(dbcells.size(), 3u);
    const TRecord index = OfType(sheetRecords, 0x20B).at(0);
    ASSERT_EQ(index.Data.size(), 16u + 3 * 4);
    EXPECT_EQ(Le32(index.Data, 8), 70u);
    // The first cell record of each row, or where the next row's cells start when it has none.
    std::vector<std::size_t> rowStart(70, 0);
    const std::vector<TRecord> cells = CellRecords(sheetRecords);
    for (int r = 69; r >= 0; --r) {
        // Row 69 has cells, so the initial 0 is always overwritten by the inner loop.
        rowStart[static_cast<std::size_t>(r)] = r == 69 ? 0 : rowStart[static_cast<std::size_t>(r) + 1];
        for (const TRecord& c : cells)
            if (Le16(c.Data, 0) == static_cast<std::uint32_t>(r)) {
                rowStart[static_cast<std::size_t>(r)] = c.Pos;
                break;
            }
    }
    for (std::size_t b = 0; b < 3; ++b) {
        const TRecord& db = dbcells[b];
        EXPECT_EQ(Le32(index.Data, 16 + 4 * b), db.Pos);
        // The DBCELL's first field is the distance back to the block's first ROW record.
        const std::size_t firstRow = db.Pos - Le32(db.Data, 0);
        EXPECT_EQ(firstRow, rows[32 * b].Pos);
        // The third block holds rows 64..69: 70 − 64 = 6.
        const std::size_t inBlock = std::min<std::size_t>(32, 70 - 32 * b);
        ASSERT_EQ(db.Data.size(), 4 + 2 * inBlock);
        // The walk starts 20 bytes past the block's first ROW, one ROW record's length. Each
        // 16-bit entry then adds the distance to the next row's first cell.
        std::size_t at = firstRow + 20;
        for (std::size_t i = 0; i < inBlock; ++i) {
            at += Le16(db.Data, 4 + 2 * i);
            const std::size_t r = 32 * b + i;
            // Empty rows are skipped: their entry is only checked through the rows that follow.
            if (r != 5 && r != 40) {
                EXPECT_EQ(at, rowStart[r]) << "row " << r;
            }
        }
    }
}

TEST(XlsWriter, StringsAreChunkedIntoContinueRecordsAndLongOnesSplit) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    // "s1000000".."s1001999": 2000 distinct strings of 8 characters, each taking 3 + 2 × 8 = 19
    // bytes in the table.
    for (int i = 0; i < 2000; ++i) sheet.Cells(i, 0).SetText("s" + std::to_string(1000000 + i));
    const std::string longText(5000, '\xC6'); // "Ж"
    sheet.Cells(0, 1).SetText(longText);
    sheet.Cells(1, 1).SetText("after");
    const std::vector<TRecord> records = Records(book);
    std::vector<TRecord> parts;
    for (const TRecord& r : test::Substream(records, -1))
        if (r.Type == 0xFC || r.Type == 0x3C) parts.push_back(r);
    ASSERT_GE(parts.size(), 3u);
    EXPECT_EQ(parts[0].Type, 0xFCu);
    // 2000 short strings, the long text and "after": all 2002 are used once and are unique.
    EXPECT_EQ(Le32(parts[0].Data, 0), 2002u);
    EXPECT_EQ(Le32(parts[0].Data, 4), 2002u);
    // The short strings never cross a record: every record holds whole strings of 3 + 2 x 8 bytes
    // until the long one.
    std::size_t shortSeen = 0;
    std::size_t k = 0;
    for (; k < parts.size() && shortSeen < 2000; ++k) {
        // The SST record may hold 8 bytes of counts besides the 8192 bytes of string data; a
        // CONTINUE holds only string data.
        EXPECT_LE(parts[k].Data.size(), k == 0 ? 8200u : 8192u);
        const std::size_t body = parts[k].Data.size() - (k == 0 ? 8 : 0);
        // A body that divides by 19 holds only whole short strings, so none was split across
        // records.
        EXPECT_EQ(body % 19, 0u) << "record " << k;
        shortSeen += body / 19;
    }
    EXPECT_EQ(shortSeen, 2000u);
    // The long text: its head fills one record, the rest continues after an option byte.
    ASSERT_EQ(k + 1 < parts.size(), true);
    // The long text's head: 0x1388 = 5000 characters, option byte 1.
    EXPECT_EQ(parts[k].Data.substr(0, 3), Bytes({0x88, 0x13, 1}));
    // 3 + 2 × 4094 = 8191 bytes, so the head takes 4094 characters and fills the record.
    EXPECT_EQ(parts[k].Data.size(), 3 + 2 * 4094u);
    // The continuation repeats the option byte before the remaining 5000 − 4094 = 906 characters.
    EXPECT_EQ(parts[k + 1].Data.substr(0, 1), Bytes({1}));
    EXPECT_EQ(parts[k + 1].Data.substr(1, 2 * 906), test::Utf16(std::string(906, '\xC6')));
    // "after" follows directly in the same CONTINUE record.
    EXPECT_EQ(parts[k + 1].Data.substr(1 + 2 * 906), Bytes({5, 0, 1}) + test::Utf16("after"));
}

TEST(XlsWriter, SheetsAreListedAndPointedAt) {
    TXlsBook book;
    TXlsSheet& first = book.AddSheet(Ru("Пробы"));
    TXlsSheet& second = book.AddSheet("B");
    first.Cells(0, 0).SetInteger(1);
    second.Cells(3, 2).SetInteger(2);
    second.Landscape = true;
    second.PaperSize = 8;
    second.SetColWidth(5, 3000);
    second.SetColWidth(1, 70000);
    second.SetColWidth(5, 4000);
    second.PageBreaks = {20, 10, 20};
    const std::vector<TRecord> records = Records(book);
    const std::vector<TRecord> globals = test::Substream(records, -1);
    EXPECT_EQ(OfType(globals, 0x13D).at(0).Data, Bytes({1, 0, 2, 0}));
    const std::vector<TRecord> sheets = OfType(globals, 0x85);
    ASSERT_EQ(sheets.size(), 2u);
    // After the 4-byte stream position come 0, 0, the name length 5 ("Пробы" has 5 letters),
    // option 1, and the name as UTF-16.
    EXPECT_EQ(sheets[0].Data.substr(4), Bytes({0, 0, 5, 1}) + test::Utf16(Ru("Пробы")));
    for (int s = 0; s < 2; ++s) {
        const std::vector<TRecord> sheet = test::Substream(records, s);
        EXPECT_EQ(Le32(sheets[static_cast<std::size_t>(s)].Data, 0), sheet.at(0).Pos);
        // The 16-bit field at offset 0 of the 0x23E record differs between the first sheet and the
        // second.
        EXPECT_EQ(Le16(OfType(sheet, 0x23E).at(0).Data, 0), s == 0 ? 0x06B6u : 0x04B6u);
    }
    const std::vector<TRecord> sheet = test::Substream(records, 1);
    const std::vector<TRecord> cols = OfType(sheet, 0x7D);
    ASSERT_EQ(cols.size(), 2u);
    // Column 1's width of 70000 is clamped to 0xFFFF. The records are ordered by column, although
    // column 5 was set first.
    EXPECT_EQ(cols[0].Data, Bytes({1, 0, 1, 0, 0xFF, 0xFF, 15, 0, 2, 0, 4, 0}));
    // Column 5's second width, 4000 = 0x0FA0, replaces 3000: the last call wins and only one
    // record is written.
    EXPECT_EQ(cols[1].Data, Bytes({5, 0, 5, 0, 0xA0, 0x0F, 15, 0, 2, 0, 4, 0}));
    // {20, 10, 20} becomes two breaks, sorted and with the duplicate dropped: 10, then 20.
    EXPECT_EQ(OfType(sheet, 0x1B).at(0).Data, Bytes({2, 0, 10, 0, 0, 0, 255, 0, 20, 0, 0, 0, 255, 0}));
    const std::string setup = OfType(sheet, 0xA1).at(0).Data;
    ASSERT_EQ(setup.size(), 34u);
    EXPECT_EQ(setup.substr(0, 16), Bytes({8, 0, 100, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0x58, 0x02, 0, 0}));
    // The only cell is at row 3, column 2, so the bounds are 4 rows and 3 columns.
    EXPECT_EQ(OfType(sheet, 0x200).at(0).Data, Bytes({0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 3, 0, 0, 0}));
    // A sheet without page breaks writes no 0x1B record at all.
    EXPECT_TRUE(OfType(test::Substream(records, 0), 0x1B).empty());
}

TEST(XlsWriter, CellsAreFoundWhateverTheOrderTheyWereMadeIn) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    // Rows 99..0 are made in descending order and rows 100..199 in ascending order, so lookup
    // cannot rely on creation order.
    for (int r = 99; r >= 0; --r) sheet.Cells(r, r % 3).SetInteger(r);
    for (int r = 100; r < 200; ++r) sheet.Cells(r, r % 3).SetInteger(r);
    for (int r = 0; r < 200; ++r) {
        EXPECT_EQ(sheet.Cells(r, r % 3).IntValue, r);
        // Cells returns the same cell for the same address; it does not make a second one.
        EXPECT_EQ(&sheet.Cells(r, r % 3), &sheet.Cells(r, r % 3));
    }
    EXPECT_EQ(sheet.CellCount(), 200u);
    EXPECT_EQ(sheet.RowCount(), 200);
    // RowCount is the last row plus one (199 + 1); ColCount covers columns 0..2.
    EXPECT_EQ(sheet.ColCount(), 3);
    EXPECT_EQ(CellRecords(test::Substream(Records(book), 0)).size(), 200u);
    // A new cell copies the sheet's default font.
    sheet.DefaultFont.Size = 12;
    // The new cell at (300, 7) takes the font size set after the existing cells were made;
    // existing cells keep 10.
    EXPECT_EQ(sheet.Cells(300, 7).Font.Size, 12);
    EXPECT_EQ(sheet.Cells(0, 0).Font.Size, 10);
}

TEST(XlsWriter, TheFormatsLimitsAreRefusedWithAnError) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet(Ru("Лист"));
    // Rows 0..65535 and columns 0..255 are accepted; each call here goes one past a bound.
    EXPECT_THROW(sheet.Cells(-1, 0), EXlsError);
    EXPECT_THROW(sheet.Cells(65536, 0), EXlsError);
    EXPECT_THROW(sheet.Cells(0, 256), EXlsError);
    EXPECT_THROW(sheet.SetRowHeight(0, 1), EXlsError);
    EXPECT_THROW(sheet.SetRowHeight(0, 8193), EXlsError);
    EXPECT_THROW(sheet.SetColWidth(300, 10), EXlsError);
    EXPECT_THROW(sheet.AddMerge(0, 0, 65536, 0), EXlsError);
    EXPECT_THROW(sheet.AddPageBreak(70000), EXlsError);
    // Refused: an empty name, 32 characters, ':' '[' ']' '/', and "ЛИСТ", which differs from the
    // existing "Лист" only in case.
    for (const std::string& name : {std::string(), std::string(32, 'a'), std::string("a:b"),
                                    std::string("[x]"), std::string("a/b"), Ru("ЛИСТ")})
        EXPECT_THROW(book.AddSheet(name), EXlsError) << name;
    // None of the refused names was added.
    EXPECT_EQ(book.SheetCount(), 1);

    // What the caller sets in a cell is checked when the workbook is saved.
    const std::function<void(TXlsCell&)> faults[] = {
        [](TXlsCell& c) { c.SetText(std::string(32768, 'a')); },
        [](TXlsCell& c) { c.SetFloat(std::nan("")); },
        [](TXlsCell& c) { c.SetDate(std::numeric_limits<double>::infinity()); },
        [](TXlsCell& c) { c.Format.FillColor = 65; },
        [](TXlsCell& c) { c.Format.BorderTop = 14; },
        [](TXlsCell& c) { c.Format.HorzAlign = 8; },
        [](TXlsCell& c) { c.Font.Size = 0; },
        [](TXlsCell& c) { c.Font.Name = std::string(32, 'F'); },
        [](TXlsCell& c) { c.Font.Name.clear(); },
    };
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        TXlsBook bad;
        TXlsCell& cell = bad.AddSheet("1").Cells(3, 4);
        faults[i](cell);
        // Each fault is in a fresh book, so exactly one bad value causes each throw.
        EXPECT_THROW(bad.WorkbookStream(), EXlsError) << "case " << i;
    }
    TXlsBook none;
    // A book with no sheets cannot be written.
    EXPECT_THROW(none.WorkbookStream(), EXlsError);
    TXlsBook breaks;
    TXlsSheet& s = breaks.AddSheet("1");
    // 1027 breaks on one sheet are refused when the stream is built, not when they are added.
    for (int r = 1; r <= 1027; ++r) s.AddPageBreak(r);
    EXPECT_THROW(breaks.WorkbookStream(), EXlsError);

    // The limits themselves are fine.
    TXlsBook edge;
    // The edge values: a 31-character name, the last cell, 32767 characters of text, a row height
    // of 8192, a 31-character font name and a size of 409.
    TXlsSheet& e = edge.AddSheet(std::string(31, 'z'));
    e.Cells(65535, 255).SetText(std::string(32767, 'q'));
    e.SetRowHeight(65535, 8192);
    e.Cells(0, 0).Font.Name = std::string(31, 'F');
    e.Cells(0, 0).Font.Size = 409;
    const std::vector<TRecord> records = Records(edge);
    // The last row is 65535, so the bound at offset 4 is 65536; it still fits in 32 bits.
    EXPECT_EQ(Le32(OfType(test::Substream(records, 0), 0x200).at(0).Data, 4), 65536u);
    // Every row in the used range 0..65535 gets a ROW record.
    EXPECT_EQ(OfType(test::Substream(records, 0), 0x208).size(), 65536u);
}

TEST(XlsWriter, ProgressReportsEachStage) {
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    for (int r = 0; r < 300; ++r) sheet.Cells(r, 0).SetInteger(r);
    std::vector<std::string> texts;
    std::vector<int> percents;
    book.OnProgressText = [&](TXlsBook& sender, const std::string& text) {
        EXPECT_EQ(&sender, &book);
        texts.push_back(text);
    };
    book.OnProgress = [&](TXlsBook&, int percent) { percents.push_back(percent); };
    test::TTempDir dir;
    book.SaveToFile(dir.File("p.xls"));
    // Six stage texts, in the order the writer goes through them.
    EXPECT_EQ(texts, (std::vector<std::string>{TextByKey("dzsSHrifti"), TextByKey("dzsFormati"),
                                               TextByKey("dzsStili_i_spisok_"), TextByKey("dzsSpisok_strok"),
                                               TextByKey("dzsListi"), TextByKey("dzsZavershenie_soh")}));
    EXPECT_EQ(texts[0], Ru("Шрифты"));
    // Each of the five passes counts up to 100; the file's end is -1.
    EXPECT_EQ(std::count(percents.begin(), percents.end(), 100), 5);
    EXPECT_EQ(percents.back(), -1);
    // The value after a 100 starts a new pass and may be lower, so it is not compared. The final
    // −1 is left out by i + 1 < size.
    for (std::size_t i = 1; i + 1 < percents.size(); ++i)
        if (percents[i - 1] != 100) {
            EXPECT_GE(percents[i], percents[i - 1]);
        }

    TXlsBook empty;
    empty.AddSheet("1");
    int calls = 0;
    empty.OnProgress = [&](TXlsBook&, int) { ++calls; };
    EXPECT_NO_THROW(empty.SaveToFile(dir.File("e.xls")));
    // With no cells, no pass reports a percent; only the final −1 arrives.
    EXPECT_EQ(calls, 1); // only the file's end
}

TEST(XlsWriter, AFailedSaveLeavesTheOldFileAsItWas) {
    test::TTempDir dir;
    const std::string path = dir.File("t.xls");
    TXlsBook book;
    book.AddSheet("1").Cells(0, 0).SetText("old");
    book.SaveToFile(path);
    const std::string before = test::ReadFile(path);
    // The first save must produce a real file of more than 4096 bytes, so the comparison below
    // means something.
    ASSERT_GT(before.size(), 4096u);

    // NaN makes the stream fail to build, and the file on disk must stay byte for byte as it was.
    book.Sheets(0).Cells(1, 0).SetFloat(std::nan(""));
    EXPECT_THROW(book.SaveToFile(path), EXlsError);
    EXPECT_EQ(test::ReadFile(path), before);
    book.Sheets(0).Cells(1, 0).SetFloat(2);
    // A folder that does not exist fails as EZeltaError, not as EXlsError.
    EXPECT_THROW(book.SaveToFile(dir.File("no/such/folder/t.xls")), EZeltaError);
    int files = 0;
    // No temporary or partial file is left beside t.xls.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "t.xls");
    }
    EXPECT_EQ(files, 1);
    // Saving again writes the new content.
    book.SaveToFile(path);
    // The NaN cell now holds 2, so the content differs from the first save.
    EXPECT_NE(test::ReadFile(path), before);
}

TEST(XlsWriter, PaletteLooksColoursUpAndIsWrittenAsRgb) {
    TXlsBook book;
    EXPECT_EQ(book.Palette.IndexOf(0x000000), 8);
    EXPECT_EQ(book.Palette.IndexOf(0x0000FF), 10);
    // Only the low 24 bits are compared, so 0x010000FF still finds red at 10.
    EXPECT_EQ(book.Palette.IndexOf(0x01000000 | 0x0000FF), 10); // the high byte is not compared
    // A colour not in the palette gives 1.
    EXPECT_EQ(book.Palette.IndexOf(0x123456), 1);
    book.Palette.SetColor(63, 0x123456);
    EXPECT_EQ(book.Palette.IndexOf(0x123456), 63);
    book.AddSheet("1");
    std::string palette = OfType(Records(book), 0x92).at(0).Data;
    // A 16-bit count of 56 and one 4-byte entry per colour, for indexes 8..63.
    ASSERT_EQ(palette.size(), 2u + 56 * 4);
    EXPECT_EQ(palette.substr(0, 14), Bytes({56, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0, 0}));
    // Index 63 is entry 63 − 8 = 55, at 2 + 55 × 4; its bytes are the colour's low byte first.
    EXPECT_EQ(palette.substr(2 + 55 * 4), Bytes({0x56, 0x34, 0x12, 0}));
    // Clear drops the sheets and restores the palette, so 0x123456 is no longer found.
    book.Clear();
    EXPECT_EQ(book.SheetCount(), 0);
    EXPECT_EQ(book.Palette.IndexOf(0x123456), 1);
}

} // namespace
} // namespace zc
