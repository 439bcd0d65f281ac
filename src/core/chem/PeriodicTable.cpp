/*
 * Builds the periodic-table picture as an ordered list of boxes and texts. PeriodicMetrics picks
 * the sizes from the screen width. DrawPeriodicTable then lays out the headings, the ten-row grid,
 * the two series and the legend, and the local TPainter appends each item with whatever brush it
 * currently holds. Each element's rectangle is stored in Cells by its Z, and its items carry that
 * Z. Text sizes come from the caller's TPtTextMetrics, so centring and name shrinking follow the
 * painting window's fonts.
 */
#include "chem/PeriodicTable.h"

#include "common/MultiLang.h"
#include "common/Numbers.h"

namespace zc {

using namespace periodic;

// Widths up to and including 800 get the compact sizes; 801 and wider get the larger ones.
TPtMetrics PeriodicMetrics(int screenWidth) {
    if (screenWidth <= 800) return {15, 36, 62, 7, true};
    return {16, 43, 70, 8, false};
}

// Colours are 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 blue. Every block letter other than S, P
// or D falls through to green.
std::uint32_t BlockColor(char block) {
    switch (block) {
    case 'S':
        return 0x0000FF;
    case 'P':
        return 0x800080;
    case 'D':
        return 0xFF0000;
    default:
        return 0x008000;
    }
}

// Every p element goes right whatever its group; a d element does only in groups 1 and 2.
bool SymbolOnRight(const TChemElement& e) {
    return e.Block == 'P' || (e.Block == 'D' && (e.Group == 1 || e.Group == 2)) || e.Z == 2;
}

// Example: a weight of 222 with InBrackets set reads "[222]".
std::string WeightText(const TChemElement& e) {
    const std::string w = FloatToStrGeneral(e.Weight);
    return e.InBrackets ? "[" + w + "]" : w;
}

namespace {

// Indexed 0 to 9: the first seven name the group columns, and all ten name the table rows.
const char* const kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};

// Box copies the brush current at the call, so callers set brush before each group of boxes. Items
// appended later paint over earlier ones.
class TPainter {
public:
    TPainter(TPeriodicPicture& picture, const TPtTextMetrics& metrics)
        : picture_(picture), metrics_(metrics) {}

    std::uint32_t brush = kHeaderBrush;

    // z links the box to an element cell; 0 marks headings and the empty placeholder boxes.
    void Box(const TPtRect& r, int z = 0) {
        TPtItem item;
        item.Kind = TPtItem::TKind::Box;
        item.Rect = r;
        item.Brush = brush;
        item.Pen = kBlack;
        item.Z = z;
        picture_.Items.push_back(std::move(item));
    }
    void Text(int x, int y, const std::string& text, const TPtFont& font, std::uint32_t color, int z = 0) {
        TPtItem item;
        item.Kind = TPtItem::TKind::Text;
        item.X = x;
        item.Y = y;
        item.Text = text;
        item.Font = font;
        item.Color = color;
        item.Z = z;
        picture_.Items.push_back(std::move(item));
    }
    // Unlike Box, outline and fill share one colour and Z stays 0; only the legend swatches use
    // it.
    void FilledBox(const TPtRect& r, std::uint32_t color) {
        TPtItem item;
        item.Kind = TPtItem::TKind::Box;
        item.Rect = r;
        item.Brush = color;
        item.Pen = color;
        picture_.Items.push_back(std::move(item));
    }
    // A framed box with the text centred in it both ways.
    void FramedText(const TPtRect& r, const std::string& text, const TPtFont& font) {
        Box(r);
        const int w = Width(font, text), h = Height(font, text);
        // Example: a rectangle from x 0 to 50 holding text 20 wide puts the text at x 15; an odd
        // spare pixel goes to the right.
        Text(r.Left + (r.Right - r.Left - w) / 2, r.Top + (r.Bottom - r.Top - h) / 2, text, font, kBlack);
    }
    int Width(const TPtFont& font, const std::string& text) const { return metrics_.TextWidth(font, text); }
    int Height(const TPtFont& font, const std::string& text) const { return metrics_.TextHeight(font, text); }

