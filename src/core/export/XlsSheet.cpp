// One worksheet substream: page setup, column widths, the rows in blocks of 32 with their cells and
// DBCELL index records, window settings and merged ranges.
#include "common/Text1251.h"
#include "export/XlsBiff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zc::xls {
namespace {

// Rows are written in groups of this many, and each group gets one slot in the reserved area and
// one DBCELL record, so 70 rows make (70 + 31) / 32 = 3 blocks, the last one holding 6 rows.
constexpr int kRowBlock = 32;
// Merged ranges are split over records of at most this many entries: 2050 ranges fit in two
// records, and 2051 need a third.
constexpr std::size_t kMergesPerRecord = 1025;
// SortedPageBreaks counts this limit after removing duplicates, so a row given twice counts once.
constexpr std::size_t kMaxPageBreaks = 1026;

// The sheet's cells by row, each row's in column order.
struct TRowIndex {
    // Row r's cells are Cells[Start[r]] up to, but not including, Cells[Start[r + 1]]; an empty
    // row has equal bounds.
    std::vector<std::uint32_t> Start; // RowCount + 1 offsets into Cells
    std::vector<const TXlsCell*> Cells;
};

// Works as a counting sort. Each cell adds one to Start[Row + 1], a running sum turns the counts
// into offsets, then the columns are visited by ascending Index so each row's slice comes out in
// column order. For example, cells in rows 0, 0 and 2 of a 3-row sheet give counts [0,2,0,1] and
// offsets [0,2,2,3]. Every cell's Row must be below RowCount(), or Start and next are indexed out
// of range.
TRowIndex IndexRows(const TXlsSheet& sheet) {
    TRowIndex index;
    const auto rows = static_cast<std::size_t>(sheet.RowCount());
    index.Start.assign(rows + 1, 0);
    for (const auto& column : sheet.Columns())
        for (std::size_t i = 0; i < column->CellCount(); ++i)
            ++index.Start[static_cast<std::size_t>(column->Cell(i).Row) + 1];
    for (std::size_t r = 0; r < rows; ++r) index.Start[r + 1] += index.Start[r];
    std::vector<const TXlsCol*> columns;
    for (const auto& column : sheet.Columns()) columns.push_back(column.get());
    std::sort(columns.begin(), columns.end(),
              [](const TXlsCol* a, const TXlsCol* b) { return a->Index < b->Index; });
    index.Cells.resize(index.Start[rows]);
    // One write cursor per row, starting at that row's first slot and moving up as the row's cells
    // are placed.
    std::vector<std::uint32_t> next(index.Start.begin(), index.Start.end() - 1);
    for (const TXlsCol* column : columns)
        for (std::size_t i = 0; i < column->CellCount(); ++i) {
            const TXlsCell& cell = column->Cell(i);
            index.Cells[next[static_cast<std::size_t>(cell.Row)]++] = &cell;
        }
    return index;
}

// A cell record: type, length, row, column, format and `tailBytes` bytes of `tail`, appended at once.
void CellRecord(TBiffWriter& w, std::uint16_t type, const TXlsCell& cell, std::uint64_t tail,
                std::size_t tailBytes) {
    // Holds the 10 bytes of header, row, column and format plus at most 8 tail bytes, so tailBytes
    // must not exceed 8.
    char b[18];
    const auto put16 = [&b](std::size_t at, std::uint32_t v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    put16(0, type);
    // The length counts only the row, column and format fields (6 bytes) and the tail, not the 4
    // bytes of type and length.
    put16(2, static_cast<std::uint32_t>(6 + tailBytes));
    put16(4, static_cast<std::uint32_t>(cell.Row));
    put16(6, static_cast<std::uint32_t>(cell.Col));
    put16(8, static_cast<std::uint32_t>(cell.XFIndex));
    // The tail goes out little-endian, lowest byte first, as do the 16-bit fields.
    for (std::size_t i = 0; i < tailBytes; ++i) b[10 + i] = static_cast<char>((tail >> (8 * i)) & 0xFF);
    w.Data.append(b, 10 + tailBytes);
}

// A whole number in 30 bits goes as an integer RK, a number with two decimals that comes back exactly
// as a hundredth, as an RK divided by 100; anything else as a NUMBER.
void WriteNumber(TBiffWriter& w, const TXlsCell& cell, double value) {
    // The value is shifted left two bits and tagged 2. For example, 7 gives 7 * 4 + 2 = 30, and -1
    // gives 0xFFFFFFFE after the unsigned wrap. The bound lets through integers up to 536870911 in
    // size; -536870912 goes on to the later checks.
    if (value == std::floor(value) && std::fabs(value) < 536870911.75) {
        CellRecord(w, 0x27E, cell, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)) * 4u + 2u, 4);
        return;
    }
    const double hundredfold = value * 100;
    // 1.25 gives hundredfold 125 and is stored as 125 * 4 + 3 = 503. The bound keeps hundredfold
    // inside the same 30-bit range, and the round-trip test keeps values whose product only
    // rounded to a whole number from being stored off by a fraction.
    if (hundredfold == std::floor(hundredfold) && std::fabs(value) < 5368709.1175 &&
        static_cast<double>(static_cast<std::int32_t>(hundredfold)) / 100 == value) {
        CellRecord(w, 0x27E, cell,
                   static_cast<std::uint32_t>(static_cast<std::int32_t>(hundredfold)) * 4u + 3u, 4);
        return;
    }
    // The double's bit pattern is copied unchanged and written as 8 little-endian bytes.
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    CellRecord(w, 0x203, cell, bits, 8);
}

