#pragma once
// Formula sets (.zcf): the calculator document with its typed input values, units and descriptions,
// kept in an INI file of code page 1251 (sections formula, vars, measure, descriptions). Also the
// export of the variables as a block of typed declarations for program text.
#include "calc/CalcLists.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zc {

// Everything a formula set brings to the page, read and checked before the page changes.
struct TZtFormulaSet {
    std::vector<std::string> Lines;                                // the editor's lines
    std::vector<std::pair<std::string, double>> Values;            // [vars], in file order
    std::vector<std::pair<std::string, std::string>> Measures;     // [measure], in file order
    std::vector<std::pair<std::string, std::string>> Descriptions; // [descriptions], in file order
};

// A read formula set, or the reason it was refused (with the file's line and the offending text).
struct TZtFormulaSetResult {
    std::optional<TZtFormulaSet> Set;
    std::string ErrorText;
};

// Longest document a formula set may declare with Count.
constexpr int MaxFormulaSetLines = 1000000;
// Largest formula set file read.
constexpr std::size_t MaxFormulaSetBytes = 64u << 20;

// Reads a formula set from the file's bytes (code page 1251; a file in UTF-8 is recognised too).
TZtFormulaSetResult ParseFormulaSet(std::string_view bytes);
// Reads a formula set file; a file that is missing or unreadable is refused like a bad one.
TZtFormulaSetResult LoadFormulaSet(const std::string& path);
// Puts a read set on the page: the editor's lines become its lines, the input values are replaced by
// its values, and its units and descriptions replace those of the same names (others stay). The page
// then runs its editor-change step (separator normalisation and recompute).
void ApplyFormulaSet(const TZtFormulaSet& set, std::vector<std::string>& lines, TZtVarList& inputValues);

// The file's new bytes: `existing` (the file's current bytes, empty when new) with its sections
// formula, vars, measure and descriptions replaced by the document and the page's inputs; every other
// section stays byte for byte. A file that was in UTF-8 stays in UTF-8.
std::string BuildFormulaSet(std::string_view existing, const std::vector<std::string>& lines,
                            const TZtVarList& inputValues);
// Saves a formula set through a temporary file. Throws EZeltaError when the file cannot be written.
void SaveFormulaSet(const std::string& path, const std::vector<std::string>& lines,
                    const TZtVarList& inputValues);

// The keys and values of one section of an INI file's bytes, each key once with its first value, as
// they stand in the file (no change of encoding). Empty when there is no such section.
std::vector<std::pair<std::string, std::string>> ReadIniSection(std::string_view bytes,
                                                                std::string_view name);

// The declaration export of the engine's variables (inputs, then outputs, with the units and
// descriptions of `inputValues`), lines ended by CR LF.
std::string BuildVariableExport(const TZtVarList& engineVariables, const TZtVarList& inputValues);
// Writes the export through a temporary file. Throws EZeltaError when the file cannot be written.
void ExportVariables(const std::string& path, const TZtVarList& engineVariables,
                     const TZtVarList& inputValues);

} // namespace zc
