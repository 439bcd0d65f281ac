#pragma once
// The unit catalogue: magnitudes in groups, each with its units, built from the typed table
// "envf.dat" of the resource pack. A unit converts by a factor to its magnitude's base unit or, for
// scales that are not proportional, by a pair of formulas in X.
#include "data/ZeltaCVSTable.h"

#include <optional>
#include <string>
#include <vector>

namespace zc {

struct TMagLine {
    std::string Name;     // unit name
    std::string RusName;  // Russian designation, in the markup of the unit labels
    std::string IntName;  // international designation, same markup
    double Factor = 0;    // base units in one of this unit
    std::string ToBase;   // formula in X to the base unit, or empty
    std::string FromBase; // formula in X from the base unit, or empty
};

struct TMagnitude {
    std::vector<TMagLine> Lines;
    std::string Name;
    std::string Key; // group, "\" and name: where the page keeps the last value in the options
    int Group = -1;  // index into TMagnitudeList::Groups
};

class TMagnitudeList {
public:
    // Builds the catalogue from the table (rows in display order).
    void BuildFrom(const TZeltaCVSTable& table);
    // Builds it from the pack file; a missing pack or resource leaves it empty. `problem` tells why a
    // resource that is there could not be read (damaged), empty otherwise.
    void LoadFromPack(const std::string& packPath, std::string* problem = nullptr);

    int Count() const { return static_cast<int>(Items.size()); }
    std::vector<TMagnitude> Items;
    std::vector<std::string> Groups;

    // The tree as the page shows it: group items and their magnitudes, depth-first in display order.
    struct TTreeItem {
        std::string Caption;
        int Magnitude = -1; // -1 for a group item
    };
    std::vector<TTreeItem> Tree() const;
};

// A unit's value in every unit of its magnitude, as the page writes them (FmtFixed5). The source
// line keeps the text it was given; a unit whose value cannot be had (see ToBaseValue) gets an empty
// text. Nothing when the text is not a number (a number past the double range included).
std::optional<std::vector<std::string>> ConvertUnits(const TMagnitude& magnitude, int sourceLine,
                                                     const std::string& text);
// A value of the line's unit in the base unit, and a base value in the line's unit: through the
// line's formula when it has one (a formula that does not parse gives 0), else its factor. Nothing
// when there is no value: no factor and no formula, a formula that fails, a result past the double
// range.
std::optional<double> ToBaseValue(const TMagLine& line, double value);
std::optional<double> FromBaseValue(const TMagLine& line, double base);

// The search of the page's tree: from the item after `start` (-1: from the top) the first caption that
// begins with the text, else the first (the start item excepted) that contains it further in.
// Upper-casing is code page 1251's. -1 when nothing matches or the text is empty.
int FindTreeItem(const std::vector<TMagnitudeList::TTreeItem>& tree, int start, const std::string& text);
// Find next: the first item after `start` in tree order whose caption contains the text anywhere,
// going on from the top after the last item, so that every match is visited in turn; `start` itself
// when it is the only match; -1 when nothing matches or the text is empty.
int FindNextTreeItem(const std::vector<TMagnitudeList::TTreeItem>& tree, int start, const std::string& text);

// A designation's markup reduced to its characters ("м#u3#" → "м3", "#w8730#" → that character as
// UTF-8 code); the result is UTF-8.
std::string MarkupPlainText(const std::string& markup1251);

} // namespace zc
