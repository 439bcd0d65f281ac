/*
 * Builds the unit catalogue from the typed table's rows, shows it as a group tree, converts a
 * typed value through a base value, searches the tree's captions and reduces designation markup to
 * UTF-8 text. BuildFrom fills Items and Groups. Tree then walks both, relying on each magnitude's
 * Group never being lower than the one before it, which holds because every magnitude takes the
 * index of the last group pushed. ConvertUnits takes the source line's text to a base value with
 * ToBaseValue, then takes that value to every other line with FromBaseValue.
 */
#include "units/Magnitudes.h"

#include "calc/uCalc.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "data/ZeltaPack.h"

#include <cmath>

namespace zc {
namespace {

// A column past the row's end reads as empty text, so short rows give empty names and formulas.
std::string Cell(const TZeltaCVSLine& row, std::size_t column) {
    return column < row.Size() ? CellText(row.GetValue(column)) : std::string();
}

// The formula's numbers read correctly whatever the decimal separator.
std::string FormulaCell(const TZeltaCVSLine& row, std::size_t column) {
    std::string s = Cell(row, column);
    const char sep = DecimalSeparator();
    for (char& c : s)
        if (c == ',' || c == '.') c = sep;
    return s;
}

// A missing column, or text that does not parse, gives 0, and ToBaseValue and FromBaseValue read a
// 0 factor as no factor.
double NumberCell(const TZeltaCVSLine& row, std::size_t column) {
    if (column >= row.Size()) return 0;
    const TZtValue& v = row.GetValue(column);
    if (v.IsString()) {
        long double d = 0;
        return TryStrToFloat(NormalizeSeparators(TrimBlanks(v.Str), DecimalSeparator()), DecimalSeparator(),
                             d)
                   ? static_cast<double>(d)
                   : 0;
    }
    return static_cast<double>(v.AsExtended());
}

} // namespace

void TMagnitudeList::BuildFrom(const TZeltaCVSTable& table) {
    Items.clear();
    Groups.clear();
    if (table.Count() == 0 || table.ColumnTypes().empty()) return;
    TMagnitude* current = nullptr;
    for (int r = 0; r < table.Count(); ++r) {
        const TZeltaCVSLine& row = table.Lines(r);
        const std::string group = Cell(row, 0), name = Cell(row, 1);
        // The first row always opens a group, even with an empty cell. A later empty group cell
        // continues the last group: group cells "Длина", "", "Масса" give Groups {"Длина",
        // "Масса"}.
        if (Groups.empty() || (group != Groups.back() && !group.empty())) {
            Groups.push_back(group);
            // A new group heading alone does not start a new magnitude: only a new name does.
        }
        // A row with an empty name adds a unit to the current magnitude. `current` is taken again
        // right after each push_back, because the push may move the vector's elements.
        if (!current || (name != current->Name && !name.empty())) {
            TMagnitude m;
            m.Name = name;
            // The key uses the group in effect at the magnitude's first row.
            m.Key = Groups.back() + "\\" + name;
            m.Group = static_cast<int>(Groups.size()) - 1;
            Items.push_back(std::move(m));
            current = &Items.back();
        }
        TMagLine line;
        line.Name = Cell(row, 2);
        line.RusName = Cell(row, 3);
        line.IntName = Cell(row, 4);
        line.Factor = NumberCell(row, 5);
        line.ToBase = FormulaCell(row, 6);
        line.FromBase = FormulaCell(row, 7);
        current->Lines.push_back(std::move(line));
    }
}

void TMagnitudeList::LoadFromPack(const std::string& packPath, std::string* problem) {
    Items.clear();
    Groups.clear();
    TZeltaPack pack(packPath);
    std::string error;
    std::optional<std::string> bytes = pack.OpenRes("envf.dat", &error);
    if (!bytes) {
        // `problem` is written only when the resource is in the pack but cannot be opened;
        // otherwise it is left as it was.
        if (problem && pack.FindRes("envf.dat")) *problem = Ru("ресурс envf.dat: ") + error;
        return;
    }
    TZeltaCVSTable table;
    table.LoadFromBytes(*bytes);
    BuildFrom(table);
}

std::vector<TMagnitudeList::TTreeItem> TMagnitudeList::Tree() const {
    // Each heading with the magnitudes started under it; a magnitude continued under a later heading
    // stays where it started, so that heading may stand empty.
    std::vector<TTreeItem> out;
    // `m` carries over from group to group, so each magnitude is emitted once, under the first
    // group whose index matches its Group.
    std::size_t m = 0;
    for (int g = 0; g < static_cast<int>(Groups.size()); ++g) {
        out.push_back({Groups[g], -1});
        for (; m < Items.size() && Items[m].Group == g; ++m)
            out.push_back({Items[m].Name, static_cast<int>(m)});
    }
    return out;
}

namespace {

// The formula's value at X. One that does not parse counts as 0, as the engine's EvaluateWithX has
// it; one whose evaluation fails (a division by zero, the logarithm of 0) has no value.
std::optional<double> FormulaValue(const std::string& formula, double x) {
    TZtCalculator calc;
    TZtTreePtr tree;
    // A formula that does not parse yields 0.0, not an empty result.
    if (!calc.Parse(formula, nullptr, tree)) return 0.0;
    calc.Variables.FindOrAdd("X").Value = TZtValue::FromNumber(x);
    TZtValue v;
    if (!calc.EvaluateTree(*tree, v)) return std::nullopt;
    return static_cast<double>(v.AsExtended());
}

// Only finite values are values.
std::optional<double> Finite(std::optional<double> v) {
    // A NaN or an infinity counts as no value.
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
}

} // namespace

std::optional<double> ToBaseValue(const TMagLine& line, double value) {
    if (!line.ToBase.empty()) return Finite(FormulaValue(line.ToBase, value));
    // Example with Factor 1000: a value of 2 gives a base of 2000, and FromBaseValue gives 2000 /
    // 1000 = 2 back.
    if (line.Factor == 0) return std::nullopt;
    return Finite(value * line.Factor);
}

std::optional<double> FromBaseValue(const TMagLine& line, double base) {
    if (!line.FromBase.empty()) return Finite(FormulaValue(line.FromBase, base));
    if (line.Factor == 0) return std::nullopt;
    return Finite(base / line.Factor);
}

std::optional<std::vector<std::string>> ConvertUnits(const TMagnitude& magnitude, int sourceLine,
                                                     const std::string& text) {
    if (sourceLine < 0 || sourceLine >= static_cast<int>(magnitude.Lines.size())) return std::nullopt;
    std::string t = TrimBlanks(NormalizeSeparators(text, DecimalSeparator()));
    // An empty edit converts as 0, so clearing one unit fills the others with the conversions of
    // zero.
    if (t.empty()) t = "0";
    long double typed = 0;
    if (!TryStrToFloat(t, DecimalSeparator(), typed)) return std::nullopt;
    // A number past the double range cannot be converted: it counts as no number at all.
    if (!std::isfinite(static_cast<double>(typed))) return std::nullopt;
    const double value = static_cast<double>(typed);
    const std::optional<double> base =
        ToBaseValue(magnitude.Lines[static_cast<std::size_t>(sourceLine)], value);
    // A unit whose value cannot be had (no factor, past the double range, a failing formula) shows
    // an empty edit rather than a wrong number.
    std::vector<std::string> out;
    for (int j = 0; j < static_cast<int>(magnitude.Lines.size()); ++j) {
        if (j == sourceLine) {
            // The source keeps the text as typed, not the normalized `t`.
            out.push_back(text);
            continue;
        }
        // A source with no base value still returns a vector, with every other line empty.
        const std::optional<double> v =
            base ? FromBaseValue(magnitude.Lines[static_cast<std::size_t>(j)], *base) : std::nullopt;
        out.push_back(v ? FmtFixed5(*v) : std::string());
    }
    return out;
}

int FindTreeItem(const std::vector<TMagnitudeList::TTreeItem>& tree, int start, const std::string& text) {
    if (text.empty()) return -1;
    const std::string needle = UpperCase1251(text);
    const int n = static_cast<int>(tree.size());
    // First pass: captions that begin with the text, from start+1 to the end, without wrapping.
    // With captions {"Нормаль", "Масса"}, text "ма" and start -1, it returns 1, although "Нормаль"
    // comes first.
    for (int i = start + 1; i < n; ++i)
        if (UpperCase1251(tree[i].Caption).rfind(needle, 0) == 0) return i;
    for (int i = 0; i < n; ++i) {
        if (i == start) continue;
        const std::string cap = UpperCase1251(tree[i].Caption);
        // The search begins at position 1, so this pass finds only matches past a caption's first
        // character, anywhere in the tree.
        std::size_t p = cap.find(needle, 1);
        if (p != std::string::npos) return i;
    }
    return -1;
}

int FindNextTreeItem(const std::vector<TMagnitudeList::TTreeItem>& tree, int start, const std::string& text) {
    if (text.empty()) return -1;
    const std::string needle = UpperCase1251(text);
    const int n = static_cast<int>(tree.size());
    // A start out of range acts like -1, and the search then runs from item 0.
    if (start < -1 || start >= n) start = -1;
    // k runs from 1 to n, so the start item is checked last. With n = 4 and start = 2, the order
    // is 3, 0, 1, 2. An empty tree skips the loop, so no modulo by zero happens.
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (UpperCase1251(tree[static_cast<std::size_t>(i)].Caption).find(needle) != std::string::npos)
            return i;
    }
    return -1;
}

std::string MarkupPlainText(const std::string& s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '#') {
            // Text outside markup is converted one byte at a time.
            out += Cp1251ToUtf8(std::string_view(&s[i], 1));
            ++i;
            continue;
        }
        // A lone '#' at the end ends the text.
        if (i + 1 >= s.size()) break;
        const char mode = s[i + 1];
        // An unclosed markup takes the rest of the text as its content, and the loop then stops.
        std::size_t end = s.find('#', i + 2);
        const std::string content =
            s.substr(i + 2, end == std::string::npos ? std::string::npos : end - i - 2);
        if (mode == 'u' || mode == 'U' || mode == 'd' || mode == 'D') {
            out += Cp1251ToUtf8(content);
        } else if (mode == 'w' || mode == 'W') {
            unsigned long code = 0;
            for (char c : content)
                if (c >= '0' && c <= '9')
                    code = std::min<unsigned long>(code * 10 + static_cast<unsigned long>(c - '0'), 0xFFFF);
            AppendUtf8(out, static_cast<char32_t>(code));
        } else {
            break; // any other mode letter ends the text
        }
        if (end == std::string::npos) break;
        i = end + 1;
    }
    return out;
}

} // namespace zc
