/*
 * Holds the calculator page: its lines, typed input values, view settings and the panel's variable
 * rows. An edit normalises the touched lines and runs Recompute, which sets the engine's base and
 * angle unit, parses every line through MultiCalc, rebuilds the rows and evaluates; a typed input
 * value only re-evaluates. Assigned variables point at their rows through OutputControl, set by
 * RebuildRows, and OnOutput writes into those rows during evaluation. Each pass is also kept in
 * last_ through Finish. The page also saves the document as a user function and handles formula
 * set files, the session and the options.
 */
#include "calc/CalcPage.h"

#include "calc/FormulaSet.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zc {
namespace {

// Releases the busy guard however the pass ends: an exception out of the engine must not leave the
// page unable to calculate again.
class TBusyGuard {
public:
    explicit TBusyGuard(bool& busy) : busy_(busy) { busy_ = true; }
    ~TBusyGuard() { busy_ = false; }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    bool& busy_;
};

// Text before the first space, or the whole caption when it has none: "A = 5" gives "A".
std::string CaptionName(std::string_view caption) {
    const std::size_t space = caption.find(' ');
    return std::string(caption.substr(0, space));
}

// A missing key leaves `out` as it was and returns false; any value other than "false" reads as
// true.
bool ReadBool(const TZeltaCalcOptions& options, std::string_view key, bool& out) {
    const TZeltaCalcOption* o = options.Find(key);
    if (!o) return false;
    out = o->Value != "false";
    return true;
}

} // namespace

TCalcPage::TCalcPage(std::string libraryPath) : Library(std::move(libraryPath)) {
    Syn.Engine = &Engine;
    // Outputs shown in the panel get their values as the calculation goes.
    MultiCalc.OnOutput = [](TZtVarInfo& var, const std::string& text) {
        static_cast<TCalcVarRow*>(var.OutputControl)->ValueText = text;
    };
}

// Turns the page's angle list index into the engine's unit code.
std::uint8_t TCalcPage::AngleUnitOf(int angleIndex) {
    // "Градусы" → degrees (2), "Радианы" → radians (1), "Рады" → grads (0).
    switch (angleIndex) {
    case 0:
        return 2;
    case 2:
        return 0;
    default:
        return 1;
    }
}

// A negative `first` means the whole document: with 5 lines, -1 gives 0..4. The range is clipped
// to the document, each line is normalised with the current separator, and the lines it changed
// are merged, sorted and unique, into the pass's ChangedLines.
TCalcPass TCalcPage::EditorChanged(int first, int last) {
    const int n = static_cast<int>(Lines.size());
    if (first < 0) {
        first = 0;
        last = n - 1;
    }
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    std::vector<int> normalised;
    const char sep = DecimalSeparator();
    for (int i = first; i <= last; ++i) {
        std::string fixed = NormalizeCalcLine(Lines[i], sep);
        if (fixed != Lines[i]) {
            Lines[i] = std::move(fixed);
            normalised.push_back(i);
        }
    }
    Modified = true;
    TCalcPass pass = Recompute();
    if (!normalised.empty()) {
        pass.ChangedLines.insert(pass.ChangedLines.end(), normalised.begin(), normalised.end());
        std::sort(pass.ChangedLines.begin(), pass.ChangedLines.end());
        pass.ChangedLines.erase(std::unique(pass.ChangedLines.begin(), pass.ChangedLines.end()),
                                pass.ChangedLines.end());
        // Finish stored the pass before the merge, so last_ is brought up to date here.
        last_.ChangedLines = pass.ChangedLines;
    }
    return pass;
}