    void Cell(int z, const TPtRect& r) {
        const TChemElement& e = ElementAt(z);
        const TPtMetrics& m = picture_.Metrics;
        // Cells has kElementCount + 1 entries, so z must lie within that range.
        picture_.Cells[static_cast<std::size_t>(z)] = r;
        Box(r, z);
        const TPtFont small{m.SmallFont};
        const std::string number = std::to_string(z);
        const int nw = Width(small, number);
        const bool series = e.Lanthanide || e.Actinide;
        // Lanthanides and actinides put the number 1 pixel in from the right edge; all others
        // centre it.
        Text(series ? r.Right - nw - 1 : (r.Left + r.Right - nw) / 2, r.Top + 2, number, small, kBlack, z);

        const TPtFont symbolFont{10, true};
        const bool right = SymbolOnRight(e);
        const int sw = Width(symbolFont, e.Symbol);
        Text(right ? r.Right - sw - 2 : r.Left + 2, r.Top + 1, e.Symbol, symbolFont, BlockColor(e.Block), z);

        // A long name ("Празеодим" in a lanthanide's narrow cell) takes a smaller size rather than run
        // into the next cell.
        const std::string name = ElementName(e);
        TPtFont nameFont = small;
        // Shrinks one point at a time and stops at kSmallestNameFont even if the name is still
        // wider than the cell less 4 pixels.
        while (Width(nameFont, name) > r.Right - r.Left - 4 && nameFont.Size > kSmallestNameFont)
            --nameFont.Size;
        const int namew = Width(nameFont, name);
        // The name's top is the symbol font's height of "O" less 2 below the cell top, just under
        // the symbol.
        Text(right ? r.Right - namew - 2 : r.Left + 2, r.Top + Height(symbolFont, "O") - 2, name, nameFont,
             kBlack, z);

        const std::string weight = WeightText(e);
        // The weight's top is its own height above the cell's bottom edge, so it ends at that
        // edge.
        Text(r.Left + 2, r.Bottom - Height(small, weight), weight, small, kWeightColor, z);
    }

private:
    TPeriodicPicture& picture_;
    const TPtTextMetrics& metrics_;
};

} // namespace

