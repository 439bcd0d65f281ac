#pragma once
// The decimal edit's rules, shared by every calculation page: the text it shows, the number it holds,
// and its colours. Colours are 0x00BBGGRR values, as the options and pages keep them.
#include <cstdint>
#include <string>
#include <string_view>

namespace zc {

constexpr std::uint32_t kDecEditInvalidColor = 0x00DDDDFF; // light red: the text is not a number
constexpr std::uint32_t kDecEditResultColor = 0x00FFDDDD;  // light blue: a read-only result field
constexpr std::uint32_t kDecEditDerivedColor = 0x00FFEEEE; // lighter blue: written from the edit in use

// The text a decimal edit shows for `text`: every "," becomes ".".
std::string DecEditShownText(std::string_view text);
// CheckValue's conversion: "," and "." both stand for the decimal separator, a lone "-" (blanks
// around allowed) counts as 0; empty or malformed text fails and leaves `value` untouched.
bool DecEditValue(std::string_view text, long double& value);
// The colour after CheckValue: the invalid colour on failure; on success the invalid colour gives way
// to `windowColor` and any other colour (a result tint) stays.
std::uint32_t DecEditColorAfterCheck(bool ok, std::uint32_t current, std::uint32_t windowColor);

} // namespace zc
