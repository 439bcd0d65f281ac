/*
 * Turns the editor's lines into calculator records, one per line or per run of lines joined by a
 * trailing backslash, parses each into a tree, evaluates them in document order and writes each
 * shown result back behind its "=" marker. Recompute runs ParseLines and then EvaluateAll, and a
 * parse error stops it before evaluation. A record from the last pass whose raw text reappears is
 * reused with its tree, as long as the number base, decimal separator and function set have not
 * changed, so only new or edited lines are parsed again. Every scanner here flips a quote state on
 * each apostrophe, so markers, slashes and separators inside '...' are ignored.
 */
#include "calc/MultiCalc.h"

#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <algorithm>
#include <cstring>

namespace zc {

// Returns the start of the comment, or npos when there is none. Example: in "'a//b' // c" the "//"
// at 2 has one quote before it and is skipped; the one at 7 has two and is returned.
std::size_t FindCommentStart(std::string_view s) {
    // Find each "//" quickly; it starts a comment when an even number of quotes stands before it.
    std::size_t from = 0, counted = 0;
    bool q = false;
    while (true) {
        std::size_t p = s.find("//", from);
        if (p == std::string_view::npos) return p;
        // `counted` and the quote parity carry over from the previous candidate, so each character
        // is examined once across all candidates.
        for (; counted < p; ++counted)
            if (s[counted] == '\'') q = !q;
        if (!q) return p;
        // The search resumes one past p, so a "//" that overlaps the quoted one is still found.
        from = p + 1;
    }
}

// Returns the first ":=" outside quotes, or npos. Example: "x := 3" gives 2.
std::size_t FindAssignSign(std::string_view s) {
    bool q = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'')
            q = !q;
        else if (!q && s[i] == ':' && i + 1 < s.size() && s[i + 1] == '=')
            return i;
    }
    return std::string_view::npos;
}

// Returns the first "=" outside quotes and outside parentheses, so "f(a=b) =" gives 7 and not 3. A
// stray ")" drops the depth below zero, and then no later "=" on the line is found.
std::size_t FindResultMarker(std::string_view s) {
    bool q = false;
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\'')
            q = !q;
        else if (!q) {
            if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            else if (c == '=' && depth == 0)
                return i;
        }
    }
    return std::string_view::npos;
}

// The last "=" outside quotes, with parentheses not counted. The rewrite step uses it to find
// where a single line's result starts.
std::size_t FindLastEquals(std::string_view s) {
    bool q = false;
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'')
            q = !q;
        else if (!q && s[i] == '=')
            last = i;
    }
    return last;
}

namespace {

// The first "/" outside quotes, where the unit text behind a result marker begins.
std::size_t FindSlash(std::string_view s) {
    bool q = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'')
            q = !q;
        else if (!q && s[i] == '/')
            return i;
    }
    return std::string_view::npos;
}

// ASCII only: a letter or underscore, then letters, digits or underscores. A name in Cyrillic is
// refused.
bool IsValidName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    for (char c : name.substr(1))
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// Doubles each embedded quote, so it's becomes 'it''s'.
std::string QuoteString(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

// True when the record's result text already shows this value: the last pass wrote the same value in
// the same base with the same separator. Formatting is the costliest step of a pass over an unchanged
// document.
bool SameShownValue(const TZtMultiCalcValue& r, const TZtValue& v, std::uint8_t base) {
    // A record with an error, with no shown text, or whose value changed kind is always formatted
    // again.
    if (!r.ErrorText.empty() || r.ResultText.empty() || r.Result.Kind != v.Kind) return false;
    // A string is shown quoted whatever the base and separator are.
    if (v.IsString()) return r.Result.Str == v.Str;
    // Numbers are compared bit for bit with memcmp, so a NaN matches its own bits, and 0.0 and
    // -0.0 count as different. Other kinds compare their Int.
    if (r.ShownBase != base || r.ShownSeparator != DecimalSeparator()) return false;
    if (v.Kind == TZtValue::TKind::Number)
        return std::memcmp(&r.Result.Number, &v.Number, sizeof v.Number) == 0;
    return r.Result.Int == v.Int;
}

// The line becomes its first `keep` characters, the result, one blank and the trail; false when it
// already reads so (the usual case while typing), without building anything.
bool RewriteBehindMarker(std::string& line, std::size_t keep, std::string_view result,
                         std::string_view trail) {
    const std::string_view cur = line;
    // The length check runs first, so the substring comparisons happen only when the sizes agree.
    // Example: keep 4, result "12", trail "/ m" needs a line of 4+2+1+3 = 10 characters.
    if (cur.size() == keep + result.size() + 1 + trail.size() && cur.substr(keep, result.size()) == result &&
        cur[keep + result.size()] == ' ' && cur.substr(keep + result.size() + 1) == trail)
        return false;
    std::string out;
    out.reserve(keep + result.size() + 1 + trail.size());
    out.append(cur.substr(0, keep)).append(result).append(1, ' ').append(trail);
    line = std::move(out);
    return true;
}

} // namespace