// `cells` must be one row's cells in column order, as IndexRows gives them; `count` may be zero.
void WriteRowCells(TBiffWriter& w, const TXlsSheet& sheet, const TXlsCell* const* cells, std::size_t count) {
    for (std::size_t i = 0; i < count;) {
        const TXlsCell& cell = *cells[i];
        if (cell.IsBlank()) {
            std::size_t j = i + 1;
            while (j < count && cells[j]->IsBlank() && cells[j]->Col == cells[j - 1]->Col + 1) ++j;
            // Blank cells in columns 3, 4 and 5 make one record: the row, first column 3, three
            // format indices, then last column 5. A lone blank cell gets its own record with no
            // tail.
            if (j - i > 1) {
                w.Begin(0xBE);
                w.U16(static_cast<std::uint32_t>(cell.Row));
                w.U16(static_cast<std::uint32_t>(cell.Col));
                for (std::size_t k = i; k < j; ++k) w.U16(static_cast<std::uint32_t>(cells[k]->XFIndex));
                w.U16(static_cast<std::uint32_t>(cells[j - 1]->Col));
                w.End();
            } else {
                CellRecord(w, 0x201, cell, 0, 0);
            }
            i = j;
            continue;
        }
        switch (cell.Kind) {
        case xckText:
            // Only the cell's SSTIndex is written here; the record carries no text bytes.
            CellRecord(w, 0xFD, cell, static_cast<std::uint32_t>(cell.SSTIndex), 4);
            break;
        case xckInteger:
            // The range from -2^29 up to, but not including, 2^29 is what fits in the 30 bits left
            // after the two tag bits.
            if (cell.IntValue >= -(1 << 29) && cell.IntValue < (1 << 29))
                CellRecord(w, 0x27E, cell, static_cast<std::uint32_t>(cell.IntValue) * 4u + 2u, 4);
            else
                WriteNumber(w, cell, static_cast<double>(cell.IntValue)); // past 30 bits: a NUMBER
            break;
        case xckFloat:
        case xckDate:
            // Infinity and NaN are refused with the cell's place, since neither form in
            // WriteNumber can hold them.
            if (!std::isfinite(cell.FloatValue))
                throw EXlsError(Ru("В ячейке не число (бесконечность или NaN): ") + CellPlace(sheet, cell));
            WriteNumber(w, cell, cell.FloatValue);
            break;
        // Any other Kind stops the export rather than leaving the cell out.
        default:
            throw EXlsError(Ru("Неизвестный вид ячейки: ") + CellPlace(sheet, cell));
        }
        ++i;
    }
}

