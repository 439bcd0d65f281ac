// Speed of the formula engine: the calculator page's whole recompute of typical documents, the
// steady state while typing, and one expression through Parse and EvaluateTree.
#include "app/BuiltInDictionary.h"
#include "calc/CalcPage.h"
#include "calc/MultiCalc.h"
#include "calc/uCalc.h"
#include "common/Text1251.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace zc;

// A pipeline engineer's document: inputs with comments, intermediate values with functions, results
// written back with units. Ten lines per section, about forty characters a line; every name is
// numbered so each section has its own variables. The same `count` always gives the same text.
std::vector<std::string> MakeDocument(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    auto add = [&](const std::string& utf8) {
        if (static_cast<int>(lines.size()) < count) lines.push_back(Ru(utf8));
    };
    add("Q0 := 1.2e6 // расход газа, м3/сут");
    add("P0 := 5.4   // давление в начале, МПа");
    for (int k = 1; static_cast<int>(lines.size()) < count; ++k) {
        const std::string n = std::to_string(k);
        add("// Участок " + n + ": скорость газа на участке");
        add("D" + n + " := " + std::to_string(530 - (k % 4) * 110) + " // наружный диаметр трубы, мм");
        add("s" + n + " := " + std::to_string(7 + k % 6) + ".5 // номинальная толщина стенки, мм");
        add("d" + n + " := (D" + n + " - 2*s" + n + ")/1000 = / м");
        add("F" + n + " := PI*d" + n + "^2/4 = / м2");
        add("q" + n + " := ROUND(Q0/86400*0.1013/P0; 4) = / м3/с");
        add("w" + n + " := q" + n + "/F" + n + " = // скорость газа, м/с");
        add("ok" + n + " := IF(w" + n + " < 20; 'норма'; 'много') =");
        add("h" + n + " := ROUND(LN(1 + w" + n + ")*LG(D" + n + "); 3) =");
        add("a" + n + " := ARCTAN(s" + n + "/D" + n + ")*COS(30) + EXP(-w" + n + ") =");
    }
    return lines;
}

// The setup must leave a document that calculates cleanly; anything else would time error paths.
bool CheckClean(benchmark::State& state, const TZtCalcOutcome& outcome) {
    if (outcome.ParseFailed || !outcome.ErrorText.empty()) {
        state.SkipWithError(("the document does not calculate: " + Cp1251ToUtf8(outcome.ErrorText)).c_str());
        return false;
    }
    return true;
}

