#include "calc/FormulaSet.h"

#include "calc/uCalc.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace zc {
namespace {

// ---- The INI file: sections of "key=value" lines, names compared without regard to case. ----

struct TIniEntry {
    std::string Key;
    std::string Value;
    int Line = 0; // 1-based line of the file
};

struct TIniSection {
    std::string Name; // empty for the lines before the first section
    std::string Raw;  // the section's bytes from its header up to the next header, line ends included
    std::vector<TIniEntry> Entries;
};

bool IsBlank(unsigned char c) {
    return c <= ' ';
}

// A value is read with the blanks around it removed and, when it stands in double quotes, without
// them: a value that must keep blanks at its ends is written quoted. Single quotes stay, since in a
// document they are string literals ('a'+'b' is not a quoted value).
std::string IniValue(std::string_view raw) {
    std::string v = TrimBlanks(raw);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

std::string IniValueText(std::string_view value) {
    std::string v(value);
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' '; // one value is one line
    const bool quote =
        !v.empty() &&
        (IsBlank(static_cast<unsigned char>(v.front())) || IsBlank(static_cast<unsigned char>(v.back())) ||
         (v.size() >= 2 && v.front() == v.back() && (v[0] == '"' || v[0] == '\'')));
    return quote ? "\"" + v + "\"" : v;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The format is code page 1251. A set written by hand in UTF-8 is read as UTF-8 when it is marked so,
// or when all of it is valid UTF-8 with some non-ASCII text (which Russian text in code page 1251
// practically never is); saving over it writes UTF-8 again, so a file keeps its encoding.
bool IsUtf8File(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return true;
    bool high = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const std::size_t len = c < 0x80         ? 1
                                : (c >> 5) == 6  ? 2
                                : (c >> 4) == 14 ? 3
                                : (c >> 3) == 30 ? 4
                                                 : 0;
        if (len == 0 || i + len > bytes.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        high = high || len > 1;
        i += len;
    }
    return high;
}

// The file's structure (its syntax is ASCII, so the bytes are parsed as they are, in either encoding).
std::vector<TIniSection> ParseIni(std::string_view text) {
    std::vector<TIniSection> sections(1);
    std::size_t pos = 0;
    if (text.starts_with(kUtf8Mark)) {
        sections[0].Raw = kUtf8Mark;
        pos = kUtf8Mark.size();
    }
    int lineNo = 0;
    while (pos < text.size()) {
        // A line ends with CR LF, LF or a lone CR.
        std::size_t end = text.find_first_of("\r\n", pos);
        end = end == std::string_view::npos                          ? text.size()
              : text[end] == '\r' && text.substr(end + 1, 1) == "\n" ? end + 2
                                                                     : end + 1;
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end;
        ++lineNo;
        const std::string line = TrimBlanks(raw);
        if (line.size() >= 2 && line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string::npos) {
                sections.push_back({TrimBlanks(std::string_view(line).substr(1, close - 1)), {}, {}});
                sections.back().Raw.append(raw);
                continue;
            }
        }
        TIniSection& s = sections.back();
        s.Raw.append(raw);
        if (line.empty() || line[0] == ';') continue;
        const std::size_t eq = line.find('=');
        TIniEntry e;
        e.Line = lineNo;
        if (eq == std::string::npos) {
            e.Key = line; // a key without "=" reads as empty
        } else {
            e.Key = TrimBlanks(std::string_view(line).substr(0, eq));
            e.Value = IniValue(std::string_view(line).substr(eq + 1));
        }
        if (!e.Key.empty()) s.Entries.push_back(std::move(e));
    }
    return sections;
}

// The first section of that name: the one an INI reader answers from.
const TIniSection* FindSection(const std::vector<TIniSection>& sections, std::string_view name) {
    for (std::size_t i = 1; i < sections.size(); ++i)
        if (SameText1251(sections[i].Name, name)) return &sections[i];
    return nullptr;
}

// The entries of a section, each key once with its first value (as an INI reader answers).
std::vector<const TIniEntry*> DistinctEntries(const TIniSection* section) {
    std::vector<const TIniEntry*> out;
    if (!section) return out;
    std::unordered_set<std::string> seen;
    for (const TIniEntry& e : section->Entries)
        if (seen.insert(UpperCase1251(e.Key)).second) out.push_back(&e);
    return out;
}

const char* const kOwnSections[] = {"formula", "vars", "measure", "descriptions"};

std::string LineText(int line) {
    return Ru("строка ") + std::to_string(line) + ": ";
}

void AppendSection(std::string& out, const char* name, const std::vector<std::string>& body) {
    if (body.empty()) return;
    out += std::string("[") + name + "]\r\n";
    for (const std::string& line : body) out += line + "\r\n";
}

std::string KeyLine(std::string_view key, std::string_view value) {
    return std::string(key) + "=" + IniValueText(value);
}

// A value of [vars]. The largest doubles are written with 15 digits, which rounds them just past the
// range ("1.79769313486232E308"): such a value is read as the largest double, not refused.
double ReadSetValue(std::string_view text) {
    try {
        return StrToFloatLoose(text);
    } catch (const EConvertError&) {
        long double v = 0;
        if (TryStrToFloat(NormalizeSeparators(TrimLeftBlanks(text), '.'), '.', v) &&
            std::fabs(v) <= 1.79769313486232e308L)
            return std::copysign(std::numeric_limits<double>::max(), static_cast<double>(v));
        throw;
    }
}

} // namespace

TZtFormulaSetResult ParseFormulaSet(std::string_view bytes) {
    TZtFormulaSetResult result;
    std::vector<TIniSection> ini = ParseIni(bytes);
    if (IsUtf8File(bytes)) {
        for (TIniSection& s : ini) {
            s.Name = Utf8To1251(s.Name);
            for (TIniEntry& e : s.Entries) {
                e.Key = Utf8To1251(e.Key);
                e.Value = Utf8To1251(e.Value);
            }
        }
    }
    TZtFormulaSet set;

    // A file with none of a formula set's sections (a text, a picture, a table) is no formula set: it
    // is refused rather than read as an empty document that would clear the page.
    bool anyOwn = false;
    for (const char* name : kOwnSections) anyOwn = anyOwn || FindSection(ini, name);
    if (!anyOwn) {
        result.ErrorText = Ru("файл не является набором формул: нет ни одного из разделов [formula], [vars], "
                              "[measure], [descriptions]");
        return result;
    }
    if (const TIniSection* formula = FindSection(ini, "formula")) {
        std::unordered_map<std::string, const TIniEntry*> byKey;
        for (const TIniEntry* e : DistinctEntries(formula)) byKey.emplace(UpperCase1251(e->Key), e);
        int count = 0;
        if (auto it = byKey.find("COUNT"); it != byKey.end() && !it->second->Value.empty()) {
            const TIniEntry& e = *it->second;
            // A line takes at least its "n=" in the file: a count the bytes cannot back is damage, not
            // a million empty lines to hold.
            if (!TryStrToInt(e.Value, count) || count < 0 || count > MaxFormulaSetLines ||
                static_cast<std::size_t>(count) > bytes.size()) {
                result.ErrorText = LineText(e.Line) + Ru("неверное число строк формулы: ") + e.Value;
                return result;
            }
        }
        set.Lines.reserve(static_cast<std::size_t>(count));
        for (int n = 1; n <= count; ++n) {
            auto it = byKey.find(std::to_string(n));
            set.Lines.push_back(it == byKey.end() ? std::string() : it->second->Value);
        }
    }

    for (const TIniEntry* e : DistinctEntries(FindSection(ini, "vars"))) {
        try {
            set.Values.emplace_back(e->Key, ReadSetValue(e->Value));
        } catch (const EConvertError&) {
            result.ErrorText = LineText(e->Line) + Ru("значение переменной ") + e->Key +
                               Ru(" не является числом: ") + e->Value;
            return result;
        }
    }
    for (const TIniEntry* e : DistinctEntries(FindSection(ini, "measure")))
        set.Measures.emplace_back(e->Key, e->Value);
    for (const TIniEntry* e : DistinctEntries(FindSection(ini, "descriptions")))
        set.Descriptions.emplace_back(e->Key, e->Value);

    result.Set = std::move(set);
    return result;
}

TZtFormulaSetResult LoadFormulaSet(const std::string& path) {
    TZtFormulaSetResult result;
    try {
        std::optional<std::string> bytes = ReadWholeFile(path, MaxFormulaSetBytes);
        if (!bytes) {
            result.ErrorText = Ru("нет файла набора формул ") + Utf8To1251(path);
            return result;
        }
        result = ParseFormulaSet(*bytes);
    } catch (const EZeltaError& e) {
        result.ErrorText = e.what();
        return result;
    }
    if (!result.Set) result.ErrorText = Ru("набор формул ") + Utf8To1251(path) + ", " + result.ErrorText;
    return result;
}

void ApplyFormulaSet(const TZtFormulaSet& set, std::vector<std::string>& lines, TZtVarList& inputValues) {
    lines = set.Lines;
    inputValues.Clear();
    for (const auto& [name, value] : set.Values)
        inputValues.FindOrAdd(name).Value = TZtValue::FromNumber(value);
    for (const auto& [name, measure] : set.Measures) inputValues.FindOrAddOther(name).Measure = measure;
    for (const auto& [name, description] : set.Descriptions)
        inputValues.FindOrAddOther(name).Description = description;
}

std::string BuildFormulaSet(std::string_view existing, const std::vector<std::string>& lines,
                            const TZtVarList& inputValues) {
    // Other sections stay byte for byte; ours are written anew at the end, as erasing a section and
    // writing its keys again does in an INI file.
    std::string out;
    for (const TIniSection& s : ParseIni(existing)) {
        bool own = false;
        for (const char* name : kOwnSections) own = own || SameText1251(s.Name, name);
        if (!own) out += s.Raw;
    }

    std::vector<std::string> formula{"Count=" + std::to_string(lines.size())};
    for (std::size_t n = 0; n < lines.size(); ++n)
        formula.push_back(KeyLine(std::to_string(n + 1), lines[n]));

    std::vector<std::string> vars;
    for (int i = 0; i < inputValues.Count(); ++i) {
        const TZtVarInfo& v = inputValues.Item(i);
        if (!v.IsAssigned) vars.push_back(KeyLine(v.Name, ValueToText(v.Value)));
    }
    std::vector<std::string> measure, descriptions;
    for (int i = 0; i < inputValues.OtherCount(); ++i) {
        const TZtVarOtherInfo& o = inputValues.OtherItem(i);
        if (!o.Measure.empty()) measure.push_back(KeyLine(o.Name, o.Measure));
        if (!o.Description.empty()) descriptions.push_back(KeyLine(o.Name, o.Description));
    }

    if (!out.empty() && out.back() != '\n' && out != kUtf8Mark) out += "\r\n";
    const bool utf8 = IsUtf8File(existing);
    auto withOwn = [&] {
        std::string own;
        AppendSection(own, "formula", formula);
        AppendSection(own, "vars", vars);
        AppendSection(own, "measure", measure);
        AppendSection(own, "descriptions", descriptions);
        return out + (utf8 ? Cp1251ToUtf8(own) : own);
    };
    std::string result = withOwn();
    // Text in code page 1251 that happens to be valid UTF-8 (such as "Рџ") would be read back as UTF-8:
    // a comment in Cyrillic, which never is, keeps the file what it is.
    if (!utf8 && IsUtf8File(result)) {
        formula.push_back("; " + Ru("текст в кодировке windows-1251"));
        result = withOwn();
    }
    return result;
}

std::vector<std::pair<std::string, std::string>> ReadIniSection(std::string_view bytes,
                                                                std::string_view name) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::vector<TIniSection> ini = ParseIni(bytes);
    for (const TIniEntry* e : DistinctEntries(FindSection(ini, name))) out.emplace_back(e->Key, e->Value);
    return out;
}

