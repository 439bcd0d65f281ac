#pragma once
// Text rules of the small controls: the decimal edit's shown text and value, the markup label's items
// and the relation label's two parts. Colours are 0x00BBGGRR values, as the options and pages keep them.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zc {

// Decimal edit colours.
constexpr std::uint32_t kDecEditInvalidColor = 0x00DDDDFF; // light red: the text is not a number
constexpr std::uint32_t kDecEditResultColor = 0x00FFDDDD;  // light blue: a read-only result field

// The text a decimal edit shows for `text`: every "," becomes ".".
std::string DecEditShownText(std::string_view text);
// CheckValue's conversion: "," and "." both stand for the decimal separator, a lone "-" (blanks
// around allowed) counts as 0; empty or malformed text fails and leaves `value` untouched.
bool DecEditValue(std::string_view text, long double& value);
// The colour after CheckValue: the invalid colour on failure; on success the invalid colour gives way
// to `windowColor` and any other colour (a result tint) stays.
std::uint32_t DecEditColorAfterCheck(bool ok, std::uint32_t current, std::uint32_t windowColor);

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
