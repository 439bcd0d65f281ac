#pragma once
// The spreadsheet writer: a workbook built in memory (sheets, cells with text or numbers, fonts,
// alignment, borders, fills, column widths, row heights, merged ranges) and saved as an Excel 97-2003
// file: a BIFF8 record stream "WorkBook" inside a compound document (Ole2Container.h).
//
// The format's own limits are checked where a value enters the model or, for what a caller sets
// directly in a cell, when the workbook is saved: a save either writes a file every reader opens or
// throws EXlsError and leaves the previous file as it was.
#include "common/Errors.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zc {

// A Windows colour value, 0x00BBGGRR (red in the low byte). Values with the high byte set are
// system colours.
using TXlsColor = std::uint32_t;

// What the format cannot hold; the message names the offending value.
class EXlsError : public EZeltaError {
public:
    using EZeltaError::EZeltaError;
};

// Limits of the format.
constexpr int kXlsMaxRows = 65536;
constexpr int kXlsMaxCols = 256;
constexpr int kXlsMaxSheetName = 31;
constexpr int kXlsMaxSheets = 4112; // one 16-bit tab number per sheet in one record
constexpr int kXlsMaxText = 32767;  // characters of a cell's text
constexpr int kXlsMaxRowHeight = 8192;
constexpr int kXlsMaxDecimals = 30;

// The 56 colours of palette indices 8 to 63.
class TXLSPalette {
public:
    TXLSPalette() { Reset(); }
    // The format's default colours: black, white, red, bright green, blue, yellow, magenta, cyan, ...
    void Reset();
    // The first index 8..63 whose colour has the same low 24 bits, or 1 (white) when none has.
    int IndexOf(TXlsColor color) const;
    TXlsColor Color(int index) const { return colors_.at(static_cast<std::size_t>(index - 8)); }
    void SetColor(int index, TXlsColor color) { colors_.at(static_cast<std::size_t>(index - 8)) = color; }

private:
    std::array<TXlsColor, 56> colors_{};
};

struct TXlsFont {
    std::string Name = "Arial"; // face, code page 1251, 1 to 31 characters
    int Size = 10;              // points, 1 to 409
    int Charset = 204;
    TXlsColor Color = 0;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    bool operator==(const TXlsFont&) const = default;
};

// A cell's format; formats that are equal share one record in the file.
struct TXLS_XF_Info {
    int FontIndex = 0;   // filled in while saving
    int FormatIndex = 0; // filled in while saving
    int FillColor = -1;  // palette index 0..64 of a solid fill; -1 = no fill
    int HorzAlign = 0;   // 0 general, 1 left, 2 centred, 3 right (up to 7)
    int VertAlign = 2;   // 0 top, 1 centred, 2 bottom (up to 4)
    int Rotation = 0;    // 0, 90 (turned up) or 180 (turned down); see SetOrientation
    int BorderLeft = 0, BorderRight = 0, BorderTop = 0, BorderBottom = 0; // line styles 0 none, 1 thin .. 13
    TXlsColor BorderLeftColor = 0, BorderRightColor = 0, BorderTopColor = 0,
              BorderBottomColor = 0; // 0 = auto
    bool WrapText = true;
    bool IsStyle = false; // only the workbook's default cell format

    // 2 turns the text up (90), 3 down (180), anything else leaves it horizontal.
    void SetOrientation(int orientation) { Rotation = orientation == 2 ? 90 : orientation == 3 ? 180 : 0; }
    bool operator==(const TXLS_XF_Info&) const = default;
};

enum TXlsCellKind : std::uint8_t { xckText = 0, xckInteger = 1, xckFloat = 2, xckDate = 3 };

struct TXlsCell {
    int Row = 0, Col = 0;
    TXlsFont Font;
    TXLS_XF_Info Format;
    std::string Text; // code page 1251
    TXlsCellKind Kind = xckText;
    std::int32_t IntValue = 0;
    double FloatValue = 0; // float and date cells; dates as day numbers of the 1900 date system
    int Decimals = 0;
    bool FixedDecimals = false; // show Decimals decimals (0 to 30; more are shown as 30)
    bool Blank = false;         // an empty, formatted cell
    int XFIndex = 0;            // filled in while saving
    int SSTIndex = -1;          // filled in while saving

    void SetText(const std::string& text);
    void SetInteger(std::int32_t value);
    void SetFloat(double value);
    // A float shown with a fixed number of decimals.
    void SetFixed(double value, int decimals);
    void SetDate(double dayNumber);
    // Blank when Blank is set or a text cell has no text.
    bool IsBlank() const { return Blank || (Kind == xckText && Text.empty()); }
};

