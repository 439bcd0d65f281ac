#pragma once
// Private to the dataset's own files: presenting a buffer other than the current record to the fields,
// and reading typed text.
#include "data/ZeltaMemoryData.h"

#include <string_view>

namespace zc {

// OnCalcFields, OnFilterRecord and the grid's row reads see "their" record through the same field
// objects as everyone else: the scope swaps what the getters read (and the state) and restores it,
// also when a handler throws.
class TZeltaMemoryData::TPresentScope {
public:
    TPresentScope(TZeltaMemoryData& ds, TDataSetState state, TView view, int record, bool readingRow)
        : ds_(ds), state_(ds.state_), view_(ds.view_), record_(ds.viewRecord_), readingRow_(ds.readingRow_) {
        ds.state_ = state;
        ds.view_ = view;
        ds.viewRecord_ = record;
        ds.readingRow_ = readingRow;
    }
    ~TPresentScope() {
        ds_.state_ = state_;
        ds_.view_ = view_;
        ds_.viewRecord_ = record_;
        ds_.readingRow_ = readingRow_;
    }
    TPresentScope(const TPresentScope&) = delete;
    TPresentScope& operator=(const TPresentScope&) = delete;

private:
    TZeltaMemoryData& ds_;
    TDataSetState state_;
    TView view_;
    int record_;
    bool readingRow_;
};

namespace memdata {

// Within the years 1 to 9999.
bool ValidDay(double v);
// "D.M.YYYY" for a date, "H:MM[:SS[.mmm]]" for a time, a date with an optional time for a date-time.
bool ParseDateTimeText(std::string_view text, TFieldType type, double& out);
// "True" or "False" in any case.
bool ParseBoolean(std::string_view text, bool& out);
// A decimal integer, blanks around and a "+" allowed.
bool ParseInteger(std::string_view text, std::int32_t& out);
// A number with "," or "." as its decimal sign, within the range of a double.
bool ParseFloat(std::string_view text, double& out);

} // namespace memdata
} // namespace zc
