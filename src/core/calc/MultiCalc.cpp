#include "calc/MultiCalc.h"

#include "app/MultiLang.h"
#include "common/Errors.h"
#include "common/Text1251.h"

namespace zc {

std::size_t FindCommentStart(std::string_view s) {
    bool q = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'') q = !q;
        else if (!q && s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') return i;
    }
    return std::string_view::npos;
}

std::size_t FindAssignSign(std::string_view s) {
    bool q = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'') q = !q;
        else if (!q && s[i] == ':' && i + 1 < s.size() && s[i + 1] == '=') return i;
    }
    return std::string_view::npos;
}

std::size_t FindResultMarker(std::string_view s) {
    bool q = false;
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\'') q = !q;
        else if (!q) {
            if (c == '(') ++depth;
            else if (c == ')') --depth;
            else if (c == '=' && depth == 0) return i;
        }
    }
    return std::string_view::npos;
}

std::size_t FindLastEquals(std::string_view s) {
    bool q = false;
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'') q = !q;
        else if (!q && s[i] == '=') last = i;
    }
    return last;
}

namespace {

std::size_t FindSlash(std::string_view s) {
    bool q = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'') q = !q;
        else if (!q && s[i] == '/') return i;
    }
    return std::string_view::npos;
}

bool IsValidName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    for (char c : name.substr(1))
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

std::string QuoteString(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

} // namespace

std::string NormalizeCalcLine(std::string_view line, char sep) {
    std::string out(line);
    bool q = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        if (c == '\'') {
            q = !q;
            continue;
        }
        if (q) continue;
        if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') break;
        if (c == '.' || c == ',') out[i] = sep;
        else if (c == ';' && i + 1 < out.size() && out[i + 1] == '=') out[i] = ':';
    }
    return out;
}

void TZtMultiCalc::ParseLines(const std::vector<std::string>& lines) {
    records_.clear();
    Calculator.Variables.Clear();
    ErrorText.clear();
    ErrorLine = 0;
    const std::size_t n = lines.size();
    std::size_t i = 0;
    while (i < n) {
        auto rec = std::make_unique<TZtMultiCalcValue>();
        TZtMultiCalcValue& r = *rec;
        records_.push_back(std::move(rec));
        r.LineNumber = static_cast<int>(i) + 1;
        std::string text = lines[i];
        std::size_t cs = FindCommentStart(text);
        if (cs != std::string::npos) {
            r.TrailText = text.substr(cs);
            r.TrailIsComment = true;
            text.resize(cs);
        }
        text = TrimRightBlanks(text);
        // Continuations; `starts` keeps where each physical line begins in the joined text.
        std::vector<std::size_t> starts{0};
        std::size_t j = i + 1;
        while (j < n && !text.empty() && text.back() == '\\') {
            text.pop_back();
            starts.push_back(text.size());
            text += TrimRightBlanks(lines[j]);
            ++j;
        }
        r.LastLineNumber = static_cast<int>(j);
        r.SourceText = text;

        std::size_t offset = 0; // of `text` within SourceText
        std::size_t as = FindAssignSign(text);
        if (as != std::string::npos) {
            std::string name = TrimBlanks(std::string_view(text).substr(0, as));
            if (name.empty() || !IsValidName(name)) {
                ErrorText = TextByKey(name.empty() ? "dzsOjidaetsja_imja" : "dzsNe_dopustimoe_i");
                ErrorLine = r.LineNumber;
                return;
            }
            r.VarName = name;
            Calculator.Variables.FindOrAdd(name).IsAssigned = true;
            offset = as + 2;
            text.erase(0, offset);
        }
        std::size_t marker = FindResultMarker(text);
        if (marker != std::string::npos) {
            r.ShowsResult = true;
            std::string after = text.substr(marker + 1);
            text.resize(marker);
            if (r.TrailText.empty()) {
                std::size_t slash = FindSlash(after);
                if (slash != std::string::npos) r.TrailText = after.substr(slash);
            }
            // Which physical line holds the marker, and where.
            std::size_t pos = offset + marker, k = starts.size() - 1;
            while (k > 0 && starts[k] > pos) --k;
            r.MarkerLineNumber = r.LineNumber + static_cast<int>(k);
            r.MarkerColumn = pos - starts[k];
        }
        bool q = false;
        for (char& c : text) {
            if (c == '\'') q = !q;
            else if (!q && IsCyrillic1251(static_cast<unsigned char>(c))) c = ' ';
        }
        Calculator.Parse(text, &r, r.Tree);
        if (ErrorText.empty() && !Calculator.ErrorText.empty()) {
            ErrorText = Calculator.ErrorText;
            ErrorLine = r.LineNumber;
        }
        i = j;
    }
}

