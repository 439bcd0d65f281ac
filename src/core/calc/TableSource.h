#pragma once
// The readable source of a typed table (data/pack/*.tsv), UTF-8:
//   # comment lines and empty lines are ignored
//   !types<TAB>SSF...        the column types, before any row
//   cell<TAB>cell<TAB>...    one row; trailing empty cells may be left out
// S cells are text; I cells decimal integers; F cells a number or an arithmetic expression of numbers
// ("0.45359237*9.80665"), evaluated in extended precision; cells of other types must be empty.
#include "data/ZeltaCVSTable.h"

#include <string_view>

namespace zc {

// Throws EDataError naming the line of anything malformed.
TZeltaCVSTable ParseTableSource(std::string_view utf8);

} // namespace zc