TPeriodicPicture DrawPeriodicTable(int screenWidth, const TPtTextMetrics& metrics) {
    TPeriodicPicture picture;
    picture.Metrics = PeriodicMetrics(screenWidth);
    // Every slot starts as an empty rectangle, so elements this layout never places keep one.
    picture.Cells.assign(kElementCount + 1, TPtRect{});
    const TPtMetrics m = picture.Metrics;
    const int q = m.BandHeight, s = m.RowHeight, r = m.CellWidth;
    // The grid starts below the two header bands.
    const int top = 2 * q;
    const TPtFont small{m.SmallFont};
    TPainter p(picture, metrics);

    // Headings.
    p.brush = kHeaderBrush;
    p.FramedText({0, 0, kPeriodWidth, 2 * q}, TextByKey("dzcalc103"), small);
    p.FramedText({kPeriodWidth, 0, kLeft, 2 * q}, TextByKey("dzcalc104"), small);
    p.FramedText({kLeft, 0, kLeft + 11 * r, q}, TextByKey("dzcalc105"), small);
    for (int c = 0; c < 7; ++c)
        p.FramedText({kLeft + c * r, q, kLeft + (c + 1) * r, 2 * q}, kRoman[c], small);
    // Group VIII spans columns 7 to 9; the eleventh column is headed "0".
    p.FramedText({kLeft + 7 * r, q, kLeft + 10 * r, 2 * q}, "VIII", small);
    p.FramedText({kLeft + 10 * r, q, kLeft + 11 * r, 2 * q}, "0", small);
    for (int k = 1; k <= 10; ++k)
        p.FramedText({kPeriodWidth, top + (k - 1) * s, kLeft, top + k * s}, kRoman[k - 1], TPtFont{10});
    // Periods 4 to 6 take two rows each.
    const int firstRow[] = {1, 2, 3, 4, 6, 8, 10};
    // Table rows per period, 1-based. Period 4 spans rows 4 and 5, so its box runs from top + 3s
    // to top + 5s; period 7 has row 10 alone.
    const int lastRow[] = {1, 2, 3, 5, 7, 9, 10};
    for (int period = 1; period <= 7; ++period)
        p.FramedText({0, top + (firstRow[period - 1] - 1) * s, kPeriodWidth, top + lastRow[period - 1] * s},
                     std::to_string(period), TPtFont{14});

    // The table.
    p.brush = kTableBrush;
    // One box under the whole grid comes first, so the gaps show the table brush and the cells
    // drawn next cover it.
    p.Box({kLeft, top, kLeft + 11 * r, top + 10 * s});
    auto cellAt = [&](int column, int row) {
        return TPtRect{kLeft + column * r, top + row * s, kLeft + (column + 1) * r, top + (row + 1) * s};
    };
    auto run = [&](int row, int firstColumn, int firstZ, int count) {
        for (int k = 0; k < count; ++k) p.Cell(firstZ + k, cellAt(firstColumn + k, row));
    };
    // Row 0 holds Z 1 in column 0, six empty boxes, and Z 2 in column 10. Each run below fills
    // columns left to right starting from firstZ.
    p.Cell(1, cellAt(0, 0));
    for (int c = 1; c <= 6; ++c) p.Box(cellAt(c, 0));
    p.Cell(2, cellAt(10, 0));
    run(1, 0, 3, 7);
    p.Cell(10, cellAt(10, 1));
    run(2, 0, 11, 7);
    p.Cell(18, cellAt(10, 2));
    // Rows 3 and 5 fill ten columns (Z 19–28 and 37–46) and leave column 10 as an empty box.
    run(3, 0, 19, 10);
    p.Box(cellAt(10, 3));
    run(4, 0, 29, 7);
    p.Cell(36, cellAt(10, 4));
    run(5, 0, 37, 10);
    p.Box(cellAt(10, 5));
    run(6, 0, 47, 7);
    p.Cell(54, cellAt(10, 6));
    // Row 7 goes from Z 57 in column 2 to Z 72 in column 3; Z 58–71 go to the lanthanide row
    // below.
    run(7, 0, 55, 3);
    run(7, 3, 72, 7);
    run(8, 0, 79, 7);
    p.Cell(86, cellAt(10, 8));
    run(9, 0, 87, 3);

    // The two series under the table.
    const TPtFont captionFont = m.Compact ? TPtFont{8} : TPtFont{12, true, true};
    int y = top + 10 * s;
    const std::string lanthanides = TextByKey("dzcalc106");
    p.Text(2, y, lanthanides, captionFont, kBlack);
    // Each caption's measured height pushes its series row down below it.
    y += p.Height(captionFont, lanthanides);
    p.brush = kSeriesBrush;
    // Fourteen cells, Z 58–71, kSeriesCellWidth wide, starting at x 0; the series brush stays set
    // for the actinides too.
    for (int k = 0; k < 14; ++k) p.Cell(58 + k, {k * kSeriesCellWidth, y, (k + 1) * kSeriesCellWidth, y + s});
    const std::string actinides = TextByKey("dzcalc107");
    p.Text(2, y + s, actinides, captionFont, kBlack);
    const int y2 = y + s + p.Height(captionFont, actinides);
    // Z 90–101 take twelve full-width cells; 102 and 103 wrap to a second row in columns 0 and 1.
    for (int k = 0; k < 12; ++k) p.Cell(90 + k, {k * r, y2, (k + 1) * r, y2 + s});
    p.Cell(102, {0, y2 + s, r, y2 + 2 * s});
    p.Cell(103, {r, y2 + s, 2 * r, y2 + 2 * s});

    // The legend, in the free corner of the first rows.
    const TPtFont legendFont{8};
    // Starts 4 pixels inside column 7 of row 0, the space between the empty boxes and Z 2.
    const int x = kLeft + 7 * r + 4;
    int ly = top + 4;
    const std::pair<const char*, char> legend[] = {
        {"dzcalc108", 'S'}, {"dzcalc109", 'P'}, {"dzcalc110", 'D'}, {"dzcalc111", 'F'}};
    for (const auto& [key, block] : legend) {
        const std::string text = TextByKey(key);
        const int h = p.Height(legendFont, text);
        // Each swatch is twice the text height wide, and each legend line advances by its height
        // plus 2.
        p.FilledBox({x, ly + 2, x + 2 * h, ly + h - 4}, BlockColor(block));
        p.Text(x + 2 * h + 4, ly, text, legendFont, BlockColor(block));
        ly += h + 2;
    }

    // The picture size reaches one pixel past the grid's right edge and past the bottom of the
    // last actinide row.
    picture.Width = kLeft + 11 * r + 1;
    picture.Height = y2 + 2 * s + 1;
    return picture;
}

} // namespace zc
