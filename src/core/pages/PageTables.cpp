/*
 * Turns the records of memory datasets into plain text and back, and gathers the kept grids of all
 * page models into one text of sections. DataSetText writes a header of field names, then one line
 * per record, with escaped text and numbers that read back exactly. LoadDataSetText splits each
 * line with SplitFields and converts every cell with ReadValue against its field's type. Only
 * after that does it replace the records. KeptTablesText and ApplyKeptTables wrap each grid's text
 * in a "[PAGE.GRID] COUNT" header, and the count lets the reader find where a table ends without
 * looking at its contents.
 */
#include "pages/PageTables.h"

#include "app/PageModel.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "data/ZeltaMemoryData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace zc {
namespace {

// String and memo fields are written escaped and read back unescaped; every other type goes
// through number parsing.
bool IsText(TFieldType type) {
    return type == TFieldType::String || type == TFieldType::Memo;
}

// Backslash and ";" get a backslash before them, and line breaks become two characters, so a
// written cell never holds a raw line break or separator: a;b, a newline and c become a\;b\nc on
// one line.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ';') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        out += c;
    }
    return out;
}

// The fields of a line split at the ";" that are not escaped; escapes are kept for the field's reader.
std::vector<std::string> SplitFields(std::string_view line) {
    // Starts with one empty field, so an empty line gives one empty cell and "x;" gives two. An
    // escape pair is copied whole, so a\;b;c splits into a\;b and c, and a backslash at the very
    // end is kept as plain text.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            fields.back() += line.substr(i, 2);
            ++i;
        } else if (line[i] == ';') {
            fields.emplace_back();
        } else {
            fields.back() += line[i];
        }
    }
    return fields;
}

// The reverse of Escaped: n and r after a backslash become line breaks, any other escaped
// character stands for itself, and a lone trailing backslash is kept.
std::string Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// std::to_chars with no format writes the shortest text that reads back as the same double, which
// keeps floats to the last bit; 32 bytes exceed the longest such text.
std::string NumberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Text cells are unescaped, float and date or time types parse as double, and every other type
// parses as a 32-bit integer.
TFieldValue ReadValue(const TField& field, const std::string& text) {
    if (IsText(field.DataType())) return Unescaped(text);
    const char* end = text.data() + text.size();
    if (field.DataType() == TFieldType::Float || field.DataType() == TFieldType::Date ||
        field.DataType() == TFieldType::Time || field.DataType() == TFieldType::DateTime) {
        double value = 0;
        const auto result = std::from_chars(text.data(), end, value);
        // The whole cell must be consumed and the value must be finite: "1.5x" fails, and "inf" or
        // "nan", which from_chars accepts, are refused here.
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
            throw EZeltaError(Ru("не число: ") + text);
        return value;
    }
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), end, value);
    // An integer cell rejects "2.0" because text is left over, and rejects values beyond the int32
    // range because from_chars reports them as out of range.
    if (result.ec != std::errc() || result.ptr != end) throw EZeltaError(Ru("не целое число: ") + text);
    // Boolean is read as an integer, matching the 1 and 0 that DataSetText writes; any nonzero
    // value is true.
    if (field.DataType() == TFieldType::Boolean) return value != 0;
    return value;
}

} // namespace

// Calculated fields and those named in skipFields are left out of both the header and the rows;
// fields keeps the indexes that remain, so each row writes the same columns in header order.
std::string DataSetText(TZeltaMemoryData& data, const std::vector<std::string>& skipFields) {
    std::vector<int> fields;
    std::string text;
    for (int f = 0; f < data.FieldCount(); ++f) {
        const TField& field = data.Fields(f);
        if (field.IsCalculated() ||
            std::find(skipFields.begin(), skipFields.end(), field.FieldName()) != skipFields.end())
            continue;
        text += (fields.empty() ? "" : ";") + field.FieldName();
        fields.push_back(f);
    }
    // The header line is written even for an empty dataset, so a text with no records still names
    // its fields.
    text += '\n';
    const int rows = data.RowCount();
    for (int row = 0; row < rows; ++row) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k > 0) text += ';';
            const TFieldValue value = data.RowValue(row, fields[k]);
            // A value of none of these four kinds writes nothing, which is how a null field
            // becomes an empty cell.
            if (const auto* d = std::get_if<double>(&value))
                text += NumberText(*d);
            else if (const auto* i = std::get_if<std::int32_t>(&value))
                text += std::to_string(*i);
            else if (const auto* b = std::get_if<bool>(&value))
                text += *b ? "1" : "0";
            else if (const auto* s = std::get_if<std::string>(&value))
                text += Escaped(*s);
        }
        text += '\n';
    }
    return text;
}