// Outside quotes and before a comment, both '.' and ',' become `sep`, and ";=" becomes ":=".
// Example with sep ',': "x ;= 1.5 // a.b" becomes "x := 1,5 // a.b".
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
        if (c == '.' || c == ',')
            out[i] = sep;
        else if (c == ';' && i + 1 < out.size() && out[i + 1] == '=')
            out[i] = ':';
    }
    return out;
}

// Mixes the upper-cased name and parameter count of each function whose Kind is not zero into one
// hash. Adding, renaming or changing the arity of such a function, or a change of base or
// separator, makes the settings differ, and then no old record is reused.
TZtMultiCalc::TParseSettings TZtMultiCalc::CurrentSettings() const {
    TParseSettings st;
    st.NumberBase = Calculator.NumberBase;
    st.Separator = DecimalSeparator();
    std::size_t h = 0;
    for (int i = 0; i < Calculator.Functions.Count(); ++i) {
        const TZtFuncInfo& f = Calculator.Functions.Item(i);
        if (f.Kind == 0) continue;
        h = h * 1000003u ^ std::hash<std::string>{}(UpperCase1251(f.Name));
        h = h * 1000003u ^ f.Params.size();
    }
    st.Functions = h;
    return st;
}

// Each old record is given out at most once. A record that is taken leaves a null slot, which both
// the look-ahead and the index search skip.
std::unique_ptr<TZtMultiCalcValue> TZtMultiCalc::TakeReusable(std::string_view raw) {
    // In order: the next old records (lines deleted before this one are skipped over).
    for (std::size_t k = reuseCursor_; k < reusable_.size() && k < reuseCursor_ + 8; ++k)
        if (reusable_[k] && reusable_[k]->RawText == raw) {
            reuseCursor_ = k + 1;
            return std::move(reusable_[k]);
        }
    // A new or changed line misses; only when many do (lines moved about) does a full index pay.
    if (++reuseMisses_ < 64) return nullptr;
    if (!reuseIndexBuilt_) {
        reuseIndex_.clear();
        for (std::size_t k = 0; k < reusable_.size(); ++k)
            if (reusable_[k])
                reuseIndex_.emplace_back(std::hash<std::string_view>{}(reusable_[k]->RawText), k);
        std::sort(reuseIndex_.begin(), reuseIndex_.end());
        reuseIndexBuilt_ = true;
    }
    const std::size_t h = std::hash<std::string_view>{}(raw);
    // Pairing the hash with position 0 puts the search on the first entry with that hash. Entries
    // whose hashes collide are told apart by comparing the text.
    auto it = std::lower_bound(reuseIndex_.begin(), reuseIndex_.end(), std::make_pair(h, std::size_t{0}));
    for (; it != reuseIndex_.end() && it->first == h; ++it) {
        auto& rec = reusable_[it->second];
        if (rec && rec->RawText == raw) {
            reuseCursor_ = it->second + 1;
            return std::move(rec);
        }
    }
    return nullptr;
}