// Ranges that share a cell make a file that spreadsheet programs repair: refuse them.
void CheckMerges(const TXlsSheet& sheet) {
    const std::vector<TXlsMerge>& merges = sheet.Merges();
    // Fewer than two ranges cannot overlap.
    if (merges.size() < 2) return;
    int rows = 0, cols = 0;
    for (const TXlsMerge& m : merges) {
        rows = std::max(rows, m.Row2 + 1);
        cols = std::max(cols, m.Col2 + 1);
    }
    // Ranges that do not overlap cover at most rows x cols cells, so the marking stays within that.
    std::vector<bool> used(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (const TXlsMerge& m : merges)
        for (int r = m.Row1; r <= m.Row2; ++r)
            for (int c = m.Col1; c <= m.Col2; ++c) {
                const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                                       static_cast<std::size_t>(c);
                // The first cell reached twice is reported with 1-based row and column; the ranges
                // are checked in stored order.
                if (used[at])
                    throw EXlsError(Ru("Объединённые области ячеек пересекаются: лист \"") + sheet.Name +
                                    Ru("\", строка ") + std::to_string(r + 1) + Ru(", столбец ") +
                                    std::to_string(c + 1));
                used[at] = true;
            }
}

std::vector<int> SortedPageBreaks(const TXlsSheet& sheet) {
    std::vector<int> rows = sheet.PageBreaks;
    std::sort(rows.begin(), rows.end());
    // Sorting then removing duplicates means only the first and last entries need the range check
    // below.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (!rows.empty() && (rows.front() < 0 || rows.back() >= kXlsMaxRows))
        throw EXlsError(Ru("Разрыв страницы вне листа Excel: лист \"") + sheet.Name + "\"");
    if (rows.size() > kMaxPageBreaks)
        throw EXlsError(Ru("Слишком много разрывов страниц (не более 1026): лист \"") + sheet.Name + "\"");
    return rows;
}

// Each block is written as all its ROW records first, then each row's cells, then a DBCELL record
// that points back to them. The DBCELL's position is patched into the block's slot reserved by
// WriteSheet.
void WriteRows(const TXlsSheet& sheet, TBiffWriter& w, std::size_t indexSlots, TPassProgress& progress) {
    const TRowIndex index = IndexRows(sheet);
    const int rowCount = sheet.RowCount();
    const std::size_t columnSteps = sheet.Columns().size();
    std::uint32_t cellOffsets[kRowBlock];
    for (int first = 0, block = 0; first < rowCount; first += kRowBlock, ++block) {
        const int last = std::min(rowCount, first + kRowBlock);
        // The DBCELL record stores its distance back to this position.
        const std::size_t firstRowPos = w.Pos();
        for (int r = first; r < last; ++r) {
            const std::uint32_t begin = index.Start[static_cast<std::size_t>(r)];
            const std::uint32_t end = index.Start[static_cast<std::size_t>(r) + 1];
            w.Begin(0x208);
            w.U16(static_cast<std::uint32_t>(r));
            // A row with no cells writes ColCount() as both first and last column.
            if (begin == end) {
                w.U16(static_cast<std::uint32_t>(sheet.ColCount()));
                w.U16(static_cast<std::uint32_t>(sheet.ColCount()));
            } else {
                w.U16(static_cast<std::uint32_t>(index.Cells[begin]->Col));
                // The second column field is one past the last used column, so cells in columns 2
                // to 5 write 2 and 6.
                w.U16(static_cast<std::uint32_t>(index.Cells[end - 1]->Col + 1));
            }
            w.U16(static_cast<std::uint32_t>(sheet.RowHeight(r)));
            w.U16(0);
            w.U16(0);
            w.U32(0x000F0100);
            w.End();
        }
        for (int r = first; r < last; ++r) {
            cellOffsets[r - first] = static_cast<std::uint32_t>(w.Pos());
            const std::uint32_t begin = index.Start[static_cast<std::size_t>(r)];
            const std::uint32_t end = index.Start[static_cast<std::size_t>(r) + 1];
            WriteRowCells(w, sheet, index.Cells.data() + begin, end - begin);
            // Progress advances once per sheet column for each row, whether or not the row has
            // cells there.
            for (std::size_t c = 0; c < columnSteps; ++c) progress.Step();
        }
        const std::size_t dbcell = w.Pos();
        w.Begin(0xD7);
        w.U32(static_cast<std::uint32_t>(dbcell - firstRowPos));
        // Each ROW record is 20 bytes (a 4-byte header and 16 bytes of fields), so adding 20 skips
        // the first one.
        std::uint32_t from = static_cast<std::uint32_t>(firstRowPos) + 20; // the block's second ROW record
        for (int r = first; r < last; ++r) {
            // Each entry is a row's cell start minus the previous row's, so a row whose cells took
            // 0 bytes gives 0 for the next entry.
            w.U16(cellOffsets[r - first] - from);
            from = cellOffsets[r - first];
        }
        w.End();
        // Slot `block` sits 4 * block bytes after indexSlots and receives the DBCELL's absolute
        // stream position.
        w.Set32(indexSlots + 4 * static_cast<std::size_t>(block), static_cast<std::uint32_t>(dbcell));
    }
}

} // namespace

