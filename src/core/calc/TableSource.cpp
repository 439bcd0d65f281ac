/*
 * Turns the tab-separated table text into a TZeltaCVSTable. Lines are counted from 1 and comment
 * or empty lines are skipped. The first remaining line must give the column types, and each later
 * line becomes one row, with each cell converted by its column's type letter. Any malformed line
 * ends the parse with an EDataError that names the line and column, so no partial table is
 * returned.
 */
#include "calc/TableSource.h"

#include "calc/uCalc.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <charconv>

namespace zc {
namespace {

// Always returns at least one cell: "a\t\tb" gives "a", "" and "b", and a trailing tab adds an
// empty last cell.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        std::size_t p = line.find('\t', start);
        cells.push_back(line.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return cells;
}

double EvaluateNumber(std::string_view text, const std::string& where) {
    // Makes "." the decimal separator while this parse and evaluation run, whatever the setting
    // elsewhere.
    TScopedDecimalSeparator sep('.');
    // A new calculator for each cell, so its Variables list holds only the names this cell's parse
    // left there.
    TZtCalculator calc;
    TZtTreePtr tree;
    if (!calc.Parse(std::string(text), nullptr, tree))
        throw EDataError(where + ": not a number: " + std::string(text) +
                         (calc.ErrorText.empty() ? "" : " (" + Cp1251ToUtf8(calc.ErrorText) + ")"));
    if (calc.Variables.Count() != 0)
        throw EDataError(where + ": a number may not name variables: " + std::string(text));
    TZtValue v;
    // A string result such as 'abc' is rejected along with evaluation failures.
    if (!calc.EvaluateTree(*tree, v) || v.IsString())
        throw EDataError(where + ": cannot evaluate " + std::string(text) + " (" +
                         Cp1251ToUtf8(calc.ErrorText) + ")");
    return static_cast<double>(v.AsExtended());
}

} // namespace

TZeltaCVSTable ParseTableSource(std::string_view src) {
    TZeltaCVSTable table;
    bool haveTypes = false;
    int lineNo = 0;
    for (std::string_view line : SplitTextLines(src)) {
        ++lineNo;
        // Only "#" in the first byte marks a comment; " #x" is read as data.
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(lineNo);
        std::vector<std::string_view> cells = SplitTabs(line);
        if (!haveTypes) {
            // Exactly two cells are required, so a third cell after the letters fails as well.
            if (cells.size() != 2 || cells[0] != "!types")
                throw EDataError(where + ": expected !types<TAB>letters first");
            table.SetColumnTypes(std::string(cells[1]));
            haveTypes = true;
            continue;
        }
        const std::string& types = table.ColumnTypes();
        // Fewer cells than columns are allowed; with types "SSF" a four-cell line fails as "4
        // cells for 3 columns".
        if (cells.size() > types.size())
            throw EDataError(where + ": " + std::to_string(cells.size()) + " cells for " +
                             std::to_string(types.size()) + " columns");
        TZeltaCVSLine& row = table.AddLine();
        for (std::size_t k = 0; k < types.size(); ++k) {
            // Cells left out at the end are treated as empty cells of their column.
            std::string_view cell = k < cells.size() ? cells[k] : std::string_view();
            const std::string at = where + ", column " + std::to_string(k + 1);
            switch (types[k]) {
            case 'S': {
                std::string text = Utf8To1251(cell);
                // The 255-byte limit is measured after conversion to code page 1251.
                if (text.size() > 255) throw EDataError(at + ": text longer than 255 bytes");
                row.SetValue(k, TZtValue::FromString(std::move(text)));
                break;
            }
            case 'F':
                // An empty F cell stores 0 rather than failing.
                row.SetValue(k, TZtValue::FromNumber(cell.empty() ? 0 : EvaluateNumber(cell, at)));
                break;
            case 'I': {
                std::int32_t v = 0;
                if (!cell.empty()) {
                    auto r = std::from_chars(cell.data(), cell.data() + cell.size(), v);
                    // The whole cell must be consumed: "12a" stops early, and out-of-range values
                    // set ec, so both fail.
                    if (r.ec != std::errc() || r.ptr != cell.data() + cell.size())
                        throw EDataError(at + ": not an integer: " + std::string(cell));
                }
                row.SetValue(k, TZtValue::FromInteger(v));
                break;
            }
            // Columns of other type letters get no value set for this row.
            default:
                if (!cell.empty())
                    throw EDataError(at + ": a column of type '" + std::string(1, types[k]) +
                                     "' holds no data");
            }
        }
    }
    // A source made only of comments and empty lines also fails here.
    if (!haveTypes) throw EDataError(Ru("нет строки !types"));
    return table;
}

} // namespace zc
