/*
 * Parses markup-label captions into runs and splits relation-label captions. ParseUniMarkup scans
 * left to right, gathering plain bytes into one run until a "#" item starts. It turns "#w" items
 * into UTF-16 code units through CodeUnit.
 */
#include "chem/ZeltaChemicalText.h"

#include "common/Numbers.h"
#include "common/Text1251.h"

namespace zc {

namespace {

// The "#w" content as a code unit, or 0 when it names no drawable character.
char16_t CodeUnit(std::string_view content) {
    const std::string digits = TrimBlanks(content);
    // Five digits at most keeps the value under 100000, so the unsigned sum cannot overflow before
    // the range check.
    if (digits.empty() || digits.size() > 5) return 0;
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // Example: "#w176#" gives 176, while 55296 or 70000 give 0 and the item is dropped; a value of
    // 0 is dropped too.
    if (value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return static_cast<char16_t>(value);
}

} // namespace

std::vector<TUniRun> ParseUniMarkup(std::string_view caption) {
    std::vector<TUniRun> runs;
    auto plain = [&](char c) {
        // A plain byte after an item starts a new plain run: "H#d2#O" yields Plain "H", Sub "2",
        // Plain "O".
        if (runs.empty() || runs.back().Kind != TUniRunKind::Plain) runs.push_back({});
        runs.back().Text += c;
    };
    std::size_t i = 0;
    while (i < caption.size()) {
        if (caption[i] != '#') {
            plain(caption[i++]);
            continue;
        }
        if (i + 1 >= caption.size()) break;
        TUniRunKind kind;
        switch (caption[i + 1]) {
        case 'u':
        case 'U':
            kind = TUniRunKind::Super;
            break;
        case 'd':
        case 'D':
            kind = TUniRunKind::Sub;
            break;
        case 'w':
        case 'W':
            kind = TUniRunKind::Code;
            break;
        default:
            // Any other letter after "#" ends parsing, and the runs found so far are returned.
            return runs;
        }
        const std::size_t end = caption.find('#', i + 2);
        const std::string_view content =
            caption.substr(i + 2, end == std::string_view::npos ? std::string_view::npos : end - i - 2);
        // Without a closing "#", the item takes the rest of the caption and parsing ends.
        i = end == std::string_view::npos ? caption.size() : end + 1;
        if (kind == TUniRunKind::Code) {
            if (const char16_t code = CodeUnit(content)) runs.push_back({kind, {}, code});
        } else if (!content.empty()) {
            runs.push_back({kind, std::string(content), 0});
        }
    }
    return runs;
}

std::pair<std::string, std::string> SplitRelation(std::string_view caption) {
    const std::size_t slash = caption.find('/');
    if (slash == std::string_view::npos) return {std::string(caption), {}};
    // Only the first slash splits: "a/b/c" gives "a" and "b/c".
    return {std::string(caption.substr(0, slash)), std::string(caption.substr(slash + 1))};
}

} // namespace zc