void TZtMultiCalc::EvaluateAll(const TZtVarList& inputValues, std::vector<std::string>* lines,
                               std::vector<int>* changed) {
    TZtCalculator& calc = Calculator;
    calc.Variables.CopyValuesFrom(inputValues);
    calc.ErrorCount = 0;
    Outcome = TZtCalcOutcome{};
    for (auto& rp : records_) {
        TZtMultiCalcValue& r = *rp;
        if (!r.Tree) continue;
        TZtValue value;
        bool ok = calc.EvaluateTree(*r.Tree, value);
        TZtVarInfo* var = nullptr;
        if (ok && !r.VarName.empty()) {
            var = &calc.Variables.FindOrAdd(r.VarName);
            var->Value = value;
        }
        // The value is written in the page's number base; one that the base cannot hold fails the line.
        std::string shown;
        if (ok) {
            try {
                shown = calc.FormatValue(value);
                r.ResultText = value.IsString() ? QuoteString(value.Str) : shown;
            } catch (const EMathError& e) {
                calc.SetErrorAt(e.what(), &r);
                ok = false;
            }
        }
        if (ok) {
            r.Result = value;
            r.ErrorText.clear();
            if (calc.ErrorCount == 0) {
                Outcome.ResultText = shown;
                Outcome.ResultIsString = value.IsString();
            }
            if (var && var->OutputControl && OnOutput) OnOutput(*var, shown);
        } else {
            if (calc.ErrorCount == 0) {
                Outcome.ResultText.clear();
                Outcome.ResultIsString = false;
                Outcome.ErrorText = calc.ErrorText;
                Outcome.ErrorLine = r.LineNumber;
            }
            r.ErrorText = calc.ErrorText;
            ++calc.ErrorCount;
        }
    }
    if (!lines) return;
    for (auto& rp : records_) {
        TZtMultiCalcValue& r = *rp;
        if (!r.ShowsResult || !r.Tree || !r.ErrorText.empty()) continue;
        const int first = r.LineNumber - 1, last = r.LastLineNumber - 1;
        if (last >= static_cast<int>(lines->size())) continue;
        std::string rewritten;
        if (first == last) {
            const std::string& line = (*lines)[first];
            std::size_t cs = FindCommentStart(line);
            std::size_t marker = FindLastEquals(std::string_view(line).substr(0, cs));
            if (marker == std::string::npos) continue;
            rewritten = line.substr(0, marker + 1) + r.ResultText + " " + r.TrailText;
        } else {
            // A continued line: the result goes behind its marker only when the marker stands on the
            // last physical line; anywhere else the rewrite would cut the continuation apart.
            if (r.MarkerLineNumber != r.LastLineNumber) continue;
            const std::string& line = (*lines)[last];
            if (r.MarkerColumn >= line.size() || line[r.MarkerColumn] != '=') continue;
            rewritten = line.substr(0, r.MarkerColumn + 1) + r.ResultText + " " + (r.TrailIsComment ? "" : r.TrailText);
            if (rewritten != line) {
                (*lines)[last] = std::move(rewritten);
                if (changed) changed->push_back(last);
            }
            continue;
        }
        if (rewritten != (*lines)[first]) {
            (*lines)[first] = std::move(rewritten);
            if (changed) changed->push_back(first);
        }
    }
}

TZtCalcOutcome TZtMultiCalc::Recompute(std::vector<std::string>& lines, const TZtVarList& inputValues,
                                       std::vector<int>* changed) {
    ParseLines(lines);
    if (!ErrorText.empty()) {
        Outcome = TZtCalcOutcome{};
        Outcome.ErrorText = ErrorText;
        Outcome.ErrorLine = ErrorLine;
        Outcome.ParseFailed = true;
        return Outcome;
    }
    EvaluateAll(inputValues, &lines, changed);
    return Outcome;
}

} // namespace zc
