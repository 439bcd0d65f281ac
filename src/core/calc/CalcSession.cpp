/*
 * Writes and reads the calculator's session file. BuildCalcSession puts a UTF-8-marked [session]
 * section in front of the formula set that BuildFormulaSet writes, and ends the file with an [end]
 * line. ParseCalcSession accepts bytes only when that mark ends them, a [session] section exists
 * and the formula set parses, checked in that order. LoadCalcSession reads the file at start and
 * renames a refused file to path.bak.
 */
#include "calc/CalcSession.h"

#include "common/Errors.h"
#include "common/Files.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <cstdio>

namespace zc {
namespace {

// Leading the head makes BuildFormulaSet write its own sections as UTF-8, and the File path,
// already UTF-8, comes back unchanged through ReadText, which converts nothing.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kEndMark = "[end]";

// Returns false when the key is absent or its value does not read as an integer.
bool ReadInt(const std::vector<std::pair<std::string, std::string>>& keys, std::string_view key, int& out) {
    for (const auto& [k, v] : keys)
        if (SameText1251(k, key)) return TryStrToInt(v, out);
    return false;
}

std::string ReadText(const std::vector<std::pair<std::string, std::string>>& keys, std::string_view key) {
    for (const auto& [k, v] : keys)
        if (SameText1251(k, key)) return v;
    return {};
}

} // namespace

std::string BuildCalcSession(const TCalcSession& info, const std::vector<std::string>& lines,
                             const TZtVarList& inputValues) {
    // The session section goes in front as "the file's other sections", marked UTF-8 so that the
    // whole file is UTF-8 and a path in any language survives.
    std::string head(kUtf8Mark);
    head += "[session]\r\n";
    head += "Caret=" + std::to_string(info.CaretLine) + "," + std::to_string(info.CaretColumn) + "\r\n";
    head += "Base=" + std::to_string(info.BaseIndex) + "\r\n";
    head += "Angle=" + std::to_string(info.AngleIndex) + "\r\n";
    // A path keeps its blanks: quoted as the formula set quotes values.
    if (!info.FileName.empty() && info.FileName.find_first_of("\r\n") == std::string::npos)
        head += "File=\"" + info.FileName + "\"\r\n";
    head += std::string("Modified=") + (info.Modified ? "true" : "false") + "\r\n";
    std::string bytes = BuildFormulaSet(head, lines, inputValues);
    // The [end] mark must start a line of its own, which is what ParseCalcSession looks for.
    if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
    bytes += std::string(kEndMark) + "\r\n";
    return bytes;
}

TCalcSessionResult ParseCalcSession(std::string_view bytes) {
    TCalcSessionResult result;
    // The mark is a line of its own: a document line ending in "[end]" is not it.
    const std::string tail = TrimBlanks(bytes.substr(bytes.size() > 64 ? bytes.size() - 64 : 0));
    // Only the last 64 bytes are trimmed and checked, so trailing line ends do not matter:
    // "...\r\n[end]\r\n" trims to end with "\n[end]".
    if (!tail.ends_with("\n" + std::string(kEndMark))) {
        result.ErrorText = Ru("файл оборван (нет отметки конца)");
        return result;
    }
    // Checked before the formula set, so a plain formula set without this section is refused.
    const auto keys = ReadIniSection(bytes, "session");
    if (keys.empty()) {
        result.ErrorText = Ru("нет раздела [session]");
        return result;
    }
    TZtFormulaSetResult set = ParseFormulaSet(bytes);
    if (!set.Set) {
        result.ErrorText = set.ErrorText;
        return result;
    }
    TCalcSession s;
    s.Set = std::move(*set.Set);
    const std::string caret = ReadText(keys, "Caret");
    if (const std::size_t comma = caret.find(','); comma != std::string::npos) {
        int line = 0, column = 0;
        // Both parts must read as non-negative integers, or the caret stays at 0,0: "3,x" keeps
        // 0,0.
        if (TryStrToInt(caret.substr(0, comma), line) && TryStrToInt(caret.substr(comma + 1), column) &&
            line >= 0 && column >= 0) {
            s.CaretLine = line;
            s.CaretColumn = column;
        }
    }
    // Values out of range keep the page's own start values.
    int value = 0;
    if (ReadInt(keys, "Base", value) && value >= 0 && value <= 3) s.BaseIndex = value;
    if (ReadInt(keys, "Angle", value) && value >= 0 && value <= 2) s.AngleIndex = value;
    s.FileName = ReadText(keys, "File");
    // Only the exact text "true" counts, so "True" or "1" read as false.
    s.Modified = ReadText(keys, "Modified") == "true";
    result.Session = std::move(s);
    return result;
}

TCalcSessionLoad LoadCalcSession(const std::string& path) {
    TCalcSessionLoad load;
    std::string problem;
    try {
        const std::optional<std::string> bytes = ReadWholeFile(path, MaxFormulaSetBytes);
        // A missing file is not damage: no session, no problem, nothing renamed.
        if (!bytes) return load;
        TCalcSessionResult parsed = ParseCalcSession(*bytes);
        if (parsed.Session) {
            load.Session = std::move(parsed.Session);
            return load;
        }
        problem = parsed.ErrorText;
    } catch (const EZeltaError& e) {
        problem = e.what();
    }
    const std::string backup = path + ".bak";
    load.Problem = Ru("Документ калькулятора прошлого сеанса не удалось прочитать: ") + problem + ".\n";
    // The damaged file leaves the session path so the next save cannot overwrite it. If the rename
    // fails, Stuck tells the caller not to write there.
    if (std::rename(path.c_str(), backup.c_str()) == 0) {
        load.Problem += Ru("Файл сохранён как ") + Utf8To1251(backup) + ".";
    } else {
        load.Stuck = true;
        load.Problem += Ru("Файл ") + Utf8To1251(path) +
                        Ru(" оставлен как есть; документ калькулятора в этом сеансе не сохраняется.");
    }
    return load;
}

} // namespace zc