TCalcPass TCalcPage::Recompute() {
    // A reentrant call returns a default pass and leaves last_ as it was.
    if (busy_) return {};
    TBusyGuard guard(busy_);
    TCalcPass pass;
    pass.Ran = true;
    // BaseIndex is clamped to 0..3 before it becomes the engine's base.
    Engine.NumberBase = static_cast<std::uint8_t>(std::clamp(BaseIndex, 0, 3));
    Engine.AngleUnit = AngleUnitOf(AngleIndex);
    MultiCalc.ParseLines(Lines);
    pass.ErrorText = MultiCalc.ErrorText;
    pass.ErrorLine = MultiCalc.ErrorLine;
    ErrorLine = MultiCalc.ErrorLine;
    pass.ParseFailed = !MultiCalc.ErrorText.empty();
    // The panel shows only when the document parses and has variables.
    panelVisible_ = !pass.ParseFailed && Engine.Variables.Count() > 0;
    if (pass.ParseFailed) return Finish(std::move(pass));

    // Rows are rebuilt before evaluation because the outputs are written into them while
    // EvaluateAll runs.
    RebuildRows();
    pass.RowsRebuilt = true;
    MultiCalc.EvaluateAll(InputValues, &Lines, &pass.ChangedLines);
    const TZtCalcOutcome& o = MultiCalc.Outcome;
    pass.ResultText = o.ResultText;
    pass.ResultIsString = o.ResultIsString;
    pass.ErrorText = o.ErrorText;
    // The page's error line moves only when evaluation fails.
    if (!o.ErrorText.empty()) {
        pass.ErrorLine = o.ErrorLine;
        ErrorLine = o.ErrorLine;
    }
    return Finish(std::move(pass));
}

// Relies on the last parse: it neither parses nor rebuilds rows, so rows and variables stay as
// Recompute left them. The error line is 0 when there is no error.
TCalcPass TCalcPage::ReevaluateOnly() {
    if (busy_) return {};
    TBusyGuard guard(busy_);
    TCalcPass pass;
    pass.Ran = true;
    if (!MultiCalc.ErrorText.empty()) {
        // The document does not parse: there is nothing to evaluate.
        pass.ErrorText = MultiCalc.ErrorText;
        pass.ErrorLine = MultiCalc.ErrorLine;
        pass.ParseFailed = true;
        return Finish(std::move(pass));
    }
    MultiCalc.EvaluateAll(InputValues, &Lines, &pass.ChangedLines);
    const TZtCalcOutcome& o = MultiCalc.Outcome;
    pass.ResultText = o.ResultText;
    pass.ResultIsString = o.ResultIsString;
    pass.ErrorText = o.ErrorText;
    pass.ErrorLine = o.ErrorText.empty() ? 0 : o.ErrorLine;
    if (!o.ErrorText.empty()) ErrorLine = o.ErrorLine;
    return Finish(std::move(pass));
}

TCalcPass TCalcPage::Finish(TCalcPass pass) {
    last_ = pass;
    return pass;
}

void TCalcPage::RebuildRows() {
    rows_.clear();
    const int n = Engine.Variables.Count();
    rows_.reserve(n); // the rows stay in place: the engine's entries point at them while they live
    for (int i = 0; i < n; ++i) {
        TZtVarInfo& var = Engine.Variables.Item(i);
        // Reset for every variable, hidden ones included, so none keeps pointing into the cleared
        // rows.
        var.OutputControl = nullptr;
        // Assigned (output) variables appear only when ShowIntermediate is set.
        if (var.IsAssigned && !ShowIntermediate) continue;
        TCalcVarRow row;
        row.Name = var.Name;
        row.Caption = var.Name + " = ";
        row.Assigned = var.IsAssigned;
        if (const TZtVarOtherInfo* other = InputValues.FindOther(var.Name)) {
            row.Measure = other->Measure;
            row.Description = other->Description;
        }
        // A string value is shown raw and a number as decimal text; a variable with no typed value
        // shows "0".
        if (const TZtVarInfo* typed = InputValues.Find(var.Name)) {
            row.ValueIsString = typed->Value.IsString();
            row.ValueText = row.ValueIsString ? typed->Value.Str : ValueToDecimalText(typed->Value);
        } else {
            row.ValueText = "0";
        }
        row.MarkSlot = Syn.MarkSlotOf(var.Name);
        rows_.push_back(std::move(row));
        // Only output rows receive values from OnOutput.
        if (var.IsAssigned) var.OutputControl = &rows_.back();
    }
}