// Merges, page breaks and paper size are all checked before WriteBof, so a refused sheet adds
// nothing to `w`.
void WriteSheet(const TXlsSheet& sheet, bool first, TBiffWriter& w, TPassProgress& progress) {
    CheckMerges(sheet);
    const std::vector<int> pageBreaks = SortedPageBreaks(sheet);
    if (sheet.PaperSize < 0 || sheet.PaperSize > 0xFFFF)
        throw EXlsError(Ru("Неверный размер бумаги: лист \"") + sheet.Name + "\"");
    WriteBof(w, 0x10);
    const int rowCount = sheet.RowCount();
    // Rounds up: 0 rows make 0 slots, 1 to 32 rows make 1, 33 rows make 2.
    const std::size_t blocks = (static_cast<std::size_t>(rowCount) + kRowBlock - 1) / kRowBlock;
    w.Begin(0x20B);
    w.U32(0);
    w.U32(0);
    w.U32(static_cast<std::uint32_t>(rowCount));
    w.U32(0);
    // These slots stay zero until WriteRows writes each block's DBCELL position into them.
    const std::size_t indexSlots = w.Pos();
    w.Zeros(4 * blocks);
    w.End();

    w.Record16(0x0D, 1);
    w.Record16(0x0C, 100);
    w.Record16(0x0F, 1);
    w.Record16(0x11, 0);
    w.Begin(0x10);
    w.F64(0.001);
    w.End();
    w.Record16(0x5F, 1);
    w.Record16(0x2A, 0);
    w.Record16(0x2B, 0);
    w.Record16(0x82, 1);
    w.Begin(0x80);
    w.Zeros(8);
    w.End();
    w.Begin(0x225);
    w.U16(0);
    w.U16(255);
    w.End();
    w.Record16(0x81, 0x04C1);
    // The page break record is written only when at least one break was given. Each break spans
    // columns 0 to 255.
    if (!pageBreaks.empty()) {
        w.Begin(0x1B);
        w.U16(static_cast<std::uint32_t>(pageBreaks.size()));
        for (int row : pageBreaks) {
            w.U16(static_cast<std::uint32_t>(row));
            w.U16(0);
            w.U16(255);
        }
        w.End();
    }
    w.Empty(0x14);
    w.Empty(0x15);
    w.Record16(0x83, 0);
    w.Record16(0x84, 0);
    w.Begin(0xA1);
    w.U16(static_cast<std::uint32_t>(sheet.PaperSize));
    w.U16(100);
    w.U16(1);
    w.U16(1);
    w.U16(1);
    // Portrait and landscape differ only in this field.
    w.U16(sheet.Landscape ? 0 : 2);
    w.U16(600);
    w.U16(0);
    w.F64(0.0);
    w.F64(0.0);
    w.U16(1);
    w.End();

    w.Record16(0x55, 8);
    // In column order: readers expect the column records sorted.
    std::vector<TXlsWHItem> widths = sheet.ColWidths();
    // A stable sort keeps entries with equal Index in their stored order.
    std::stable_sort(widths.begin(), widths.end(),
                     [](const TXlsWHItem& a, const TXlsWHItem& b) { return a.Index < b.Index; });
    for (const TXlsWHItem& item : widths) {
        w.Begin(0x7D);
        w.U16(static_cast<std::uint32_t>(item.Index));
        w.U16(static_cast<std::uint32_t>(item.Index));
        // Widths above 0xFFFF are capped to fit the 16-bit field.
        w.U16(static_cast<std::uint32_t>(std::min(item.Value, 0xFFFF)));
        w.U16(15);
        w.U16(2);
        w.U16(4);
        w.End();
    }
    w.Begin(0x200);
    w.U32(0);
    // Row and column counts here are one past the last used index, matching RowCount() and
    // ColCount().
    w.U32(static_cast<std::uint32_t>(rowCount));
    w.U16(0);
    w.U16(static_cast<std::uint32_t>(sheet.ColCount()));
    w.U16(0);
    w.End();

    WriteRows(sheet, w, indexSlots, progress);

    w.Begin(0x23E);
    // The first sheet's flags differ from the others' in one bit.
    w.U16(first ? 0x06B6 : 0x04B6);
    w.U16(0);
    w.U16(0);
    w.U16(64);
    w.U16(0);
    w.U16(0);
    w.U16(0);
    w.U32(0);
    w.End();
    w.Begin(0x1D);
    w.U8(3);
    w.U16(0);
    w.U16(0);
    w.U16(0);
    w.U16(1);
    w.U16(0);
    w.U16(0);
    w.U8(0);
    w.U8(0);
    w.End();

    const std::vector<TXlsMerge>& merges = sheet.Merges();
    // `at` steps by whole records; the last record takes the remainder, `n` = merges.size() - at.
    for (std::size_t at = 0; at < merges.size(); at += kMergesPerRecord) {
        const std::size_t n = std::min(kMergesPerRecord, merges.size() - at);
        w.Begin(0xE5);
        w.U16(static_cast<std::uint32_t>(n));
        for (std::size_t i = at; i < at + n; ++i) {
            w.U16(merges[i].Row1);
            w.U16(merges[i].Row2);
            w.U16(merges[i].Col1);
            w.U16(merges[i].Col2);
        }
        w.End();
    }
    w.Bytes(std::string_view("\xEF\x00\x06\x00\x05\x00\x37\x00\x00\x00", 10));
    w.Empty(0x0A);
}

} // namespace zc::xls
