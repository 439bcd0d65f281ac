// Fuzz target: a formula document typed into the calculator page.
//
// Input: the first byte chooses the engine's state, the rest is the document in code page 1251.
//   byte % 4          number base (0 binary, 1 octal, 2 decimal, 3 hexadecimal)
//   byte / 4 % 3      angle unit (0 grads, 1 radians, 2 degrees)
//   byte / 12 % 2     decimal separator: 0 ".", 1 ","
//   byte / 24 % 2     1: every line first goes through the editor's rewrite (NormalizeCalcLine)
//   byte / 48 % 3     the edit before the last pass: 0 a blank line inserted, 1 a line deleted, 2 none
// The document goes through one page engine three times, as while typing: the first pass writes the
// results back, the second sees them, the third follows the edit and, chosen by the length of the
// text, a change of separator, base, angle unit or user functions. The page keeps parsed lines between
// passes, so the second and third passes must agree exactly with a fresh engine on the same text.
// Then the raw text and every raw line go through the bare engine.
#include "app/BuiltInDictionary.h"
#include "calc/MultiCalc.h"
#include "calc/uCalc.h"
#include "common/Errors.h"
#include "common/Numbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zc;

// A broken promise of the engine: print what and stop, so libFuzzer keeps the input.
void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_calc: %s\n", what);
    std::abort();
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

struct TSettings {
    std::uint8_t Base = 2;
    std::uint8_t Angle = 2;
    char Sep = '.';
    bool WithSqr = true;
};

void Configure(TZtCalculator& engine, const TSettings& st) {
    engine.NumberBase = st.Base;
    engine.AngleUnit = st.Angle;
    if (st.WithSqr && !engine.Functions.FindUser("SQR")) {
        TZtFuncInfo* sqr = engine.Functions.AddUser("SQR");
        sqr->Params = {"X"};
        sqr->Body = "X*X";
    }
    if (!st.WithSqr) engine.Functions.Remove("SQR");
    if (!engine.Functions.FindUser("FACT")) {
        // Calls itself: the engine must refuse the call, not run the stack out.
        TZtFuncInfo* fact = engine.Functions.AddUser("FACT");
        fact->Params = {"N"};
        fact->Body = "IF(N<=1;1;N*FACT(N-1))";
    }
}

TZtVarList Inputs() {
    TZtVarList inputs;
    inputs.FindOrAdd("D1").Value = TZtValue::FromNumber(530);
    inputs.FindOrAdd("N").Value = TZtValue::FromInteger(5);
    return inputs;
}

// Shown texts never carry infinity or NaN; a base other than decimal may refuse a value, and says so.
void CheckFormat(const TZtCalculator& engine, const TZtValue& value) {
    if (value.Kind == TZtValue::TKind::Number) Check(std::isfinite(value.Number), "a result is not finite");
    try {
        const std::string text = engine.FormatValue(value);
        if (!value.IsString()) Check(!text.empty(), "a number formatted as empty text");
    } catch (const EMathError&) {
        Check(engine.NumberBase != 2, "FormatValue refused a value in the decimal base");
    }
}

// The exact state of a value, for comparing two engines: kind, bits, text.
std::string ValueKey(const TZtValue& v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v.Number, sizeof bits);
    return std::to_string(static_cast<int>(v.Kind)) + ":" + std::to_string(bits) + ":" +
           std::to_string(v.Int) + ":" + v.Str;
}

// Everything a pass leaves that the page shows or the next pass reads.
struct TPass {
    TZtCalcOutcome Outcome;
    std::vector<std::string> Lines;
    std::vector<int> Changed;
    std::vector<std::string> State;
};

TPass RunPass(TZtMultiCalc& multi, std::vector<std::string> lines) {
    TPass pass;
    const std::vector<std::string> before = lines;
    pass.Outcome = multi.Recompute(lines, Inputs(), &pass.Changed);
    pass.Lines = std::move(lines);

    const TZtCalcOutcome& o = pass.Outcome;
    const std::vector<std::string>& after = pass.Lines;
    Check(after.size() == before.size(), "the write-back changed the number of lines");
    if (!o.ErrorText.empty())
        Check(o.ErrorLine >= 1 && o.ErrorLine <= static_cast<int>(before.size()),
              "an error points outside the document");
    if (o.ParseFailed) {
        Check(!o.ErrorText.empty(), "a failed parse without an error text");
        Check(after == before && pass.Changed.empty(), "lines were rewritten although the parse failed");
    } else if (multi.Calculator.ErrorCount > 0) {
        Check(!o.ErrorText.empty(), "an evaluation error without a text");
    }
    for (int i : pass.Changed) {
        Check(i >= 0 && i < static_cast<int>(after.size()), "a changed line index outside the document");
        Check(after[i] != before[i], "a line reported as changed is unchanged");
    }

    TZtCalculator& engine = multi.Calculator;
    auto& st = pass.State;
    for (int i = 0; i < multi.Count(); ++i) {
        const TZtMultiCalcValue& r = multi.Item(i);
        Check(r.LineNumber >= 1 && r.LineNumber <= r.LastLineNumber &&
                  r.LastLineNumber <= static_cast<int>(after.size()),
              "a line record outside the document");
        // After a failed parse nothing was evaluated; what the records hold from before is not shown.
        const bool evaluated = !o.ParseFailed;
        const bool ok = evaluated && r.Tree && r.ErrorText.empty();
        st.push_back("R" + std::to_string(r.LineNumber) + "-" + std::to_string(r.LastLineNumber) + " m" +
                     std::to_string(r.MarkerLineNumber) + ":" + std::to_string(r.MarkerColumn) + " " +
                     r.VarName + (r.ShowsResult ? " =" : "") + (r.Tree ? " T" : "") +
                     (evaluated ? " E" + r.ErrorText : "") +
                     (ok ? " V" + ValueKey(r.Result) + " W" + r.ResultText : ""));
        if (ok) CheckFormat(engine, r.Result);
    }
    if (!o.ParseFailed) {
        for (int i = 0; i < engine.Variables.Count(); ++i) {
            const TZtVarInfo& v = engine.Variables.Item(i);
            CheckFormat(engine, v.Value);
            st.push_back("V" + v.Name + (v.IsAssigned ? " := " : " = ") + ValueKey(v.Value));
        }
    }
    return pass;
}

