#pragma once
// The dictionary's text source: UTF-8, one "key<TAB>text" a line, "#" comments and empty lines ignored.
// In the text, "\n" is a line break (kept as the resource's own two-character form, which lookups turn
// into a real line break), "\\" a backslash and "\t" a tab; every other character, trailing blanks
// included, is kept as it stands.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zc {

// Returns the entries in code page 1251; throws EDataError naming the line of a malformed or repeated key.
std::vector<std::pair<std::string, std::string>> ParseDictSource(std::string_view utf8);

} // namespace zc
