#pragma once
// The multi-line calculation: a document of formula lines with comments ("//"), continuations ("\"),
// assignments ("name :=") and result markers ("="), evaluated in order with results written back.
#include "calc/uCalc.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

struct TZtMultiCalcValue {
    std::string SourceText; // after comment removal and joining, before the assignment is split off
    std::string VarName;
    TZtTreePtr Tree;
    bool ShowsResult = false;
    TZtValue Result;
    int LineNumber = 0; // 1-based number of the first physical line
    std::string ErrorText;
    std::string TrailText; // the comment, or without one the unit text, kept behind the result

    int LastLineNumber = 0;       // the last physical line of a continued line
    int MarkerLineNumber = 0;     // the physical line that holds the result marker
    std::size_t MarkerColumn = 0; // 0-based position of the marker in that line
    bool TrailIsComment = false;
    std::string ResultText;     // the result as written back (a String as a quoted literal)
    std::uint8_t ShownBase = 0; // the number base and separator ResultText was written with
    char ShownSeparator = 0;

    std::string RawText; // the physical lines joined by "\n": what the record was made from
    // The names the line registers, in order (the assigned one, then the expression's variables),
    // with the list entries they got: valid for a later pass while the list's epoch holds.
    std::vector<TZtNameRef> Names;
    unsigned NameEpoch = 0;
    TZtVarInfo* Var = nullptr; // the assigned variable in this pass's list
};

// What the page shows after a pass.
struct TZtCalcOutcome {
    std::string ResultText; // the result field
    bool ResultIsString = false;
    std::string ErrorText; // the error field
    int ErrorLine = 0;     // the line the error button jumps to
    bool ParseFailed = false;
};

class TZtMultiCalc {
public:
    explicit TZtMultiCalc(TZtCalculator& calculator) : Calculator(calculator) {}

    void ParseLines(const std::vector<std::string>& lines);
    // The evaluation pass. Results are written back into `lines` unless it is null (a write-back
    // already in progress); `changed` receives the 0-based indices of the lines rewritten.
    void EvaluateAll(const TZtVarList& inputValues, std::vector<std::string>* lines,
                     std::vector<int>* changed = nullptr);
    // ParseLines, then EvaluateAll when no parse error stands: the page's whole recompute.
    TZtCalcOutcome Recompute(std::vector<std::string>& lines, const TZtVarList& inputValues,
                             std::vector<int>* changed = nullptr);

    int Count() const { return static_cast<int>(records_.size()); }
    TZtMultiCalcValue& Item(int i) { return *records_[i]; }

    TZtCalculator& Calculator;
    std::string ErrorText; // first error of the last parse pass
    int ErrorLine = 0;
    TZtCalcOutcome Outcome; // of the last EvaluateAll
    // Called for an assigned variable that has an output control, with the text it shows.
    std::function<void(TZtVarInfo&, const std::string&)> OnOutput;

private:
    // Settings a parse depends on besides the text; records made under other settings are not reused.
    struct TParseSettings {
        std::uint8_t NumberBase = 0;
        char Separator = 0;
        std::size_t Functions = 0; // signature of the user functions' names and parameter counts
        bool operator==(const TParseSettings&) const = default;
    };
    TParseSettings CurrentSettings() const;
    std::unique_ptr<TZtMultiCalcValue> TakeReusable(std::string_view raw);
    void RegisterNames(TZtMultiCalcValue& r);

    std::vector<std::unique_ptr<TZtMultiCalcValue>> records_;
    // Parsed records of the previous pass: an unchanged line is not parsed again, which keeps a
    // keystroke in a long document fast. Lines are matched in order first (an edit touches few lines),
    // then through an index of the raw texts' hashes, built only when the order breaks.
    std::vector<std::unique_ptr<TZtMultiCalcValue>> reusable_;
    std::size_t reuseCursor_ = 0;
    int reuseMisses_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> reuseIndex_; // (hash, position), sorted
    bool reuseIndexBuilt_ = false;
    TParseSettings settings_;
};

// The editor's rewrite of one line as the user types: outside quotes and before the first "//",
// every "." and "," becomes `sep`, and ";" directly before "=" becomes ":".
std::string NormalizeCalcLine(std::string_view line, char sep);

// Positions outside single quotes; npos when absent.
std::size_t FindCommentStart(std::string_view s);
std::size_t FindAssignSign(std::string_view s);
std::size_t FindResultMarker(std::string_view s); // first "=" at bracket depth 0
std::size_t FindLastEquals(std::string_view s);

} // namespace zc