// A page engine that has seen earlier passes must give what a fresh one gives on the same text.
void CheckSameAsFresh(const TPass& kept, const std::vector<std::string>& lines, const TSettings& st) {
    TZtCalculator engine;
    Configure(engine, st);
    TZtMultiCalc multi(engine);
    const TPass fresh = RunPass(multi, lines);
    const TZtCalcOutcome &a = kept.Outcome, &b = fresh.Outcome;
    Check(a.ResultText == b.ResultText && a.ResultIsString == b.ResultIsString &&
              a.ErrorText == b.ErrorText && a.ErrorLine == b.ErrorLine && a.ParseFailed == b.ParseFailed,
          "a recompute after earlier passes shows another outcome than a fresh engine");
    Check(kept.Lines == fresh.Lines && kept.Changed == fresh.Changed,
          "a recompute after earlier passes writes back other lines than a fresh engine");
    Check(kept.State == fresh.State,
          "a recompute after earlier passes leaves other records or variables than a fresh engine");
}

void RunDocument(std::vector<std::string> lines, TSettings st, std::uint8_t edit, std::size_t salt) {
    TScopedDecimalSeparator scopedSep(st.Sep);
    TZtCalculator engine;
    Configure(engine, st);
    TZtMultiCalc multi(engine);

    // First pass: the results go into the text.
    TPass pass = RunPass(multi, std::move(lines));
    // Second pass: the steady state while typing, results already in the text.
    lines = pass.Lines;
    pass = RunPass(multi, lines);
    CheckSameAsFresh(pass, lines, st);

    // Third pass: after an edit, under possibly changed settings.
    lines = pass.Lines;
    const std::size_t at = salt % (lines.size() + 1);
    if (edit == 0)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::string());
    else if (edit == 1 && at < lines.size())
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    switch (salt / 3 % 5) {
    case 1:
        st.Sep = st.Sep == '.' ? ',' : '.';
        break;
    case 2:
        st.Base = static_cast<std::uint8_t>((st.Base + 1) % 4);
        break;
    case 3:
        st.Angle = static_cast<std::uint8_t>((st.Angle + 1) % 3);
        break;
    case 4:
        st.WithSqr = false;
        break;
    default:
        break;
    }
    TScopedDecimalSeparator changedSep(st.Sep);
    Configure(engine, st);
    pass = RunPass(multi, lines);
    CheckSameAsFresh(pass, lines, st);
}

void RunExpression(TZtCalculator& engine, std::string_view text) {
    TZtTreePtr tree;
    if (!engine.Parse(text, nullptr, tree)) {
        Check(!tree, "a failed parse left a tree");
        return;
    }
    Check(tree && tree->Root, "a successful parse without a tree");
    TZtValue value;
    if (engine.EvaluateTree(*tree, value))
        CheckFormat(engine, value);
    else
        Check(!engine.ErrorText.empty(), "an evaluation failed without an error text");
    Check(engine.EvaluationDepth == 0, "the evaluation depth did not return to zero");
    Check(engine.CallStack.empty(), "the call stack did not unwind");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool dictionaryLoaded = [] {
        LoadBuiltInDictionary();
        return true;
    }();
    (void)dictionaryLoaded;
    if (size == 0) return 0;

    const std::uint8_t mode = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    TSettings st;
    st.Base = static_cast<std::uint8_t>(mode % 4);
    st.Angle = static_cast<std::uint8_t>(mode / 4 % 3);
    st.Sep = (mode / 12) % 2 ? ',' : '.';

    std::vector<std::string> lines = SplitLines(text);
    if ((mode / 24) % 2)
        for (std::string& line : lines) line = NormalizeCalcLine(line, st.Sep);
    RunDocument(lines, st, static_cast<std::uint8_t>(mode / 48 % 3), text.size());

    // The bare engine on the text as it came, with the names and values of a document pass.
    TScopedDecimalSeparator scopedSep(st.Sep);
    TZtCalculator engine;
    Configure(engine, st);
    TZtMultiCalc multi(engine);
    RunPass(multi, lines);
    RunExpression(engine, text);
    for (const std::string& line : SplitLines(text)) RunExpression(engine, line);
    return 0;
}
