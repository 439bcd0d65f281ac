#pragma once
// The tables a user types into the pages (the readings of the depth tab, the coupons) are kept between
// runs in one file beside the options: each grid marked KeepTable, its typed fields, every value as it
// is stored (floats to the last bit). Fields the page writes itself are not kept.
#include "pages/PageRegistry.h"

#include <string>
#include <string_view>

namespace zc {

class TZeltaMemoryData;

// A dataset's records as text: a line of the kept field names, then one line a record, fields by ";",
// a null field empty; text fields with "\\", ";" and line breaks escaped.
std::string DataSetText(TZeltaMemoryData& data, const std::vector<std::string>& skipFields);
// The records of such a text in place of the dataset's. Fields are matched by name (one the dataset
// lacks is skipped); the whole text is read first: a damaged one throws EZeltaError and changes nothing.
void LoadDataSetText(TZeltaMemoryData& data, std::string_view text);

// Every kept table of the page set: sections "[PAGE.GRID] LINES", each followed by its LINES lines.
std::string KeptTablesText(const TPageSet& pages);
// Restores the tables of such a text; a table that is unknown is skipped, one that is damaged stays as it
// was. The problems, one line each (empty when none).
std::string ApplyKeptTables(const TPageSet& pages, std::string_view text);

} // namespace zc
