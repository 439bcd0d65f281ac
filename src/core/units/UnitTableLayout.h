#pragma once
// Where the unit table of the page "Переводы единиц" puts things: the wrapped unit name on the left,
// the Russian and the international designation side by side or one under the other, the unit's edit
// on the right. Pixel arithmetic only; the window supplies the text measures.
#include "units/Magnitudes.h"

#include <functional>
#include <string>
#include <vector>

namespace zc {

// Text measures in the designation font (Arial 9), given by the window that draws the table.
class TUnitTextMetrics {
public:
    virtual ~TUnitTextMetrics() = default;
    // A designation's width as the markup label draws it.
    virtual int MarkupWidth(const std::string& markup) const = 0;
    // A plain text's width and height.
    virtual int TextWidth(const std::string& text) const = 0;
    virtual int TextHeight(const std::string& text) const = 0;
};

// The fixed places of the table, in pixels of the scroll box.
namespace unit_table {
constexpr int kTitleLeft = 10, kTitleTop = 10;
constexpr int kHeaderTop = 50;
constexpr int kNameLeft = 10, kRusLeft = 200, kIntLeft = 270;
constexpr int kHeaderRuleTop = 71, kHeaderRuleHeight = 2;
constexpr int kRuleLeft = 10, kRuleWidth = 500;
constexpr int kEditLeft = 350, kEditWidth = 160, kEditHeight = 18;
constexpr int kLabelWidth = 80; // a designation label's width before it is fitted
constexpr int kNameWidth = 180; // a unit name wraps at this width
constexpr int kFirstRowY = 43;
constexpr int kMinRowHeight = 23;
} // namespace unit_table

struct TUnitPlace {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
};

struct TUnitRowLayout {
    TUnitPlace Edit;
    TUnitPlace Rus, Int;  // the designation labels
    bool Stacked = false; // the international designation stands under the Russian one
    std::vector<std::string> NameLines;
    std::vector<TUnitPlace> NamePlaces;
    int Height = 0;  // the row's height
    int RuleTop = 0; // the grey rule under the row
    int NextY = 0;   // where the next row starts
};

struct TUnitTableLayout {
    std::vector<TUnitRowLayout> Rows;
    int Width = 0, Height = 0; // the whole table, margins included
};

// The name's words, filled greedily into lines no wider than `maxWidth`; a word wider than that
// stands alone on its line. Runs of spaces separate words like one space.
std::vector<std::string> WrapWords(const std::string& text, int maxWidth,
                                   const std::function<int(const std::string&)>& width);

// The row of one unit whose top reference is `y` (the first row has y = unit_table::kFirstRowY).
TUnitRowLayout LayoutUnitRow(const TMagLine& line, int y, const TUnitTextMetrics& metrics);
// Every row of the magnitude, one under the other.
TUnitTableLayout LayoutUnitTable(const TMagnitude& magnitude, const TUnitTextMetrics& metrics);

} // namespace zc
