#pragma once
// What zcalc eval and zcalc set share: their options, the page's pass over a document, the printing.
#include "calc/MultiCalc.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zc::cli {

struct TEvalOptions {
    std::uint8_t base = 2;  // decimal
    std::uint8_t angle = 1; // radians: the page's start state
    char sep = 0;
    std::vector<std::pair<std::string, std::string>> sets;
    bool result = false, vars = false;
    std::string file;
    bool haveFile = false;
    std::string fns; // a user function library
};

// The value of the option at args[i], moving i onto it.
std::string NeedValue(const std::vector<std::string>& args, std::size_t& i);
// A command's own option at args[i]: takes it (with its value, through NeedValue) and returns true.
using TExtraOption = std::function<bool(const std::vector<std::string>& args, std::size_t& i)>;
TEvalOptions ParseEvalOptions(const std::vector<std::string>& args, const TExtraOption& extra = {});
// The decimal separator the document is calculated with: --sep, else the locale's.
char DocumentSeparator(const TEvalOptions& o);
// Stores the --set values as the variable panel stores typed values; EUsage for one that is no number.
void AddTypedValues(const TEvalOptions& o, TZtVarList& inputs);
// The page's number base and angle unit, and the user function library, from the options.
void SetUpEngine(const TEvalOptions& o, TZtCalculator& engine);
// The page's editor-change step (separator normalisation) and recompute; the results are written back
// into `lines`.
TZtCalcOutcome EvaluateDocument(TZtCalculator& engine, std::vector<std::string>& lines,
                                const TZtVarList& inputs);
// A document as read: its lines in code page 1251 and, when it came in UTF-8, the lines as they came,
// so that characters the code page lacks are printed back as they were.
struct TReadDocument {
    std::vector<std::string> Lines;
    std::vector<std::string> Utf8Lines; // empty when the document was not UTF-8
    std::vector<std::string> Before;    // Lines as read, before the calculation wrote into them
};
TReadDocument ReadDocument(std::string_view bytes);

// Prints the document (or only the result) and the variables as asked, the error to standard error.
// Returns the exit status. With `read`, the lines go out with the characters they came with.
int PrintDocument(const TEvalOptions& o, const TZtCalculator& engine, const std::vector<std::string>& lines,
                  const TZtCalcOutcome& outcome, const TReadDocument* read = nullptr);

} // namespace zc::cli