// One column's cells in creation order, kept together in memory (in blocks that never move) so the
// passes of a save read them one after another.
class TXlsCol {
public:
    explicit TXlsCol(int index) : Index(index) {}
    int Index;

    std::size_t CellCount() const { return count_; }
    TXlsCell& Cell(std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const TXlsCell& Cell(std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    TXlsCell* Find(int row);
    // A new cell at the end (the row must not have one yet).
    TXlsCell& Add(int row);

private:
    static constexpr std::size_t kBlock = 64;
    std::vector<std::unique_ptr<TXlsCell[]>> blocks_;
    std::size_t count_ = 0;
    int maxRow_ = -1;
    bool ascending_ = true;                      // cells were created row after row: sorted by row
    std::unordered_map<int, std::size_t> byRow_; // built once cells come out of row order
};

struct TXlsWHItem {
    int Index = 0;
    int Value = 0;
};

struct TXlsMerge {
    std::uint16_t Row1 = 0, Col1 = 0, Row2 = 0, Col2 = 0;
};

class TXlsSheet {
public:
    explicit TXlsSheet(std::string name) : Name(std::move(name)) {}
    TXlsSheet(const TXlsSheet&) = delete;
    TXlsSheet& operator=(const TXlsSheet&) = delete;

    std::string Name;
    TXlsFont DefaultFont;
    bool Landscape = false;
    int PaperSize = 9;           // A4
    std::vector<int> PageBreaks; // rows that start a new page; see AddPageBreak

    // The cell, created on first use with DefaultFont and a default format. Throws EXlsError outside
    // rows 0..65535 and columns 0..255.
    TXlsCell& Cells(int row, int col);
    // Width in 1/256 of a character (up to 65535); height in twips (2 to 8192).
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);
    int RowHeight(int row) const; // 240 unless set
    // Merges the range between two corners; nothing when both are the same cell. Ranges that overlap
    // are refused when the workbook is saved.
    void AddMerge(int row1, int col1, int row2, int col2);
    void AddPageBreak(int row);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    std::size_t CellCount() const { return cellCount_; }
    const std::vector<std::unique_ptr<TXlsCol>>& Columns() const { return columns_; }
    const std::vector<TXlsWHItem>& ColWidths() const { return colWidths_; }
    const std::vector<TXlsWHItem>& RowHeights() const { return rowHeights_; }
    const std::vector<TXlsMerge>& Merges() const { return merges_; }

private:
    std::size_t cellCount_ = 0;
    std::vector<std::unique_ptr<TXlsCol>> columns_;
    std::array<std::int16_t, kXlsMaxCols> colSlot_ = MakeEmptySlots();
    std::vector<TXlsWHItem> colWidths_, rowHeights_;
    std::unordered_map<int, std::size_t> rowHeightSlot_;
    std::vector<TXlsMerge> merges_;
    int colCount_ = 1, rowCount_ = 1;

    static std::array<std::int16_t, kXlsMaxCols> MakeEmptySlots();
};

class TXlsBook {
public:
    TXlsBook() = default;
    TXlsBook(const TXlsBook&) = delete;
    TXlsBook& operator=(const TXlsBook&) = delete;

    bool SolidBackground = false;
    TXlsColor BackgroundColor = 0xFFFFFF;
    TXLSPalette Palette;
    // Percent done of each stage; -1 when the file itself is being finished.
    std::function<void(TXlsBook& sender, int percent)> OnProgress;
    std::function<void(TXlsBook& sender, const std::string& text)> OnProgressText;

    // Appends a sheet. The name is 1 to 31 characters, none of : \ / ? * [ ], and differs from the
    // other sheets' names (letter case aside); EXlsError otherwise.
    TXlsSheet& AddSheet(const std::string& name);
    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    TXlsSheet& Sheets(int i) { return *sheets_.at(static_cast<std::size_t>(i)); }
    const TXlsSheet& Sheets(int i) const { return *sheets_.at(static_cast<std::size_t>(i)); }
    // Frees all sheets and resets the palette.
    void Clear();

    // The BIFF8 workbook stream (fills in the cells' format and string indices).
    std::string WorkbookStream();
    // Writes the file through a temporary file renamed over the old one: a failure (EXlsError for
    // what the format cannot hold, EZeltaError for the disk) leaves any existing file untouched.
    void SaveToFile(const std::string& fileName);

    // Raises the events (for the writer's stages).
    void Progress(int percent);
    void ProgressText(const std::string& text);

private:
    std::vector<std::unique_ptr<TXlsSheet>> sheets_;
};

} // namespace zc
