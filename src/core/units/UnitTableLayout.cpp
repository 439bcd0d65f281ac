/*
 * Computes the pixel places of the unit table. WrapWords breaks a unit name into lines by measured
 * width. LayoutUnitRow places the edit, the two designation labels and the name lines relative to
 * the row's y. LayoutUnitTable chains the rows through each row's NextY and takes the lowest
 * bottom it finds for the table's height.
 */
#include "units/UnitTableLayout.h"

#include <algorithm>

namespace zc {

using namespace unit_table;

// Empty or all-space text gives no lines. The first word always opens a line, however wide it is.
std::vector<std::string> WrapWords(const std::string& text, int maxWidth,
                                   const std::function<int(const std::string&)>& width) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(i, end - i);
        i = end;
        if (!lines.empty()) {
            const std::string longer = lines.back() + " " + word;
            // The word joins the last line only if the joined text, with its space, measures
            // within maxWidth.
            if (width(longer) <= maxWidth) {
                lines.back() = longer;
                continue;
            }
        }
        lines.push_back(word);
    }
    return lines;
}

TUnitRowLayout LayoutUnitRow(const TMagLine& line, int y, const TUnitTextMetrics& metrics) {
    TUnitRowLayout row;
    row.Edit = {kEditLeft, y + 37, kEditWidth, kEditHeight};

    const int rusHeight = metrics.TextHeight(line.RusName);
    const int intHeight = metrics.TextHeight(line.IntName);
    row.Rus = {kRusLeft, y + 39, kLabelWidth, rusHeight};
    row.Int = {kIntLeft, y + 39, kLabelWidth, intHeight};
    const int w2 = metrics.MarkupWidth(line.RusName);
    const int w3 = metrics.MarkupWidth(line.IntName);
    // A wide international designation keeps its right edge by the edit and grows to the left.
    if (w3 + 6 > row.Int.Width) {
        row.Int.Left -= w3 + 6 - row.Int.Width;
        row.Int.Width = w3 + 4;
    }
    int designationHeight = rusHeight;
    // After the widening, Width is w3 + 4, which is always less than w3 + 6. So any widened
    // international designation stacks, and so does any Russian one reaching past Int.Left - 4.
    if (row.Rus.Left + w2 > row.Int.Left - 4 || row.Int.Width < w3 + 6) {
        // No room side by side: the international designation goes under the Russian one.
        row.Stacked = true;
        row.Rus.Width = w2 + 4;
        row.Int.Top += rusHeight;
        designationHeight = rusHeight + intHeight;
    }

    row.NameLines =
        WrapWords(line.Name, kNameWidth, [&metrics](const std::string& s) { return metrics.TextWidth(s); });
    int nameHeight = 0;
    for (const std::string& text : row.NameLines) {
        const int h = metrics.TextHeight(text);
        // Each name line sits under the previous lines' heights and is 4 px wider than its text.
        row.NamePlaces.push_back({kNameLeft, y + nameHeight + 39, metrics.TextWidth(text) + 4, h});
        nameHeight += h;
    }

    // Example with two name lines of 15 and a 15-high designation: max(30, 15) + 4 = 34, which is
    // at least 23, so Height is 34 and RuleTop is y + 34 + 36.
    row.Height = std::max(std::max(nameHeight, designationHeight) + 4, kMinRowHeight);
    row.NextY = y + row.Height;
    row.RuleTop = row.NextY + 36;
    return row;
}

TUnitTableLayout LayoutUnitTable(const TMagnitude& magnitude, const TUnitTextMetrics& metrics) {
    TUnitTableLayout table;
    int y = kFirstRowY;
    // A magnitude with no units still gets the header rule's bottom of 73, which gives a table
    // height of 83.
    int bottom = kHeaderRuleTop + kHeaderRuleHeight;
    for (const TMagLine& line : magnitude.Lines) {
        TUnitRowLayout row = LayoutUnitRow(line, y, metrics);
        y = row.NextY;
        bottom = std::max({bottom, row.RuleTop + 1, row.Edit.Bottom(), row.Rus.Bottom(), row.Int.Bottom()});
        table.Rows.push_back(std::move(row));
    }
    table.Width = kRuleLeft + kRuleWidth + 10;
    table.Height = bottom + 10;
    return table;
}

} // namespace zc
