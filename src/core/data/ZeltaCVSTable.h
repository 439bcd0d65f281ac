#pragma once
// Typed tables of the resource pack: a column type string, a record count and the records, each field
// in the binary form of its column's type (F double, I 32-bit integer, S short string, other: none).
#include "common/ZtValue.h"

#include <span>
#include <string>
#include <vector>

namespace zc {

class TZeltaCVSLine {
public:
    explicit TZeltaCVSLine(std::size_t columns) : cells_(columns) {}
    const TZtValue& GetValue(std::size_t column) const { return cells_.at(column); }
    void SetValue(std::size_t column, TZtValue value) { cells_.at(column) = std::move(value); }
    std::size_t Size() const { return cells_.size(); }

private:
    std::vector<TZtValue> cells_;
};

class TZeltaCVSTable {
public:
    // A table whose rows carry no bytes at all keeps at most this many of them.
    static constexpr std::size_t kMaxEmptyRows = 1000000;
    // The most cells a load keeps from `bytes` bytes of data: rows past it are dropped as damage.
    // (A cell takes some fifty bytes of memory: one per byte of data keeps a load within a small
    // multiple of its file; a real table's cells take at least a byte each.)
    static constexpr std::size_t CellBudget(std::size_t bytes) { return bytes + 65536; }

    // Loads from the bytes; a table cut short keeps the rows read whole so far. Returns false when the
    // data ended early (the rows read stay).
    bool LoadFromBytes(std::span<const unsigned char> data);
    bool LoadFromBytes(const std::string& data) {
        return LoadFromBytes(
            std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
    }
    void Clear() { rows_.clear(); }
    TZeltaCVSLine& AddLine();
    int Count() const { return static_cast<int>(rows_.size()); }
    TZeltaCVSLine& Lines(int index) { return rows_.at(static_cast<std::size_t>(index)); }
    const TZeltaCVSLine& Lines(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    const std::string& ColumnTypes() const { return types_; }
    void SetColumnTypes(std::string types) { types_ = std::move(types); }
    // The bytes of the table in its stream format (cells that do not match their column's type are
    // converted: numbers to text for S, text to numbers for F and I).
    std::string SaveToBytes() const;

private:
    std::string types_;
    std::vector<TZeltaCVSLine> rows_;
};

// A cell as text: a double in the general form with the current decimal separator, an integer in
// decimal digits, an empty cell as "".
std::string CellText(const TZtValue& cell);
// A cell as a number; text is converted strictly (EConvertError when it is not a number).
double CellNumber(const TZtValue& cell);

} // namespace zc
