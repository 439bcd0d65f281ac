// zcalc set: a formula set (.zcf) loaded as the calculator page loads one, evaluated and printed as
// zcalc eval prints a document, or its variables exported as declarations.
#include "CliCommon.h"
#include "CliEval.h"

#include "calc/FormulaSet.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

namespace zc::cli {

int RunSet(const std::vector<std::string>& args) {
    std::string exportPath;
    bool exportVars = false;
    const TEvalOptions o = ParseEvalOptions(args, [&](const std::vector<std::string>& a, std::size_t& i) {
        if (a[i] != "--export-vars") return false;
        exportPath = NeedValue(a, i);
        if (exportPath.empty()) throw EUsage(Ru("не задан файл для --export-vars"));
        exportVars = true;
        return true;
    });
    if (!o.haveFile) throw EUsage(Ru("не задан файл набора формул"));
    TScopedDecimalSeparator sep(DocumentSeparator(o));

    // The whole set is read and checked before anything is calculated.
    TZtFormulaSetResult set = o.file == "-" ? ParseFormulaSet(ReadInput("-")) : LoadFormulaSet(o.file);
    if (!set.Set) {
        if (o.file == "-") set.ErrorText = Ru("набор формул -, ") + set.ErrorText;
        throw EZeltaError(set.ErrorText);
    }
    std::vector<std::string> lines;
    TZtVarList inputs;
    ApplyFormulaSet(*set.Set, lines, inputs);
    AddTypedValues(o, inputs); // typed after the load, as on the page

    TZtCalculator engine;
    SetUpEngine(o, engine);
    const TZtCalcOutcome outcome = EvaluateDocument(engine, lines, inputs);
    if (!exportVars) return PrintDocument(o, engine, lines, outcome);

    // The page exports whatever the last pass left; an error in the document is still reported.
    if (exportPath == "-") {
        std::string text = BuildVariableExport(engine.Variables, inputs);
        std::string plain;
        for (std::string_view line : SplitTextLines(text)) plain.append(line).append("\n");
        Out(plain);
    } else {
        ExportVariables(exportPath, engine.Variables, inputs);
    }
    if (!outcome.ErrorText.empty()) {
        Err(outcome.ErrorText + "\n");
        return 1;
    }
    return 0;
}

} // namespace zc::cli