// A whole recompute from nothing, as when a document is opened: a fresh engine parses and evaluates
// every line and writes every result back into a fresh copy of the text.
void BM_Recompute(benchmark::State& state) {
    const std::vector<std::string> document = MakeDocument(static_cast<int>(state.range(0)));
    const TZtVarList inputs;
    {
        TZtCalculator engine;
        TZtMultiCalc multi(engine);
        std::vector<std::string> probe = document;
        if (!CheckClean(state, multi.Recompute(probe, inputs))) return;
    }
    std::vector<std::string> lines;
    for (auto _ : state) {
        state.PauseTiming();
        lines = document;
        state.ResumeTiming();
        TZtCalculator engine;
        TZtMultiCalc multi(engine);
        TZtCalcOutcome outcome = multi.Recompute(lines, inputs);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Recompute)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What BM_Recompute leaves outside its timing: the copy of the document it starts from.
void BM_CopyDocument(benchmark::State& state) {
    const std::vector<std::string> document = MakeDocument(static_cast<int>(state.range(0)));
    std::vector<std::string> lines;
    for (auto _ : state) {
        lines = document;
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyDocument)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The steady state while typing: the results are already in the text, so the pass rewrites nothing.
void BM_RecomputeWrittenBack(benchmark::State& state) {
    std::vector<std::string> lines = MakeDocument(static_cast<int>(state.range(0)));
    TZtCalculator engine;
    TZtMultiCalc multi(engine);
    const TZtVarList inputs;
    if (!CheckClean(state, multi.Recompute(lines, inputs))) return;
    std::vector<int> changed;
    multi.Recompute(lines, inputs, &changed);
    if (!changed.empty()) {
        state.SkipWithError("a second pass still rewrites lines");
        return;
    }
    for (auto _ : state) {
        TZtCalcOutcome outcome = multi.Recompute(lines, inputs, &changed);
        benchmark::DoNotOptimize(outcome);
    }
    if (!changed.empty()) state.SkipWithError("the steady state rewrote lines");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecomputeWrittenBack)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A keystroke in an input line near the top: the edited line and the results it moves change, the
// rest of the document is as the last pass left it.
void BM_RecomputeAfterEdit(benchmark::State& state) {
    std::vector<std::string> lines = MakeDocument(static_cast<int>(state.range(0)));
    TZtCalculator engine;
    TZtMultiCalc multi(engine);
    const TZtVarList inputs;
    if (!CheckClean(state, multi.Recompute(lines, inputs))) return;
    multi.Recompute(lines, inputs);
    const std::size_t edited = 3; // "D1 := 420 // ..."
    const std::string before = lines[edited];
    const std::string after = Ru("D1 := 421 // наружный диаметр трубы, мм");
    if (before.rfind("D1 := ", 0) != 0) {
        state.SkipWithError("the document has no D1 input where expected");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        lines[edited] = flip ? after : before;
        TZtCalcOutcome outcome = multi.Recompute(lines, inputs);
        benchmark::DoNotOptimize(outcome);
    }
    if (!multi.Outcome.ErrorText.empty()) state.SkipWithError("the edited document does not calculate");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecomputeAfterEdit)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One formula of 43 characters, as the single-line calculator and the unit pages use the engine.
constexpr char kExpression[] = "ROUND(PI*(D-2*s)^2/4E6;4)*LN(P1/P2)+COS(30)";
static_assert(sizeof(kExpression) - 1 == 43);

void SetExpressionInputs(TZtCalculator& engine) {
    engine.Variables.FindOrAdd("D").Value = TZtValue::FromNumber(530);
    engine.Variables.FindOrAdd("s").Value = TZtValue::FromNumber(8);
    engine.Variables.FindOrAdd("P1").Value = TZtValue::FromNumber(5.4);
    engine.Variables.FindOrAdd("P2").Value = TZtValue::FromNumber(4.9);
}

// The session file's bytes for a page as the user left it: built on the GUI thread at most twice a
// second while typing (the write itself happens on a thread of its own).
void BM_SessionBytes(benchmark::State& state) {
    TCalcPage page("/nonexistent/z_calc.fns");
    page.Lines = MakeDocument(static_cast<int>(state.range(0)));
    page.EditorChanged();
    for (int i = 0; i < 20; ++i) page.InputValueTyped("x" + std::to_string(i), std::to_string(i) + ".5");
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string session = page.SessionBytes(0, 0);
        bytes = session.size();
        benchmark::DoNotOptimize(session);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SessionBytes)->Arg(100)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ParseEvaluateExpression(benchmark::State& state) {
    TZtCalculator engine;
    SetExpressionInputs(engine);
    TZtTreePtr tree;
    TZtValue value;
    for (auto _ : state) {
        if (!engine.Parse(kExpression, nullptr, tree) || !engine.EvaluateTree(*tree, value)) {
            state.SkipWithError("the expression does not calculate");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseEvaluateExpression)->Unit(benchmark::kMicrosecond);

// The two halves of the line above, to tell where its time goes.
void BM_ParseExpression(benchmark::State& state) {
    TZtCalculator engine;
    SetExpressionInputs(engine);
    TZtTreePtr tree;
    for (auto _ : state) {
        if (!engine.Parse(kExpression, nullptr, tree)) {
            state.SkipWithError("the expression does not parse");
            break;
        }
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_ParseExpression)->Unit(benchmark::kMicrosecond);

void BM_EvaluateExpression(benchmark::State& state) {
    TZtCalculator engine;
    SetExpressionInputs(engine);
    TZtTreePtr tree;
    if (!engine.Parse(kExpression, nullptr, tree)) {
        state.SkipWithError("the expression does not parse");
        return;
    }
    TZtValue value;
    for (auto _ : state) {
        if (!engine.EvaluateTree(*tree, value)) {
            state.SkipWithError("the expression does not calculate");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_EvaluateExpression)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    LoadBuiltInDictionary();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
