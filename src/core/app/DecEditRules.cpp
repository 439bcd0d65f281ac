/*
 * Rules for a decimal entry. DecEditShownText normalises what is shown, turning every comma into a
 * point. DecEditValue reads the number, accepting either mark as the decimal separator.
 * DecEditColorAfterCheck picks the background colour once CheckValue has run.
 */
#include "app/DecEditRules.h"

#include "common/Numbers.h"
#include "common/Text1251.h"

#include <algorithm>

namespace zc {

std::string DecEditShownText(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

bool DecEditValue(std::string_view text, long double& value) {
    // Both marks are mapped to the separator that TryStrToFloat is told to expect, so "1,5" and
    // "1.5" read the same.
    const char sep = DecimalSeparator();
    std::string s(text);
    for (char& c : s)
        if (c == ',' || c == '.') c = sep;
    // A lone minus (e.g. " - " after trimming) is what the user has while starting a negative
    // number; it reads as 0 instead of failing.
    if (TrimBlanks(s) == "-") s = "0";
    long double v = 0;
    if (!TryStrToFloat(s, sep, v)) return false;
    value = v;
    return true;
}

// Examples: a failure gives kDecEditInvalidColor; success with current == kDecEditInvalidColor
// gives windowColor; success with current == kDecEditResultColor keeps kDecEditResultColor.
std::uint32_t DecEditColorAfterCheck(bool ok, std::uint32_t current, std::uint32_t windowColor) {
    if (!ok) return kDecEditInvalidColor;
    return current == kDecEditInvalidColor ? windowColor : current;
}

} // namespace zc
