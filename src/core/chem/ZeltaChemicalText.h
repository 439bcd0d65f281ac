#pragma once
// Text rules of the small label controls: the markup label's items and the relation label's two parts.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zc {

// Markup label items: "#u…#" superscript, "#d…#" subscript, "#w…#" a character given by its decimal
// UTF-16 code; everything else is plain text.
enum class TUniRunKind { Plain, Super, Sub, Code };
struct TUniRun {
    TUniRunKind Kind = TUniRunKind::Plain;
    std::string Text;  // code page 1251; empty for Code
    char16_t Code = 0; // for Code
    bool operator==(const TUniRun&) const = default;
};
// Splits a caption into runs. A "#" at the very end or followed by another mode letter ends the
// caption there; an item runs to the next "#" or to the end. A "#w" item that is not a decimal number
// from 1 to 65535 naming a character that stands alone (not a surrogate half) draws nothing and is left out.
std::vector<TUniRun> ParseUniMarkup(std::string_view caption);

// A relation label's numerator and denominator: the caption split at its first "/" (no "/": all of it
// is the numerator and the denominator is empty).
std::pair<std::string, std::string> SplitRelation(std::string_view caption);

} // namespace zc