// Leading blanks are trimmed and separators normalised. The negated range test also rejects NaN,
// and "1e400" is refused.
bool TryReadInputValue(std::string_view text, double& value) {
    const char sep = DecimalSeparator();
    long double v = 0;
    if (!TryStrToFloat(NormalizeSeparators(TrimLeftBlanks(text), sep), sep, v)) return false;
    // A value past the range of a double ("1e400") is no number the page can keep.
    if (!(std::fabs(v) <= std::numeric_limits<double>::max())) return false;
    value = static_cast<double>(v);
    return true;
}

// Text that does not read as a number stores 0 but stays shown as typed; the return value tells
// whether it was read. A re-evaluation follows, and its pass is handed out only when `pass` is
// non-null.
bool TCalcPage::InputValueTyped(std::string_view name, std::string_view text, TCalcPass* pass) {
    TZtVarInfo& var = InputValues.FindOrAdd(name);
    Modified = true;
    double value = 0;
    const bool ok = TryReadInputValue(text, value);
    var.Value = TZtValue::FromNumber(ok ? value : 0.0);
    for (TCalcVarRow& row : rows_)
        if (SameText1251(row.Name, name) && !row.Assigned) {
            row.ValueText = std::string(text);
            row.ValueIsString = false;
        }
    TCalcPass p = ReevaluateOnly();
    if (pass) *pass = std::move(p);
    return ok;
}

// Changes only the unit text; nothing is recalculated.
void TCalcPage::MeasureTyped(std::string_view name, std::string_view text) {
    InputValues.FindOrAddOther(name).Measure = std::string(text);
    Modified = true;
    for (TCalcVarRow& row : rows_)
        if (SameText1251(row.Name, name)) row.Measure = std::string(text);
}

// Asking for an unknown name creates an empty record for it.
std::string TCalcPage::Description(std::string_view name) {
    return InputValues.FindOrAddOther(name).Description;
}

void TCalcPage::SetDescription(std::string_view name, std::string_view text) {
    InputValues.FindOrAddOther(name).Description = std::string(text);
    Modified = true;
    for (TCalcVarRow& row : rows_)
        if (SameText1251(row.Name, name)) row.Description = std::string(text);
}

// Slot 0 means the mark changed nothing. Otherwise the matching rows take the new slot, or 0 when
// the mark was removed.
TSynMarkChange TCalcPage::MarkVariable(std::string_view caption) {
    const TSynMarkChange change = Syn.ToggleMark(caption);
    if (change.Slot == 0) return change;
    const std::string name = CaptionName(caption);
    for (TCalcVarRow& row : rows_)
        if (SameText1251(row.Name, name)) row.MarkSlot = change.Marked ? change.Slot : 0;
    // Slot 1 went to a new name: the label that had it loses its colour with the panel's rebuild.
    if (change.Replaced) Recompute();
    return change;
}

TZtLibraryLoad TCalcPage::LoadLibrary() {
    return Library.Load(Engine.Functions);
}

std::string TCalcPage::DocumentBody() const {
    // The lines joined by one space, read as the page reads them: a continuation's "\" joins its
    // lines, and a result marker with the result written behind it is not part of the formula (kept,
    // "x+1 =2" would become a comparison). Comments stay: a body holding one does not parse.
    std::string body;
    std::string logical;
    // The result marker is searched only after ":=" (as + 2), so "y := x+1 =2" becomes "y := x+1".
    // A trailing comment is put back after one space.
    auto flush = [&](std::string& line) {
        const std::size_t cs = FindCommentStart(line);
        std::string code = line.substr(0, cs);
        const std::size_t as = FindAssignSign(code);
        const std::size_t from = as == std::string::npos ? 0 : as + 2;
        const std::size_t marker = FindResultMarker(std::string_view(code).substr(from));
        if (marker != std::string::npos)
            line = TrimRightBlanks(code.substr(0, from + marker)) +
                   (cs == std::string::npos ? std::string() : " " + line.substr(cs));
        if (!body.empty()) body += ' ';
        body += line;
        line.clear();
    };
    for (const std::string& line : Lines) {
        const std::size_t cs = FindCommentStart(line);
        std::string code = TrimRightBlanks(std::string_view(line).substr(0, cs));
        // A "\" ending the code part is dropped and the code is joined without a space: "a+\"
        // followed by "b" gives "a+b". The comment of a continued line is lost.
        if (!code.empty() && code.back() == '\\') {
            code.pop_back();
            logical += code;
            continue;
        }
        logical += line;
        flush(logical);
    }
    // A document whose last line still continues is flushed as it stands.
    if (!logical.empty()) flush(logical);
    return body;
}

