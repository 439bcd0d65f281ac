// zcalc eval: a formula document through the calculator page's recompute; zcalc dict.
#include "CliEval.h"

#include "CliCommon.h"
#include "calc/CalcPage.h"
#include "calc/MultiCalc.h"
#include "calc/UserLibrary.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

namespace zc::cli {

// Requires a following argument and throws EUsage naming the option when it is the last one; for
// example, args {"--base"} with i=0 fails because 0+1 >= 1. Otherwise i is moved onto the value,
// so the caller's ++i then steps past it.
std::string NeedValue(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw EUsage(Ru("не задано значение для ") + args[i]);
    return args[++i];
}

// Makes one pass over args. Each option's value is taken through NeedValue, and the extra hook is
// consulted only after every built-in option has been ruled out, so a command can add options but
// cannot redefine these.
TEvalOptions ParseEvalOptions(const std::vector<std::string>& args, const TExtraOption& extra) {
    TEvalOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--base") {
            std::string v = NeedValue(args, i);
            // Stored as codes: bin 0, oct 1, dec 2, hex 3. Without --base the default of 2 stays.
            if (v == "bin")
                o.base = 0;
            else if (v == "oct")
                o.base = 1;
            else if (v == "dec")
                o.base = 2;
            else if (v == "hex")
                o.base = 3;
            else
                throw EUsage(Ru("неверная система исчисления: ") + Utf8To1251(v));
        } else if (a == "--angle") {
            std::string v = NeedValue(args, i);
            // Stored as codes: grad 0, rad 1, deg 2.
            if (v == "grad")
                o.angle = 0;
            else if (v == "rad")
                o.angle = 1;
            else if (v == "deg")
                o.angle = 2;
            else
                throw EUsage(Ru("неверные единицы углов: ") + Utf8To1251(v));
        } else if (a == "--sep") {
            std::string v = NeedValue(args, i);
            // Only the first character is kept. A sep of 0 means the option was not given, and
            // DocumentSeparator treats it so.
            if (v != "." && v != ",") throw EUsage(Ru("разделитель должен быть \".\" или \",\""));
            o.sep = v[0];
        } else if (a == "--set") {
            // The text is converted to code page 1251 first and split at the first '='. The name
            // is trimmed and the value is not, so "x = 3=4" gives name "x" and value " 3=4".
            // Repeated names are all kept, in order.
            std::string v = Utf8To1251(NeedValue(args, i));
            std::size_t eq = v.find('=');
            if (eq == std::string::npos || TrimBlanks(v.substr(0, eq)).empty())
                throw EUsage(Ru("ожидается --set ИМЯ=ЗНАЧЕНИЕ: ") + v);
            o.sets.emplace_back(TrimBlanks(v.substr(0, eq)), v.substr(eq + 1));
        } else if (a == "--fns") {
            // An empty file name is rejected, because an empty fns means no library.
            o.fns = NeedValue(args, i);
            if (o.fns.empty()) throw EUsage(Ru("не задан файл для --fns"));
        } else if (a == "--result") {
            o.result = true;
        } else if (a == "--vars") {
            o.vars = true;
        } else if (extra && extra(args, i)) {
        } else if (a.size() > 1 && a[0] == '-') {
            throw EUsage(Ru("неизвестный параметр: ") + Utf8To1251(a));
        } else {
            // Only one positional argument is allowed.
            if (o.haveFile) throw EUsage(Ru("указано больше одного файла"));
            o.file = a;
            o.haveFile = true;
        }
    }
    return o;
}

namespace {

// The library's functions join the engine's as at the page's start; a damaged library is reported
// and the calculation goes on with what could be read.
void LoadFunctionLibrary(TZtFuncList& functions, const std::string& path) {
    // The functions are added into the engine's list that was passed in. A missing file stops the
    // command, while a damaged one only writes a report to standard error.
    TZtUserLibrary library(path);
    const TZtLibraryLoad load = library.Load(functions);
    if (!load.Found) throw EZeltaError(Ru("файл библиотеки функций не найден: ") + Utf8To1251(path));
    if (load.Damaged()) Err("zcalc: " + load.ReportText(Utf8To1251(path)) + "\n");
}

} // namespace

// A sep of 0 falls back to the locale's separator.
char DocumentSeparator(const TEvalOptions& o) {
    return o.sep ? o.sep : LocaleDecimalSeparator();
}

void AddTypedValues(const TEvalOptions& o, TZtVarList& inputs) {
    for (const auto& [name, text] : o.sets) {
        // As the variable panel reads a typed value.
        double v = 0;
        // A text that TryReadInputValue rejects stops the command with the variable's name and its
        // text.
        if (!TryReadInputValue(text, v))
            throw EUsage(Ru("значение переменной ") + name + Ru(" не является числом: ") + text);
        inputs.FindOrAdd(name).Value = TZtValue::FromNumber(v);
    }
}

