/*
 * Holds the workbook model in memory and saves it as an Excel 97-2003 file. TXlsSheet::Cells looks
 * up a column through colSlot_, then finds or appends the cell in that TXlsCol and widens the
 * sheet's row, column and cell counts. A column stores its cells in fixed blocks and finds them by
 * binary search until a row arrives out of order; from then on it uses a row-to-position map.
 * Sheet and book setters check Excel's limits and throw EXlsError with a message built through Ru.
 * SaveToFile builds the workbook stream (globals, then each sheet with its start offset patched
 * in) and wraps it in an OLE2 container.
 */
#include "export/uXLS.h"

#include "common/MultiLang.h"
#include "common/Text1251.h"
#include "export/Ole2Container.h"
#include "export/XlsBiff.h"

#include <algorithm>

namespace zc {
namespace {

// The format's default colours of indices 8..63, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 56> kDefaultPaletteRgb = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

std::string Place(int row, int col) {
    return Ru("строка ") + std::to_string(row + 1) + Ru(", столбец ") + std::to_string(col + 1);
}

void CheckCell(int row, int col) {
    if (row < 0 || row >= kXlsMaxRows || col < 0 || col >= kXlsMaxCols)
        throw EXlsError(Ru("Ячейка вне листа Excel (не более 65536 строк и 256 столбцов): ") +
                        Place(row, col));
}

} // namespace

// ---- Palette ----------------------------------------------------------------------------------------

void TXLSPalette::Reset() {
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        const std::uint32_t rgb = kDefaultPaletteRgb[i];
        // Swaps the byte order from 0xRRGGBB to 0xBBGGRR, so 0xFF0000 is stored as 0x0000FF.
        // colors_ must not be longer than the 56-entry table.
        colors_[i] = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }
}

int TXLSPalette::IndexOf(TXlsColor color) const {
    for (std::size_t i = 0; i < colors_.size(); ++i)
        if ((colors_[i] & 0xFFFFFF) == (color & 0xFFFFFF)) return static_cast<int>(i) + 8;
    // A colour not in the palette yields 1.
    return 1;
}

// ---- Cells ------------------------------------------------------------------------------------------

void TXlsCell::SetText(const std::string& text) {
    Text = text;
    Kind = xckText;
    Blank = false;
    // Every setter resets FormatIndex to 0 and clears Blank, so the format follows the last value
    // set.
    Format.FormatIndex = 0;
}

void TXlsCell::SetInteger(std::int32_t value) {
    IntValue = value;
    Format.FormatIndex = 0;
    Kind = xckInteger;
    Blank = false;
}

void TXlsCell::SetFloat(double value) {
    FloatValue = value;
    Format.FormatIndex = 0;
    Kind = xckFloat;
    // Clearing FixedDecimals here means that after SetFixed, a later SetFloat drops the fixed
    // decimals; Decimals itself is left as it was.
    FixedDecimals = false;
    Blank = false;
}

void TXlsCell::SetFixed(double value, int decimals) {
    FloatValue = value;
    Format.FormatIndex = 0;
    Kind = xckFloat;
    FixedDecimals = true;
    Decimals = decimals;
    Blank = false;
}

void TXlsCell::SetDate(double dayNumber) {
    FloatValue = dayNumber;
    Format.FormatIndex = 0;
    // A date is kept as a day number in FloatValue and is written like any other number.
    Kind = xckDate;
    Blank = false;
}

TXlsCell* TXlsCol::Find(int row) {
    // No cell lies past the highest row added so far.
    if (row > maxRow_) return nullptr;
    if (!ascending_) {
        auto it = byRow_.find(row);
        return it == byRow_.end() ? nullptr : &Cell(it->second);
    }
    // In ascending mode the rows were added in nondecreasing order, so this lower-bound search
    // finds the first cell whose Row is not below `row`.
    std::size_t lo = 0, hi = count_;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (Cell(mid).Row < row)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < count_ && Cell(lo).Row == row ? &Cell(lo) : nullptr;
}

