#include "data/ZeltaCVSTable.h"

#include "common/Errors.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <cstring>

namespace zc {
namespace {

// A read position over a byte span; each read checks Left() first and advances only on success, so
// a failed read leaves the position where it was.
class TCursor {
public:
    explicit TCursor(std::span<const unsigned char> d) : d_(d) {}
    std::size_t Left() const { return d_.size() - pos_; }
    bool Bytes(void* out, std::size_t n) {
        if (Left() < n) return false;
        std::memcpy(out, d_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    // One length byte, then that many bytes: 03 'a' 'b' 'c' gives "abc" and advances 4; a length
    // byte of 0 gives "" and advances 1.
    bool ShortString(std::string& out) {
        if (Left() < 1) return false;
        std::size_t len = d_[pos_];
        if (Left() < 1 + len) return false;
        out.assign(reinterpret_cast<const char*>(d_.data() + pos_ + 1), len);
        pos_ += 1 + len;
        return true;
    }

private:
    std::span<const unsigned char> d_;
    std::size_t pos_ = 0;
};

// Little-endian, whatever the machine.
std::int32_t Int32From(const unsigned char* b) {
    // b[3] is widened to unsigned before the 24-bit shift so a high byte such as 0x80 is not
    // shifted into the sign bit of an int; 01 00 00 00 gives 1, FF FF FF FF gives -1.
    return static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

// Builds the bit pattern from the most significant byte b[7] down to b[0], so the stream is read
// as little-endian on any host, then reinterprets the bits as a double.
double DoubleFrom(const unsigned char* b) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

void LogLoad(const std::string& message) {
    if (Log().Enabled()) Log().Write("CVS.Load: " + message);
}

} // namespace

// The new row has one empty cell per type letter, matching the current ColumnTypes; rows added
// earlier keep their own cell count if the types change later.
TZeltaCVSLine& TZeltaCVSTable::AddLine() {
    rows_.emplace_back(types_.size());
    return rows_.back();
}

bool TZeltaCVSTable::LoadFromBytes(std::span<const unsigned char> data) {
    Clear();
    TCursor in(data);
    std::string types;
    // When the type string cannot be read, false is returned before types_ is replaced, so the
    // previous column types stay while the rows are already gone.
    if (!in.ShortString(types)) return false;
    types_ = types;
    LogLoad("Loaded Types: " + types_);
    unsigned char countBytes[4];
    if (!in.Bytes(countBytes, 4)) return false;
    const std::int32_t count = Int32From(countBytes);
    LogLoad("Count=" + std::to_string(count));
    // A zero or negative count gives an empty table and success.
    if (count <= 0) return true;

    // What one record takes at least decides how many the remaining bytes can hold; and the cells
    // kept never pass a small multiple of the bytes given, whatever the columns (a column of no bytes
    // still makes a cell in every row).
    std::size_t minRecord = 0;
    // S counts 1 because even an empty string takes its length byte; for types "FIS" a record
    // takes at least 8+4+1 = 13 bytes, so 130 remaining bytes allow at most 10 rows, whatever the
    // count says.
    for (char t : types_) minRecord += t == 'F' ? 8 : t == 'I' ? 4 : t == 'S' ? 1 : 0;
    std::size_t limit = static_cast<std::size_t>(count);
    if (minRecord == 0)
        limit = std::min(limit, kMaxEmptyRows);
    else
        limit = std::min(limit, in.Left() / minRecord);
    // With 1000 bytes of data and 3 columns, CellBudget gives 66536 cells, so at most 22178 rows.
    limit = std::min(limit, CellBudget(data.size()) / std::max<std::size_t>(types_.size(), 1));
    const bool logging = Log().Enabled();
    rows_.reserve(limit);
    for (std::size_t r = 0; r < limit; ++r) {
        TZeltaCVSLine line(types_.size());
        if (logging) {
            Log().IncIndent();
            Log().Write("Record=" + std::to_string(r));
            Log().IncIndent();
        }
        bool whole = true;
        for (std::size_t k = 0; k < types_.size() && whole; ++k) {
            unsigned char b[8];
            TZtValue v;
            switch (types_[k]) {
            case 'F':
                if ((whole = in.Bytes(b, 8))) v = TZtValue::FromNumber(DoubleFrom(b));
                break;
            case 'I':
                if ((whole = in.Bytes(b, 4))) v = TZtValue::FromInteger(Int32From(b));
                break;
            case 'S': {
                std::string s;
                if ((whole = in.ShortString(s))) v = TZtValue::FromString(std::move(s));
                break;
            }
            default:
                // Skips both the logging and SetValue: an unknown type letter reads no bytes and
                // leaves its cell empty.
                continue;
            }
            if (whole) {
                if (logging) Log().Write("Data[" + std::to_string(k + 1) + "]= " + CellText(v));
                line.SetValue(k, std::move(v));
            }
        }
        if (logging) {
            Log().DecIndent();
            Log().DecIndent();
        }
        // A row cut short is dropped; the rows before it stay and the load reports false.
        if (!whole) return false;
        rows_.push_back(std::move(line));
    }
    // False also when the byte or cell limit lowered the row count, even though every kept row is
    // whole.
    return limit == static_cast<std::size_t>(count);
}

std::string TZeltaCVSTable::SaveToBytes() const {
    // The column count has to fit the one-byte length prefix that LoadFromBytes reads.
    if (types_.size() > 255) throw EDataError(Ru("в таблице не может быть больше 255 столбцов"));
    std::string out(1, static_cast<char>(types_.size()));
    out += types_;
    auto put32 = [&](std::uint32_t u) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
    };
    put32(static_cast<std::uint32_t>(rows_.size()));
    for (const auto& row : rows_) {
        for (std::size_t k = 0; k < types_.size(); ++k) {
            // A row with fewer cells than columns is written with empty values for the missing
            // ones.
            const TZtValue& v = k < row.Size() ? row.GetValue(k) : TZtValue{};
            switch (types_[k]) {
            case 'F': {
                // Text is parsed through CellNumber, which throws EConvertError when the text is
                // not a number; the 8 bytes are written low byte first, mirroring DoubleFrom.
                double d = v.IsString() ? CellNumber(v) : static_cast<double>(v.AsExtended());
                std::uint64_t u;
                std::memcpy(&u, &d, sizeof d);
                for (int i = 0; i < 8; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
                break;
            }
            case 'I':
                // Text is parsed as a number, and the result is then truncated toward zero to 32
                // bits.
                put32(static_cast<std::uint32_t>(v.IsString() ? static_cast<std::int32_t>(CellNumber(v))
                                                              : static_cast<std::int32_t>(v.AsExtended())));
                break;
            case 'S': {
                std::string s = CellText(v);
                // The length must fit the single length byte; the error message quotes the text's
                // first 40 bytes.
                if (s.size() > 255) throw EDataError(Ru("текст ячейки длиннее 255 байт: ") + s.substr(0, 40));
                out += static_cast<char>(s.size());
                out += s;
                break;
            }
            default:
                break;
            }
        }
    }
    return out;
}

std::string CellText(const TZtValue& cell) {
    switch (cell.Kind) {
    case TZtValue::TKind::Empty:
        return {};
    case TZtValue::TKind::String:
        return cell.Str;
    case TZtValue::TKind::Integer:
    case TZtValue::TKind::Int64:
        return std::to_string(cell.Int);
    // Every kind not listed above, numbers included, is written from the Number field in the
    // general form.
    default:
        return FloatToStrGeneral(cell.Number);
    }
}

double CellNumber(const TZtValue& cell) {
    // Text goes through the strict StrToFloat; every other kind, including an empty cell, goes
    // through AsExtended.
    if (cell.IsString()) return static_cast<double>(StrToFloat(cell.Str));
    return static_cast<double>(cell.AsExtended());
}

} // namespace zc
