// The picture of the page "т. Менделеева": both layouts, where each element's cell and texts go, the
// series under the table and the legend in its free corner.
#include "chem/PeriodicTable.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zc {
namespace {

// 80 % of the point size a character (bold a pixel more), the point size plus 4 high.
class TFakeMetrics : public TPtTextMetrics {
public:
    int TextWidth(const TPtFont& font, const std::string& text) const override {
        return static_cast<int>(text.size()) * (font.Size * 8 / 10 + (font.Bold ? 1 : 0));
    }
    int TextHeight(const TPtFont& font, const std::string&) const override { return font.Size + 4; }
};

const TPtItem* FindText(const TPeriodicPicture& p, int z, const std::string& text) {
    for (const TPtItem& item : p.Items)
        if (item.Kind == TPtItem::TKind::Text && item.Z == z && item.Text == text) return &item;
    return nullptr;
}

bool Overlap(const TPtRect& a, const TPtRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TEST(PeriodicTable, TwoLayoutsByScreenWidth) {
    const TPtMetrics compact = PeriodicMetrics(800);
    EXPECT_TRUE(compact.Compact);
    EXPECT_EQ((std::vector<int>{compact.BandHeight, compact.RowHeight, compact.CellWidth, compact.SmallFont}),
              (std::vector<int>{15, 36, 62, 7}));
    const TPtMetrics wide = PeriodicMetrics(801);
    EXPECT_FALSE(wide.Compact);
    EXPECT_EQ((std::vector<int>{wide.BandHeight, wide.RowHeight, wide.CellWidth, wide.SmallFont}),
              (std::vector<int>{16, 43, 70, 8}));

    const TFakeMetrics metrics;
    for (int screen : {640, 1920}) {
        SCOPED_TRACE(screen);
        const TPeriodicPicture p = DrawPeriodicTable(screen, metrics);
        const TPtMetrics& m = p.Metrics;
        const int q = m.BandHeight, s = m.RowHeight, r = m.CellWidth;
        const int top = 2 * q;
        // The series captions: 8 regular in the compact layout, else 12 bold italic.
        const int caption = m.Compact ? 12 : 16;
        const int y = top + 10 * s + caption, y2 = y + s + caption;
        EXPECT_EQ(p.Width, 82 + 11 * r + 1);
        EXPECT_EQ(p.Height, y2 + 2 * s + 1);

        struct TCell {
            int z;
            TPtRect rect;
        };
        auto at = [&](int column, int row) {
            return TPtRect{82 + column * r, top + row * s, 82 + (column + 1) * r, top + (row + 1) * s};
        };
        const std::vector<TCell> cells = {
            {1, at(0, 0)},
            {2, at(10, 0)},
            {3, at(0, 1)},
            {10, at(10, 1)},
            {18, at(10, 2)},
            {19, at(0, 3)},
            {26, at(7, 3)},
            {28, at(9, 3)},
            {29, at(0, 4)},
            {36, at(10, 4)},
            {46, at(9, 5)},
            {54, at(10, 6)},
            {57, at(2, 7)},
            {72, at(3, 7)},
            {78, at(9, 7)},
            {79, at(0, 8)},
            {86, at(10, 8)},
            {89, at(2, 9)},
            {58, {0, y, 54, y + s}},
            {71, {13 * 54, y, 14 * 54, y + s}},
            {90, {0, y2, r, y2 + s}},
            {101, {11 * r, y2, 12 * r, y2 + s}},
            {102, {0, y2 + s, r, y2 + 2 * s}},
            {103, {r, y2 + s, 2 * r, y2 + 2 * s}},
        };
        for (const TCell& c : cells) EXPECT_EQ(p.Cells[static_cast<std::size_t>(c.z)], c.rect) << c.z;

        // Every element has a cell of its own inside the picture, and no cell covers another.
        for (int z = 1; z <= kElementCount; ++z) {
            const TPtRect& a = p.Cells[static_cast<std::size_t>(z)];
            EXPECT_LT(a.Left, a.Right) << z;
            EXPECT_TRUE(a.Left >= 0 && a.Top >= top && a.Right <= p.Width && a.Bottom <= p.Height) << z;
            for (int w = z + 1; w <= kElementCount; ++w)
                EXPECT_FALSE(Overlap(a, p.Cells[static_cast<std::size_t>(w)])) << z << " " << w;
        }
        // Each element's texts stay inside its cell; a long name takes a smaller size to fit.
        for (const TPtItem& item : p.Items) {
            if (item.Kind != TPtItem::TKind::Text || item.Z == 0) continue;
            const TPtRect& cell = p.Cells[static_cast<std::size_t>(item.Z)];
            SCOPED_TRACE(item.Z);
            EXPECT_GE(item.X, cell.Left + 1);
            EXPECT_LE(item.X + metrics.TextWidth(item.Font, item.Text), cell.Right - 1);
            EXPECT_GE(item.Y, cell.Top);
            EXPECT_LE(item.Y + metrics.TextHeight(item.Font, item.Text), cell.Bottom);
        }
        const TPtItem* praseodymium = FindText(p, 59, TextByKey("dzcalc58"));
        ASSERT_NE(praseodymium, nullptr);
        EXPECT_EQ(praseodymium->Font.Size, 7); // 9 letters: 54 pixels at 8 points, 45 at 7; the cell has 50
        // The legend stays in the free corner of columns 7 to 9 in the first three rows.
        const TPtRect corner = {82 + 7 * r, top, 82 + 10 * r, top + 3 * s};
        int legend = 0;
        for (const TPtItem& item : p.Items) {
            if (item.Kind != TPtItem::TKind::Box || item.Pen == periodic::kBlack) continue;
            ++legend;
            EXPECT_TRUE(item.Rect.Left >= corner.Left && item.Rect.Right <= corner.Right &&
                        item.Rect.Top >= corner.Top && item.Rect.Bottom <= corner.Bottom);
            EXPECT_EQ(item.Brush, item.Pen);
        }
        EXPECT_EQ(legend, 4);
    }
}

TEST(PeriodicTable, ElementCellTexts) {
    const TFakeMetrics metrics;
    const TPeriodicPicture p = DrawPeriodicTable(1024, metrics);
    struct TCase {
        int z;
        const char* symbol;
        bool right;
        std::uint32_t color;
    };
    // Symbols of p elements, of the copper and zinc columns and of helium stand on the right.
    const std::vector<TCase> cases = {
        {1, "H", false, 0x0000FF},   {2, "He", true, 0x0000FF},    {5, "B", true, 0x800080},
        {10, "Ne", true, 0x800080},  {26, "Fe", false, 0xFF0000},  {29, "Cu", true, 0xFF0000},
        {30, "Zn", true, 0xFF0000},  {21, "Sc", false, 0xFF0000},  {79, "Au", true, 0xFF0000},
        {58, "Ce", false, 0x008000}, {103, "Lr", false, 0x008000},
    };
    const int nameTop = 10 + 4 - 2; // under the symbol: the height of "O" in 10 bold, less 2
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.symbol);
        const TPtRect& cell = p.Cells[static_cast<std::size_t>(c.z)];
        const TPtItem* symbol = FindText(p, c.z, c.symbol);
        ASSERT_NE(symbol, nullptr);
        const int symbolWidth = metrics.TextWidth({10, true}, c.symbol);
        EXPECT_EQ(symbol->X, c.right ? cell.Right - symbolWidth - 2 : cell.Left + 2);
        EXPECT_EQ(symbol->Y, cell.Top + 1);
        EXPECT_EQ(symbol->Color, c.color);
        EXPECT_TRUE(symbol->Font.Bold);

        const std::string name = TextByKey("dzcalc" + std::to_string(c.z - 1));
        const TPtItem* nameItem = FindText(p, c.z, name);
        ASSERT_NE(nameItem, nullptr);
        const int nameWidth = metrics.TextWidth({8}, name);
        EXPECT_EQ(nameItem->X, c.right ? cell.Right - nameWidth - 2 : cell.Left + 2);
        EXPECT_EQ(nameItem->Y, cell.Top + nameTop);

        // The number: right-aligned in the series, centred elsewhere.
        const std::string number = std::to_string(c.z);
        const TPtItem* numberItem = FindText(p, c.z, number);
        ASSERT_NE(numberItem, nullptr);
        const int numberWidth = metrics.TextWidth({8}, number);
        const bool series = ElementAt(c.z).Lanthanide || ElementAt(c.z).Actinide;
        EXPECT_EQ(numberItem->X,
                  series ? cell.Right - numberWidth - 1 : (cell.Left + cell.Right - numberWidth) / 2);
    }
    EXPECT_EQ(TextByKey("dzcalc25"), Ru("Железо"));

    // Weights: the general form in the locale's format, a mass number in brackets, at the cell's foot.
    EXPECT_EQ(WeightText(ElementAt(43)), "[97]");
    EXPECT_EQ(WeightText(ElementAt(103)), "[260]");
    EXPECT_EQ(WeightText(ElementAt(26)), "55.85");
    {
        TScopedDecimalSeparator comma(',');
        EXPECT_EQ(WeightText(ElementAt(26)), "55,85");
    }
    const TPtItem* weight = FindText(p, 26, "55.85");
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->Color, periodic::kWeightColor);
    EXPECT_EQ(weight->X, p.Cells[26].Left + 2);
    EXPECT_EQ(weight->Y, p.Cells[26].Bottom - 12);
}

} // namespace
} // namespace zc
