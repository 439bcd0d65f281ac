/*
 * Typing filters applied by TPageModel::Enter before the text reaches SetText. Each returns the
 * typed text with one decimal mark swapped for the other.
 */
#include "app/PageKeyFilters.h"

#include <algorithm>

namespace zc {

std::string ed_39_1KeyPress(std::string_view typed) {
    std::string out(typed);
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

// On a decimal edit this comma does not stay: the rule that Add gives every DecimalEdit turns it
// back into "." when the text is stored.
std::string fis_2_r1KeyPress(std::string_view typed) {
    std::string out(typed);
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

} // namespace zc