// These take the option codes as they are and must run before EvaluateDocument. The library is
// loaded only when --fns was given.
void SetUpEngine(const TEvalOptions& o, TZtCalculator& engine) {
    engine.NumberBase = o.base;
    engine.AngleUnit = o.angle;
    if (!o.fns.empty()) LoadFunctionLibrary(engine.Functions, o.fns);
}

TZtCalcOutcome EvaluateDocument(TZtCalculator& engine, std::vector<std::string>& lines,
                                const TZtVarList& inputs) {
    // Normalises with whatever DecimalSeparator() returns now, so the call must run inside the
    // TScopedDecimalSeparator set up by the caller.
    for (std::string& line : lines) line = NormalizeCalcLine(line, DecimalSeparator());
    TZtMultiCalc multi(engine);
    return multi.Recompute(lines, inputs);
}

// The BOM is removed before both decodings. The raw UTF-8 lines are kept only when their count
// matches the 1251 lines, so that line i means the same line in both; otherwise PrintDocument
// falls back to the 1251 lines.
TReadDocument ReadDocument(std::string_view bytes) {
    TReadDocument doc;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    doc.Lines = SplitLines(DocumentText(bytes));
    if (IsUtf8(bytes)) {
        doc.Utf8Lines = SplitLines(bytes);
        if (doc.Utf8Lines.size() != doc.Lines.size()) doc.Utf8Lines.clear();
    }
    // A snapshot taken before the calculation writes into the lines, so RestoreUtf8Line can tell
    // which lines changed.
    doc.Before = doc.Lines;
    return doc;
}

int PrintDocument(const TEvalOptions& o, const TZtCalculator& engine, const std::vector<std::string>& lines,
                  const TZtCalcOutcome& outcome, const TReadDocument* read) {
    std::string out;
    // --result prints only the outcome's result text and no document lines.
    if (o.result) {
        out = outcome.ResultText + "\n";
    } else if (read && !read->Utf8Lines.empty() && read->Utf8Lines.size() == lines.size()) {
        // Printed in UTF-8 straight away: each line with the characters it came with.
        std::string text;
        // Each original UTF-8 line is combined with its 1251 text before and after the
        // calculation.
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += RestoreUtf8Line(read->Utf8Lines[i], read->Before[i], lines[i]) + "\n";
        // Written at once, before the variables collected in out, so the document comes first on
        // standard output.
        OutUtf8(text);
    } else {
        for (const std::string& line : lines) out += line + "\n";
    }
    // The variable list is skipped when parsing failed.
    if (o.vars && !outcome.ParseFailed) {
        for (int i = 0; i < engine.Variables.Count(); ++i) {
            const TZtVarInfo& v = engine.Variables.Item(i);
            std::string text;
            try {
                // A value that FormatValue cannot show in the page's format is printed as decimal
                // text instead.
                text = engine.FormatValue(v.Value);
            } catch (const EMathError&) {
                text = ValueToDecimalText(v.Value);
            }
            out += v.Name + " = " + text + "\n";
        }
    }
    Out(out);
    // The error goes to standard error after the normal output, and the exit status becomes 1.
    if (!outcome.ErrorText.empty()) {
        Err(outcome.ErrorText + "\n");
        return 1;
    }
    return 0;
}

int RunEval(const std::vector<std::string>& args) {
    const TEvalOptions o = ParseEvalOptions(args);
    // The separator scope covers reading the --set values, evaluating and printing.
    TScopedDecimalSeparator sep(DocumentSeparator(o));
    TZtVarList inputs;
    // The --set values are checked before the input is read, so a bad one ends the run without
    // consuming standard input.
    AddTypedValues(o, inputs);
    TZtCalculator engine;
    SetUpEngine(o, engine);
    // With no file argument the document is read from "-".
    TReadDocument doc = ReadDocument(ReadInput(o.haveFile ? o.file : "-"));
    std::vector<std::string> lines = doc.Lines;
    const TZtCalcOutcome outcome = EvaluateDocument(engine, lines, inputs);
    return PrintDocument(o, engine, lines, outcome, &doc);
}

int RunDict(const std::vector<std::string>& args) {
    // At least one key is required.
    if (args.empty()) throw EUsage(Ru("не заданы ключи"));
    std::string out;
    for (const std::string& key : args) {
        std::string text = TextByKey(Utf8To1251(key));
        // Line breaks inside a text are printed as this system's line ends.
        std::string plain;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A CR directly before an LF is dropped, so "a\r\nb" becomes "a\nb"; a lone CR is
            // kept.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
            plain += text[i];
        }
        out += plain + "\n";
    }
    Out(out);
    return 0;
}

} // namespace zc::cli
