/*
 * Builds the water report text: WaterReportTags turns the model into numbered placeholder and
 * value pairs, and FillReportTemplate splits the template with ReportLines, replaces the tags line
 * by line and joins the lines again with CR LF.
 */
#include "water/WaterReport.h"

#include "common/Numbers.h"

namespace zc {

// Cuts at each CR or LF and counts CR LF as one line end, so "a\r\nb\n" gives "a" and "b", while
// "a\n\nb" keeps the empty middle line.
std::vector<std::string_view> ReportLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last line end becomes a line of its own; when the text ends with a line end,
    // start equals the size and nothing is added.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string FillReportTemplate(std::string_view templ, const std::vector<TReportTag>& tags) {
    std::vector<std::string> lines;
    for (std::string_view line : ReportLines(templ)) lines.emplace_back(line);
    for (const auto& [tag, value] : tags) {
        // An empty tag would be found at position 0 of every line, and its value would be inserted
        // there.
        if (tag.empty()) continue;
        for (std::string& line : lines)
            if (const std::size_t at = line.find(tag); at != std::string::npos)
                line.replace(at, tag.size(), value);
    }
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::vector<TReportTag> WaterReportTags(const TWaterModel& model) {
    const double values[] = {0,
                             model.Mg[wiCa],
                             model.Mg[wiMg],
                             model.NaMg,
                             model.Mg[wiFe],
                             model.Mg[wiCl],
                             model.Mg[wiSO4],
                             model.Mg[wiHCO3],
                             model.NaCl,
                             model.CaCl2,
                             model.CaCl2_6H2O,
                             model.MgCl2,
                             model.MgCl2_6H2O,
                             model.NaHCO3,
                             model.Na2SO4,
                             model.Na2SO4_10H2O,
                             model.FeCl3};
    std::vector<TReportTag> tags;
    // Numbering starts at 2, so the 17 values become tag02 to tag18 and the water type becomes
    // tag19; numbers below 10 get a leading zero.
    int number = 2;
    auto name = [&number] {
        const std::string digits = std::to_string(number++);
        return "tag" + std::string(digits.size() < 2 ? "0" : "") + digits;
    };
    for (double value : values) tags.emplace_back(name(), FmtFixed2(value));
    tags.emplace_back(name(), model.WaterType);
    return tags;
}

} // namespace zc