// When the variable list's epoch is still the one noted at the last parse, the stored entries are
// revived. Otherwise each name is looked up again. The first name is the assigned variable when
// the record has one, because ParseLines pushes it first.
void TZtMultiCalc::RegisterNames(TZtMultiCalcValue& r) {
    TZtVarList& vars = Calculator.Variables;
    const bool known = r.NameEpoch == vars.Epoch();
    r.NameEpoch = vars.Epoch();
    r.Var = nullptr;
    for (std::size_t k = 0; k < r.Names.size(); ++k) {
        TZtNameRef& ref = r.Names[k];
        TZtVarInfo& v = known && ref.Entry ? vars.Revive(*ref.Entry, ref.Name) : vars.FindOrAdd(ref.Name);
        ref.Entry = &v;
        if (k == 0 && !r.VarName.empty()) {
            v.IsAssigned = true;
            r.Var = &v;
        }
    }
}

void TZtMultiCalc::ParseLines(const std::vector<std::string>& lines) {
    // Keep last pass's parsed records for reuse while the settings they were parsed under hold.
    const TParseSettings settings = CurrentSettings();
    reusable_.clear();
    reuseIndex_.clear();
    reuseIndexBuilt_ = false;
    reuseCursor_ = 0;
    reuseMisses_ = 0;
    // Only records that have a tree are kept for reuse.
    if (settings == settings_) {
        for (auto& rec : records_)
            if (rec->Tree) reusable_.push_back(std::move(rec));
    }
    settings_ = settings;
    records_.clear();
    // The variables are rebuilt on each pass, in document order, as the records register their
    // names.
    Calculator.Variables.Clear();
    ErrorText.clear();
    ErrorLine = 0;

    const std::size_t n = lines.size();
    std::size_t i = 0;
    std::string joined;
    while (i < n) {
        // A line that does not continue is looked up as it stands, without copying anything.
        const std::string_view first = lines[i];
        const std::size_t cs = FindCommentStart(first);
        std::string_view body = first.substr(0, cs);
        while (!body.empty() && static_cast<unsigned char>(body.back()) <= ' ') body.remove_suffix(1);
        // A backslash on the last line of the document does not continue it.
        const bool continues = !body.empty() && body.back() == '\\' && i + 1 < n;

        std::string text;
        std::vector<std::size_t> starts;
        std::size_t j = i + 1;
        std::string_view raw = first;
        if (continues) {
            text.assign(body);
            starts.push_back(0);
            // `starts` holds the offset in `text` where each physical line begins. Example: "a = 1
            // + \" then "2 =" gives text "a = 1 + 2 =" and starts {0, 8}.
            while (j < n && !text.empty() && text.back() == '\\') {
                text.pop_back();
                starts.push_back(text.size());
                text += TrimRightBlanks(lines[j]);
                ++j;
            }
            // The reuse key is every physical line joined by "\n", so a continued record is reused
            // only when all of its lines are unchanged.
            joined = lines[i];
            for (std::size_t k = i + 1; k < j; ++k) joined += "\n" + lines[k];
            raw = joined;
        }

        // A line with nothing to parse is quicker made anew than looked up.
        if (auto rec = body.empty() && !continues ? nullptr : TakeReusable(raw)) {
            // An unchanged line: its tree stands; register its names as its parse did.
            TZtMultiCalcValue& r = *rec;
            // A reused record is moved to its new position: its first, last and marker line
            // numbers shift by the same delta.
            const int delta = static_cast<int>(i) + 1 - r.LineNumber;
            r.LineNumber += delta;
            r.LastLineNumber += delta;
            if (r.MarkerLineNumber) r.MarkerLineNumber += delta;
            RegisterNames(r);
            records_.push_back(std::move(rec));
            i = j;
            continue;
        }
        // Only the first physical line's comment becomes the trail.
        std::string trail = cs == std::string_view::npos ? std::string() : std::string(first.substr(cs));
        if (!continues) {
            text.assign(body);
            starts.assign(1, 0);
        }

        auto rec = std::make_unique<TZtMultiCalcValue>();
        TZtMultiCalcValue& r = *rec;
        records_.push_back(std::move(rec));
        r.LineNumber = static_cast<int>(i) + 1;
        r.LastLineNumber = static_cast<int>(j);
        r.RawText = raw;
        r.TrailText = std::move(trail);
        r.TrailIsComment = !r.TrailText.empty();
        r.SourceText = text;

        std::size_t offset = 0; // of `text` within SourceText
        std::size_t as = FindAssignSign(text);
        if (as != std::string::npos) {
            std::string name = TrimBlanks(std::string_view(text).substr(0, as));
            // A bad or missing name before ":=" aborts the whole parse, and no old record is kept.
            if (name.empty() || !IsValidName(name)) {
                ErrorText = TextByKey(name.empty() ? "dzsOjidaetsja_imja" : "dzsNe_dopustimoe_i");
                ErrorLine = r.LineNumber;
                reusable_.clear();
                return;
            }
            r.VarName = name;
            r.Var = &Calculator.Variables.FindOrAdd(name);
            r.Var->IsAssigned = true;
            r.Names.push_back({name, r.Var});
            // `text` now starts after ":=", so marker positions in it are later raised by `offset`
            // to map them back to SourceText.
            offset = as + 2;
            text.erase(0, offset);
        }
        std::size_t marker = FindResultMarker(text);
        if (marker != std::string::npos) {
            r.ShowsResult = true;
            std::string_view after = std::string_view(text).substr(marker + 1);
            // A unit after the marker is kept only when the line has no comment, since the comment
            // already stands as the trail.
            if (r.TrailText.empty()) {
                std::size_t slash = FindSlash(after);
                if (slash != std::string::npos) {
                    r.TrailText = after.substr(slash);
                    // Blanks the user just typed behind a unit stay ("= / " on the way to "= / МПа"),
                    // on the last line of a continued line as on a single one.
                    const std::string_view last = continues ? std::string_view(lines[j - 1]) : first;
                    // `kept` is the line's length without trailing blanks, and the blanks behind
                    // it are appended to the unit.
                    const std::size_t kept = continues ? TrimRightBlanks(last).size() : body.size();
                    r.TrailText += last.substr(std::min(kept, last.size()));
                }
            }
            // Which physical line holds the marker, and where.
            std::size_t pos = offset + marker, k = starts.size() - 1;
            while (k > 0 && starts[k] > pos) --k;
            // k is the last physical line that starts at or before the marker. With starts {0, 8}
            // and the marker at 10, k = 1, so the marker is one line down at column 2, which is
            // where "2 =" holds its "=".
            r.MarkerLineNumber = r.LineNumber + static_cast<int>(k);
            r.MarkerColumn = pos - starts[k];
            // The old result and unit behind the marker are not parsed.
            text.resize(marker);
        }
        // Cyrillic characters outside quotes are turned into blanks before parsing.
        bool q = false;
        for (char& c : text) {
            if (c == '\'')
                q = !q;
            else if (!q && IsCyrillic1251(static_cast<unsigned char>(c)))
                c = ' ';
        }
        // The parser records names into r.Names only while RegisteredNames points there, and it is
        // cleared right after.
        Calculator.RegisteredNames = &r.Names;
        Calculator.Parse(text, &r, r.Tree);
        Calculator.RegisteredNames = nullptr;
        r.NameEpoch = Calculator.Variables.Epoch(); // the entries noted are good for the next pass
        // Only the first parse error is reported, but parsing goes on with the lines after it.
        if (ErrorText.empty() && !Calculator.ErrorText.empty()) {
            ErrorText = Calculator.ErrorText;
            ErrorLine = r.LineNumber;
        }
        i = j;
    }
    reusable_.clear();
}