// AddUser returns null when the name is taken, for instance by a built-in, and that raises an
// error. Body, parameters and description are overwritten. Only a library function (Kind 1) is
// written to the library file; a shared one changes in memory only.
const TZtFuncInfo& TCalcPage::SaveFunction(std::string_view name, const std::vector<std::string>& params,
                                           std::string_view description) {
    TZtFuncInfo* info = Engine.Functions.FindUser(name);
    if (!info) info = Engine.Functions.AddUser(name);
    if (!info) throw EZeltaError(TextByKey("dzcalc160"));
    info->Body = DocumentBody();
    info->Params = params;
    info->Description = std::string(description);
    info->ReturnsString = false;
    if (info->Kind == 1) Library.Save(Engine.Functions);
    return *info;
}

// An empty body still gives the editor one empty line; EditedName records which function is being
// edited.
bool TCalcPage::EditFunction(std::string_view name) {
    const TZtFuncInfo* info = Engine.Functions.FindUser(name);
    // Shared functions need the consent of a host, and this program never has one.
    if (!info || info->Kind != 1) return false;
    std::vector<std::string> lines;
    for (std::string_view line : SplitTextLines(info->Body)) lines.emplace_back(line);
    if (lines.empty()) lines.emplace_back();
    Lines = std::move(lines);
    EditedName = info->Name;
    return true;
}

// Only library functions (Kind 1) may be deleted. The deletion is noted before the library is
// saved.
bool TCalcPage::DeleteFunction(std::string_view name) {
    const TZtFuncInfo* info = Engine.Functions.FindUser(name);
    if (!info || info->Kind != 1) return false;
    Engine.Functions.Remove(name);
    Library.NoteDeleted(name);
    Library.Save(Engine.Functions);
    return true;
}

std::vector<std::string> TCalcPage::VariableNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < Engine.Variables.Count(); ++i) names.push_back(Engine.Variables.Item(i).Name);
    return names;
}

void TCalcPage::SaveFormulaSet(const std::string& path) {
    zc::SaveFormulaSet(path, Lines, InputValues);
    FileName = path;
    Modified = false;
    NoteRecentFile(path);
}

// On failure the error text is returned, and a path whose file is gone leaves the recent list. On
// success EditorChanged sets Modified, so the file name and Modified are set after it.
std::string TCalcPage::LoadFormulaSet(const std::string& path, TCalcPass* pass) {
    TZtFormulaSetResult set = zc::LoadFormulaSet(path);
    if (!set.Set) {
        if (!FileExists(path)) std::erase(RecentFiles, path);
        return set.ErrorText;
    }
    ApplyFormulaSet(*set.Set, Lines, InputValues);
    TCalcPass p = EditorChanged();
    FileName = path;
    Modified = false;
    NoteRecentFile(path);
    if (pass) *pass = std::move(p);
    return {};
}

// The path moves to the front without duplicates, and the list is cut to MaxRecentFiles.
void TCalcPage::NoteRecentFile(const std::string& path) {
    std::erase(RecentFiles, path);
    RecentFiles.insert(RecentFiles.begin(), path);
    if (RecentFiles.size() > MaxRecentFiles) RecentFiles.resize(MaxRecentFiles);
}

