#pragma once
// Golden files of zcalc: many cases in one plain-text file, each with its arguments, its standard input
// and the exact standard output, standard error and exit status expected. The format is described in
// README.md beside this file.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zc::golden {

// What one run of zcalc gives.
struct TOutcome {
    std::string out;
    std::string err;
    int status = 0;
    bool operator==(const TOutcome&) const = default;
};

struct TCase {
    std::string name;
    int line = 0;                  // of the "=== NAME" header, from 1
    std::vector<std::string> args; // after "zcalc", "@GOLDEN@" not replaced
    std::string input;
    TOutcome expected;
};

// A golden file that cannot be read; the message starts with "line N: ".
class EGoldenFormat : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<TCase> ParseGolden(std::string_view text);

// The file's text with the expectations of the given cases replaced by what they gave. Everything else
// (comments, blank lines, arguments, inputs, an expectation that still holds) stays as it was.
std::string UpdateGolden(std::string_view text, const std::map<std::string, TOutcome>& outcomes);

// Bytes as the content lines of a block ("| text", "~ escaped text", "\ no newline at end").
std::vector<std::string> RenderBlock(std::string_view bytes);

} // namespace zc::golden