// Every line is parsed into records first, and the dataset is touched only afterwards, so a bad
// line throws before any record is cleared.
void LoadDataSetText(TZeltaMemoryData& data, std::string_view text) {
    std::vector<std::string_view> lines = SplitTextLines(text);
    // The final newline that DataSetText writes yields an empty last line, which is dropped here
    // so it is not taken for a record.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) throw EZeltaError(Ru("нет строки имен полей"));
    std::vector<TField*> fields;
    // A header name the dataset lacks gives a null field pointer, and that column is then passed
    // over without parsing.
    for (const std::string& name : SplitFields(lines[0])) fields.push_back(data.FindField(name));
    std::vector<std::vector<std::optional<TFieldValue>>> records;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = SplitFields(lines[i]);
        if (cells.size() != fields.size())
            throw EZeltaError(Ru("строка ") + std::to_string(i + 1) + Ru(": не то число полей"));
        std::vector<std::optional<TFieldValue>>& record = records.emplace_back(fields.size());
        for (std::size_t k = 0; k < cells.size(); ++k) {
            // An empty cell leaves the optional empty, so the appended record keeps that field
            // null.
            if (!fields[k] || cells[k].empty()) continue;
            try {
                record[k] = ReadValue(*fields[k], cells[k]);
            } catch (const EZeltaError& e) {
                throw EZeltaError(Ru("строка ") + std::to_string(i + 1) + ": " + e.what());
            }
        }
    }
    // If appending or posting throws, the pending record is cancelled and controls are enabled
    // again before the exception goes on.
    data.DisableControls();
    try {
        data.ClearRecords();
        for (const auto& record : records) {
            data.Append();
            for (std::size_t k = 0; k < record.size(); ++k)
                if (record[k]) fields[k]->SetValue(*record[k]);
            data.Post();
        }
        // Leaves the cursor on the first record.
        data.First();
    } catch (...) {
        data.Cancel();
        data.EnableControls();
        throw;
    }
    data.EnableControls();
}

// Walks pages in PageList order and, within each page, the model's components in their own order,
// so one page set always writes its sections in the same order.
std::string KeptTablesText(const TPageSet& pages) {
    std::string out;
    for (const TPageInfo& info : PageList()) {
        TPageModel* model = pages.Model(info.Name);
        if (!model) continue;
        for (const TPageComponent& c : model->Components()) {
            if (!c.KeepTable || !c.Data) continue;
            c.Data->CheckBrowseMode();
            const std::string table = DataSetText(*c.Data, c.ReadOnlyFields);
            // The count is the table's number of lines, header included: a grid with three records
            // gives "[PAGE.GRID] 4".
            out += "[" + std::string(info.Name) + "." + c.Name + "] " +
                   std::to_string(std::count(table.begin(), table.end(), '\n')) + "\n" + table;
        }
    }
    return out;
}

// Reads the sections one after another; each header's count says how many of the following lines
// belong to its table, so table contents are never mistaken for headers.
std::string ApplyKeptTables(const TPageSet& pages, std::string_view text) {
    std::string problems;
    const std::vector<std::string_view> lines = SplitTextLines(text);
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string_view header = lines[i++];
        // Blank lines between sections are passed over.
        if (header.empty()) continue;
        const std::size_t close = header.find("] ");
        int count = 0;
        if (header[0] != '[' || close == std::string_view::npos ||
            !TryStrToInt(header.substr(close + 2), count) || count < 0) {
            // i has already moved past the header, so it is the header's 1-based line number.
            problems += Ru("строка ") + std::to_string(i) + Ru(": не заголовок таблицы\n");
            break; // the rest can not be told apart
        }
        const std::string name(header.substr(1, close - 1));
        std::string table;
        // Stops early if the text ends before count lines are taken; LoadDataSetText then judges
        // the short table.
        for (int k = 0; k < count && i < lines.size(); ++k, ++i) (table += lines[i]) += '\n';
        const std::size_t dot = name.find('.');
        // The name is split at its first dot, and with no dot there is no page. The grid part is
        // read only when a model was found, so dot is valid there.
        TPageModel* model = dot == std::string::npos ? nullptr : pages.Model(name.substr(0, dot));
        const TPageComponent* grid = model ? model->Find(name.substr(dot + 1)) : nullptr;
        // An unknown page or grid, or one no longer kept, is skipped silently: its lines were
        // already consumed, so reading goes on at the next header.
        if (!grid || !grid->KeepTable || !grid->Data) continue;
        try {
            LoadDataSetText(*grid->Data, table);
        } catch (const EZeltaError& e) {
            // A damaged table is reported and left as it was, and later sections are still
            // applied.
            problems += name + ": " + e.what() + "\n";
        }
    }
    return problems;
}

} // namespace zc