std::string TCalcPage::SessionBytes(int caretLine, int caretColumn) const {
    TCalcSession info;
    info.CaretLine = caretLine;
    info.CaretColumn = caretColumn;
    info.BaseIndex = BaseIndex;
    info.AngleIndex = AngleIndex;
    info.FileName = FileName;
    info.Modified = Modified;
    return BuildCalcSession(info, Lines, InputValues);
}

// EditorChanged marks the page modified, so the session's own file name and Modified flag are
// restored after it.
TCalcPass TCalcPage::RestoreSession(const TCalcSession& session) {
    ApplyFormulaSet(session.Set, Lines, InputValues);
    if (Lines.empty()) Lines.emplace_back();
    BaseIndex = session.BaseIndex;
    AngleIndex = session.AngleIndex;
    Syn.NumberBase = static_cast<std::uint8_t>(BaseIndex);
    TCalcPass pass = EditorChanged();
    FileName = session.FileName;
    Modified = session.Modified;
    return pass;
}

void TCalcPage::ExportVariables(const std::string& path) const {
    zc::ExportVariables(path, Engine.Variables, InputValues);
}

// Empty and repeated recent paths are skipped. Without a Compact entry, neither the window sizes
// nor CompactKnown change.
void TCalcPage::ApplyOptions(const TZeltaCalcOptions& options) {
    ReadBool(options, "Calc_AutoChange", AutoChange);
    ReadBool(options, "Calc_ViewMainVars", ShowIntermediate);
    ReadBool(options, "Calc_ViewLineNumbers", ViewLineNumbers);
    ReadBool(options, "Calc_ViewGutter", ViewGutter);
    ReadBool(options, "Calc_HighlightCurrLine", HighlightCurrLine);
    ReadBool(options, "Calc_KeepDocument", KeepSession);
    RecentFiles.clear();
    for (std::size_t i = 1; i <= MaxRecentFiles; ++i) {
        std::string path = options.Get("Calc_RecentSet" + std::to_string(i));
        if (!path.empty() && std::find(RecentFiles.begin(), RecentFiles.end(), path) == RecentFiles.end())
            RecentFiles.push_back(std::move(path));
    }
    // Without Compact nothing of the compact group is read.
    if (!ReadBool(options, "Compact", Compact)) return;
    CompactKnown = true;
    int value = 0;
    if (const TZeltaCalcOption* o = options.Find("UnCompW"); o && TryStrToInt(o->Value, value))
        UnCompW = value;
    if (const TZeltaCalcOption* o = options.Find("UnCompH"); o && TryStrToInt(o->Value, value))
        UnCompH = value;
}

// Paths longer than 255 bytes are skipped and the remaining slots are numbered without gaps.
// Example: three paths with one too long fill slots 1 and 2, and the later slots are blanked.
void TCalcPage::SaveOptions(TZeltaCalcOptions& options) const {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    options.Set("Calc_AutoChange", flag(AutoChange));
    options.Set("Calc_ViewMainVars", flag(ShowIntermediate));
    options.Set("Calc_ViewLineNumbers", flag(ViewLineNumbers));
    options.Set("Calc_HighlightCurrLine", flag(HighlightCurrLine));
    options.Set("Calc_ViewGutter", flag(ViewGutter));
    options.Set("Calc_KeepDocument", flag(KeepSession));
    // A path longer than an options value holds is left out rather than kept cut.
    std::size_t n = 0;
    for (const std::string& path : RecentFiles)
        if (path.size() <= 255 && n < MaxRecentFiles)
            options.Set("Calc_RecentSet" + std::to_string(++n), path);
    while (n < MaxRecentFiles) {
        const std::string key = "Calc_RecentSet" + std::to_string(++n);
        // Only slots already present are blanked; absent ones are not created.
        if (options.Has(key)) options.Set(key, "");
    }
    options.Set("Compact", flag(Compact));
    options.Set("UnCompW", std::to_string(UnCompW));
    options.Set("UnCompH", std::to_string(UnCompH));
}

} // namespace zc