// Records are evaluated in document order, so each one sees the variables assigned above it,
// starting from the page's input values. Outcome holds the first error and the last value before
// it.
void TZtMultiCalc::EvaluateAll(const TZtVarList& inputValues, std::vector<std::string>* lines,
                               std::vector<int>* changed) {
    TZtCalculator& calc = Calculator;
    calc.Variables.CopyValuesFrom(inputValues);
    calc.ErrorCount = 0;
    calc.ResetBudget();
    Outcome = TZtCalcOutcome{};
    const TZtMultiCalcValue* lastShown = nullptr; // the record whose value the result field shows
    for (auto& rp : records_) {
        TZtMultiCalcValue& r = *rp;
        if (!r.Tree) continue;
        TZtValue value;
        bool ok = calc.EvaluateTree(*r.Tree, value);
        TZtVarInfo* var = nullptr;
        if (ok && !r.VarName.empty()) {
            // The entry is normally set by registration; FindOrAdd covers a record that has none.
            var = r.Var ? r.Var : &calc.Variables.FindOrAdd(r.VarName);
            var->Value = value;
        }
        // The value is written in the page's number base; one that the base cannot hold fails the line.
        if (ok && !SameShownValue(r, value, calc.NumberBase)) {
            try {
                if (value.IsString()) {
                    r.ResultText = QuoteString(value.Str);
                } else {
                    r.ResultText = calc.FormatValue(value);
                    r.ShownBase = calc.NumberBase;
                    r.ShownSeparator = DecimalSeparator();
                }
            } catch (const EMathError& e) {
                calc.SetErrorAt(e.what(), &r);
                r.ResultText.clear();
                ok = false;
            }
        }
        if (ok) {
            r.Result = value;
            r.ErrorText.clear();
            // Once an error has occurred, lastShown is reset and never advances again, so the
            // result field stays empty.
            if (calc.ErrorCount == 0) lastShown = &r;
            // An output variable gets the raw string for a string value, and the formatted text
            // for any other value.
            if (var && var->OutputControl && OnOutput)
                OnOutput(*var, value.IsString() ? value.Str : r.ResultText);
        } else {
            if (calc.ErrorCount == 0) {
                lastShown = nullptr;
                Outcome.ErrorText = calc.ErrorText;
                Outcome.ErrorLine = r.LineNumber;
            }
            r.ErrorText = calc.ErrorText;
            ++calc.ErrorCount;
        }
    }
    if (lastShown) {
        Outcome.ResultIsString = lastShown->Result.IsString();
        Outcome.ResultText = Outcome.ResultIsString ? lastShown->Result.Str : lastShown->ResultText;
    }
    // With no lines, only values and Outcome are computed.
    if (!lines) return;
    for (auto& rp : records_) {
        TZtMultiCalcValue& r = *rp;
        // A record with an error keeps the text its line already has.
        if (!r.ShowsResult || !r.Tree || !r.ErrorText.empty()) continue;
        const int first = r.LineNumber - 1, last = r.LastLineNumber - 1;
        // Skips records that reach past the lines given.
        if (last >= static_cast<int>(lines->size())) continue;
        if (first == last) {
            std::string& line = (*lines)[first];
            std::size_t cs = FindCommentStart(line);
            // The line's current text is searched again, using the last "=" before any comment.
            std::size_t marker = FindLastEquals(std::string_view(line).substr(0, cs));
            if (marker == std::string::npos) continue;
            if (RewriteBehindMarker(line, marker + 1, r.ResultText, r.TrailText) && changed)
                changed->push_back(first);
        } else {
            // A continued line: the result goes behind its marker only when the marker stands on the
            // last physical line; anywhere else the rewrite would cut the continuation apart.
            if (r.MarkerLineNumber != r.LastLineNumber) continue;
            std::string& line = (*lines)[last];
            // The marker column must still hold "=" in the line as it stands now.
            if (r.MarkerColumn >= line.size() || line[r.MarkerColumn] != '=') continue;
            // A comment trail belongs to the first physical line, so it is not repeated on the
            // last line.
            std::string_view trail = r.TrailIsComment ? std::string_view() : std::string_view(r.TrailText);
            if (RewriteBehindMarker(line, r.MarkerColumn + 1, r.ResultText, trail) && changed)
                changed->push_back(last);
        }
    }
}

// On a parse error the lines are left untouched, and the Outcome carries the error with
// ParseFailed set.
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
