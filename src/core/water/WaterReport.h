#pragma once
// The report of the water model: the RTF template "vd.rtf" of the resource pack with its placeholders
// "tag02" … "tag19" replaced by the model's values, saved for a word processor.
#include "water/WaterModel.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zc {

inline constexpr char kWaterReportResource[] = "vd.rtf";

// A placeholder and the text that replaces it (code page 1251).
using TReportTag = std::pair<std::string, std::string>;

// The lines of a text: a line ends at CR LF, LF or CR; a final line end adds no empty line.
std::vector<std::string_view> ReportLines(std::string_view text);

// The template with every tag replaced, taken in the given order: in each line the tag's first
// occurrence is replaced (a second one in the same line stays). Every line then ends with CR LF.
std::string FillReportTemplate(std::string_view templ, const std::vector<TReportTag>& tags);

// The water model's tags, "tag02" to "tag19": the numbers with two decimals and a decimal comma, the
// water type as it stands. The report has a place for sodium carbonate (tag02) that the model never
// fills (carbonate takes no part in it), so it always reads zero.
std::vector<TReportTag> WaterReportTags(const TWaterModel& model);

} // namespace zc