TXlsCell& TXlsCol::Add(int row) {
    // The first row lower than maxRow_ switches the column to map lookup for good, and the cells
    // already stored are entered into the map first.
    if (ascending_ && row < maxRow_) {
        ascending_ = false;
        byRow_.reserve(count_ * 2 + 1);
        for (std::size_t i = 0; i < count_; ++i) byRow_.emplace(Cell(i).Row, i);
    }
    if (!ascending_) byRow_.emplace(row, count_);
    // Cells live in blocks of kBlock that never move, so references returned earlier stay valid
    // while more cells are added.
    if (count_ % kBlock == 0) blocks_.push_back(std::make_unique<TXlsCell[]>(kBlock));
    TXlsCell& cell = Cell(count_++);
    cell.Row = row;
    cell.Col = Index;
    maxRow_ = std::max(maxRow_, row);
    return cell;
}

// ---- Sheets -----------------------------------------------------------------------------------------

std::array<std::int16_t, kXlsMaxCols> TXlsSheet::MakeEmptySlots() {
    std::array<std::int16_t, kXlsMaxCols> slots;
    slots.fill(-1);
    return slots;
}

TXlsCell& TXlsSheet::Cells(int row, int col) {
    CheckCell(row, col);
    TXlsCol* column = nullptr;
    // colSlot_ holds a column's position in columns_, or -1 for a column not used yet.
    if (colSlot_[static_cast<std::size_t>(col)] >= 0) {
        column = columns_[static_cast<std::size_t>(colSlot_[static_cast<std::size_t>(col)])].get();
        if (TXlsCell* found = column->Find(row)) return *found;
    } else {
        // A new column gets the next position, so columns_ is in order of first use, not column
        // order.
        colSlot_[static_cast<std::size_t>(col)] = static_cast<std::int16_t>(columns_.size());
        columns_.push_back(std::make_unique<TXlsCol>(col));
        column = columns_.back().get();
    }
    TXlsCell& cell = column->Add(row);
    // Only new cells get the default font; an existing cell is returned unchanged.
    cell.Font = DefaultFont;
    ++cellCount_;
    colCount_ = std::max(colCount_, col + 1);
    rowCount_ = std::max(rowCount_, row + 1);
    return cell;
}

void TXlsSheet::SetColWidth(int col, int width) {
    CheckCell(0, col);
    // Widths are clamped to 0..0xFFFF instead of refused.
    width = std::clamp(width, 0, 0xFFFF);
    // A linear search keeps one entry per column, so setting a column's width again replaces the
    // old value.
    for (TXlsWHItem& item : colWidths_)
        if (item.Index == col) {
            item.Value = width;
            return;
        }
    colWidths_.push_back({col, width});
}

void TXlsSheet::SetRowHeight(int row, int height) {
    CheckCell(row, 0);
    // Unlike column widths, row heights out of range are refused.
    if (height < 2 || height > kXlsMaxRowHeight)
        throw EXlsError(Ru("Высота строки ") + std::to_string(row + 1) +
                        Ru(" вне пределов Excel (от 2 до 8192 твипов): ") + std::to_string(height));
    // emplace keeps the existing slot for a row already set, so that row's value is overwritten in
    // place.
    auto [it, added] = rowHeightSlot_.emplace(row, rowHeights_.size());
    if (added)
        rowHeights_.push_back({row, height});
    else
        rowHeights_[it->second].Value = height;
}

int TXlsSheet::RowHeight(int row) const {
    auto it = rowHeightSlot_.find(row);
    // Rows never set report a height of 240.
    return it == rowHeightSlot_.end() ? 240 : rowHeights_[it->second].Value;
}

