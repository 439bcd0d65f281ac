#pragma once
// The calculator page between runs: its document, caret, typed input values with their units and
// descriptions, number base and angle unit, and the formula set the document came from, kept in a
// session file beside the options. The file is a formula set (the same sections, so it can be opened
// as one) with a [session] section in front and an [end] mark behind: a file without that mark was
// cut short and is not trusted.
#include "calc/FormulaSet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

struct TCalcSession {
    TZtFormulaSet Set;
    int CaretLine = 0;     // 0-based line of the document
    int CaretColumn = 0;   // characters from the line's start
    int BaseIndex = 2;     // the number base group's index
    int AngleIndex = 1;    // the angle group's index
    std::string FileName;  // the formula set's path (UTF-8), empty for a document never saved
    bool Modified = false; // the document differs from that file
};

struct TCalcSessionResult {
    std::optional<TCalcSession> Session;
    std::string ErrorText; // why the file was refused, in Russian
};

// The file's bytes. The document and the names are code page 1251 text, written as UTF-8.
std::string BuildCalcSession(const TCalcSession& info, const std::vector<std::string>& lines,
                             const TZtVarList& inputValues);
TCalcSessionResult ParseCalcSession(std::string_view bytes);

// What reading the session file at start found.
struct TCalcSessionLoad {
    std::optional<TCalcSession> Session; // nothing when the file is missing or damaged
    std::string Problem; // a damaged file: what was wrong and where the file was put (Russian)
    // A damaged file that could not be set aside: it is still in its place and must not be written over.
    bool Stuck = false;
};

// Reads the session file. A file that cannot be read or fails its checks is renamed to `path`.bak
// (replacing an older one) so that the next save does not overwrite it, and the problem is reported.
TCalcSessionLoad LoadCalcSession(const std::string& path);

} // namespace zc