void SaveFormulaSet(const std::string& path, const std::vector<std::string>& lines,
                    const TZtVarList& inputValues) {
    const std::optional<std::string> existing = ReadWholeFile(path, MaxFormulaSetBytes);
    WriteFileAtomically(path, BuildFormulaSet(existing ? *existing : std::string(), lines, inputValues));
}

namespace {

void AppendGroup(std::string& out, const TZtVarList& engineVariables, const TZtVarList& inputValues,
                 bool assigned) {
    std::vector<const TZtVarInfo*> group;
    for (int i = 0; i < engineVariables.Count(); ++i)
        if (engineVariables.Item(i).IsAssigned == assigned) group.push_back(&engineVariables.Item(i));
    for (std::size_t i = 0; i < group.size(); ++i) {
        std::string line = (i == 0 ? "     " : "    ,") + group[i]->Name;
        if (i + 1 == group.size()) line += ": Double;";
        if (const TZtVarOtherInfo* other = inputValues.FindOther(group[i]->Name)) {
            line += ' ';
            if (line.size() < 30) line.append(30 - line.size(), ' ');
            line += "//" + other->Measure;
            if (!other->Measure.empty() && !other->Description.empty()) line += ", ";
            line += other->Description;
        }
        out += line + "\r\n";
    }
}

} // namespace

std::string BuildVariableExport(const TZtVarList& engineVariables, const TZtVarList& inputValues) {
    std::string out = Ru("    //Входные данные") + "\r\n";
    AppendGroup(out, engineVariables, inputValues, false);
    out += "\r\n" + Ru("    //Выходные данные") + "\r\n";
    AppendGroup(out, engineVariables, inputValues, true);
    return out;
}

void ExportVariables(const std::string& path, const TZtVarList& engineVariables,
                     const TZtVarList& inputValues) {
    WriteFileAtomically(path, BuildVariableExport(engineVariables, inputValues));
}

} // namespace zc
