#pragma once
// Key filters of the calculation pages' inputs, as text rules for TPageComponent::Typing: what typing
// the given characters puts into the edit.
#include <string>
#include <string_view>

namespace zc {

// The filter of most calculation inputs: a typed "," becomes ".".
std::string ed_39_1KeyPress(std::string_view typed);
// The filter of the strength page's edits: a typed "." becomes "," (the decimal edit shows "." again).
std::string fis_2_r1KeyPress(std::string_view typed);

} // namespace zc
