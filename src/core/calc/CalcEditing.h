#pragma once
// Editing commands of the calculator page that work on the document's text alone: splitting a line,
// the paste rewrite, the text of a function call, the checks of a new function's name and the
// coloured description of a function.
#include "calc/CalcLists.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// "Разбить строку на две": line `line` (0-based) is cut at the caret column `column` (0-based) into
// its head followed by "\" and the rest as the next line. False (nothing changes) when the caret
// stands at or past the end of the line or on a "\".
bool SplitCalcLine(std::vector<std::string>& lines, int line, int column);

// Longest line the automatic split makes, its "\" not counted.
constexpr std::size_t AutoSplitWidth = 95;
// The lines that replace `line` when it is split automatically: identifiers and numbers are never
// cut; every line but the last ends in "\".
std::vector<std::string> AutoSplitLine(std::string_view line);

// The paste rewrite: "," and "." become `sep`; blanks between the digits of a number, or between an
// identifier and what follows it, are dropped; other blanks stay.
std::string NormalizePastedText(std::string_view text, char sep);

// The call a function's entry inserts: NAME(P1;P2). A function without parameters is complete at its
// name, so its call is the name alone. `caret` gets the offset just after "(" (or after the name).
std::string FunctionCallText(const TZtFuncInfo& info, std::size_t* caret = nullptr);

// The header of a function: NAME, or NAME(P1;P2) with its parameters.
std::string FunctionHeader(std::string_view name, const std::vector<std::string>& params);

// The check of a function name typed in the save dialog: empty when it may be used, otherwise the
// message. Checks run on the upper-cased name.
std::string CheckFunctionName(std::string_view name);

// One run of the function description: text in one colour ($00BBGGRR) and style.
struct TFuncInfoRun {
    std::string Text;
    std::uint32_t Color = 0;
    bool Bold = false;
    bool Italic = false;
    bool LineBreak = false; // a line break before the text
    bool operator==(const TFuncInfoRun&) const = default;
};
// The function's description as shown beside the list: its kind ("число " or "строка ") in blue
// italic, the name in green bold, number parameters black, string parameters red, brackets and ";"
// blue, then on a new line the description.
std::vector<TFuncInfoRun> FunctionInfoRuns(const TZtFuncInfo& info);

} // namespace zc
