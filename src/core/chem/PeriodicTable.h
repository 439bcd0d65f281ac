#pragma once
// The picture of the page "т. Менделеева": the short-form periodic table with its headings, the
// lanthanides and actinides under it and the legend of the s, p, d and f elements, as a list of
// framed boxes and texts in paint order. The window measures the texts and paints the list.
#include "chem/ChemElements.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zc {

// The sizes of one layout: the compact one for screens up to 800 pixels wide, the other for wider.
struct TPtMetrics {
    int BandHeight = 16; // q: each of the two header bands
    int RowHeight = 43;  // s
    int CellWidth = 70;  // r
    int SmallFont = 8;   // f: point size of headings, numbers, names and weights
    bool Compact = false;
};
TPtMetrics PeriodicMetrics(int screenWidth);

namespace periodic {
constexpr int kPeriodWidth = 50;     // the column of period numbers
constexpr int kRowWidth = 32;        // the column of row numerals
constexpr int kLeft = 50 + 32;       // the table's left edge
constexpr int kSeriesCellWidth = 54; // a lanthanide's cell
constexpr int kSmallestNameFont = 5; // a name too long for its cell shrinks down to this size
// Colours as 0x00BBGGRR.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kHeaderBrush = 0xEEFFEE; // pale green
constexpr std::uint32_t kTableBrush = 0xEEFFFF;  // pale yellow
constexpr std::uint32_t kSeriesBrush = 0xFFDDDD; // light blue
constexpr std::uint32_t kWeightColor = 0x800000; // navy
} // namespace periodic

// The colour of a block's symbol and legend line: S red, P purple, D blue, F green.
std::uint32_t BlockColor(char block);

struct TPtFont {
    int Size = 8; // points; "Arial"
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TPtFont&) const = default;
};

// Text measures of the window that paints (pixels).
class TPtTextMetrics {
public:
    virtual ~TPtTextMetrics() = default;
    virtual int TextWidth(const TPtFont& font, const std::string& text) const = 0;
    virtual int TextHeight(const TPtFont& font, const std::string& text) const = 0;
};

struct TPtRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom exclusive
    bool operator==(const TPtRect&) const = default;
};

// One paint step: a box (outlined in Pen, filled with Brush; outline and fill exclude the right and
// bottom edges) or a text (its top left at X, Y; no background).
struct TPtItem {
    enum class TKind { Box, Text } Kind = TKind::Box;
    TPtRect Rect;
    std::uint32_t Brush = 0, Pen = 0;
    int X = 0, Y = 0;
    std::string Text; // code page 1251
    TPtFont Font;
    std::uint32_t Color = 0;
    int Z = 0; // the element whose cell this item belongs to; 0 otherwise
};

struct TPeriodicPicture {
    TPtMetrics Metrics;
    std::vector<TPtItem> Items;
    int Width = 0, Height = 0;
    // Each element's cell, by Z (index 0 unused; an empty rectangle for elements not drawn).
    std::vector<TPtRect> Cells;
};

// Where each element's symbol stands in its cell: right for p elements, for the copper and zinc
// columns and for helium; left otherwise.
bool SymbolOnRight(const TChemElement& element);
// The weight as the cell shows it: the general form in the locale's format, "[…]" for a mass number.
std::string WeightText(const TChemElement& element);

// The whole picture for a screen of the given width; names from the current dictionary.
TPeriodicPicture DrawPeriodicTable(int screenWidth, const TPtTextMetrics& metrics);

} // namespace zc