void TXlsSheet::AddMerge(int row1, int col1, int row2, int col2) {
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    // A range of one cell is dropped without error.
    if (row1 == row2 && col1 == col2) return;
    // Corners are normalized, so (5,3)-(2,1) is stored as rows 2..5 and columns 1..3.
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    merges_.push_back({static_cast<std::uint16_t>(row1), static_cast<std::uint16_t>(col1),
                       static_cast<std::uint16_t>(row2), static_cast<std::uint16_t>(col2)});
}

void TXlsSheet::AddPageBreak(int row) {
    CheckCell(row, 0);
    PageBreaks.push_back(row);
}

// ---- Workbook ---------------------------------------------------------------------------------------

TXlsSheet& TXlsBook::AddSheet(const std::string& name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(kXlsMaxSheetName))
        throw EXlsError(Ru("Имя листа Excel должно содержать от 1 до 31 символа: \"") + name + "\"");
    if (name.find_first_of(":\\/?*[]") != std::string::npos)
        throw EXlsError(Ru("Имя листа Excel не может содержать символы : \\ / ? * [ ]: \"") + name + "\"");
    // Names are compared with SameText1251, not byte for byte.
    for (const auto& sheet : sheets_)
        if (SameText1251(sheet->Name, name))
            throw EXlsError(Ru("Лист с таким именем уже есть: \"") + name + "\"");
    // The sheet count limit is checked only after the name has passed its checks.
    if (sheets_.size() >= static_cast<std::size_t>(kXlsMaxSheets))
        throw EXlsError(Ru("Слишком много листов в книге Excel"));
    sheets_.push_back(std::make_unique<TXlsSheet>(name));
    return *sheets_.back();
}

void TXlsBook::Clear() {
    sheets_.clear();
    Palette.Reset();
}

void TXlsBook::Progress(int percent) {
    if (OnProgress) OnProgress(*this, percent);
}

void TXlsBook::ProgressText(const std::string& text) {
    if (OnProgressText) OnProgressText(*this, text);
}

std::string TXlsBook::WorkbookStream() {
    if (sheets_.empty()) throw EXlsError(Ru("В книге Excel нет ни одного листа"));
    xls::TBiffWriter w;
    // Reserves about 24 bytes per cell and per row, plus 64 KB, to cut down on reallocation as the
    // stream grows.
    std::size_t estimate = 65536;
    for (const auto& sheet : sheets_)
        estimate += sheet->CellCount() * 24 + static_cast<std::size_t>(sheet->RowCount()) * 24;
    w.Data.reserve(estimate);
    const xls::TGlobals globals = xls::WriteGlobals(*this, w);
    ProgressText(TextByKey("dzsListi"));
    xls::TPassProgress progress(*this, xls::CellTotal(*this));
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        // Checked before the patch, since each sheet's start offset has to fit the 32-bit field.
        if (w.Pos() > 0xFFFFFFFFull) throw EXlsError(Ru("Книга слишком велика для файла Excel 97-2003"));
        // Writes the current position, the start of sheet i, into the slot WriteGlobals returned
        // for it.
        w.Set32(globals.BoundSheetPos[i], static_cast<std::uint32_t>(w.Pos()));
        xls::WriteSheet(*sheets_[i], i == 0, w, progress);
    }
    // The finished stream is refused once it comes within 4096 bytes of the 32-bit limit.
    if (w.Pos() > 0xFFFFFFFFull - 4096) throw EXlsError(Ru("Книга слишком велика для файла Excel 97-2003"));
    return std::move(w.Data);
}

void TXlsBook::SaveToFile(const std::string& fileName) {
    std::string stream = WorkbookStream();
    // The stream is built in full before saving goes on, so a sheet that fails validation throws
    // before any file is written.
    ProgressText(TextByKey("dzsZavershenie_soh"));
    Progress(-1);
    std::vector<std::string> names;
    for (const auto& sheet : sheets_) names.push_back(sheet->Name);
    TOle2Container container =
        MakeXlsContainer(stream, names, TextByKey("dzsNeizvestno"), Dict().Language() == "ru");
    container.WriteTo(fileName);
}

} // namespace zc
