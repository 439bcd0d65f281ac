#pragma once
// Inside the spreadsheet writer: the BIFF8 record writer and the state one save shares between the
// workbook globals and the sheets.
#include "export/uXLS.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zc::xls {

constexpr std::size_t kMaxRecordData = 8224;

// Little-endian records: 16-bit type, 16-bit data length, data.
class TBiffWriter {
public:
    std::string Data;

    std::size_t Pos() const { return Data.size(); }
    void Begin(std::uint16_t type) {
        start_ = Data.size();
        U16(type);
        U16(0);
    }
    // Closes the record opened by Begin: writes its length.
    void End() {
        const std::size_t length = Data.size() - start_ - 4;
        if (length > kMaxRecordData) throw EXlsError("BIFF record too long");
        Set16(start_ + 2, static_cast<std::uint16_t>(length));
    }
    void Empty(std::uint16_t type) {
        Begin(type);
        End();
    }
    void Record16(std::uint16_t type, std::uint16_t value) {
        Begin(type);
        U16(value);
        End();
    }

    void U8(std::uint32_t v) { Data += static_cast<char>(v & 0xFF); }
    void U16(std::uint32_t v) {
        const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
        Data.append(b, 2);
    }
    void U32(std::uint32_t v) {
        const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
        Data.append(b, 4);
    }
    void F64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        U32(static_cast<std::uint32_t>(bits));
        U32(static_cast<std::uint32_t>(bits >> 32));
    }
    void Zeros(std::size_t n) { Data.append(n, '\0'); }
    void Bytes(std::string_view bytes) { Data.append(bytes); }
    void Set16(std::size_t at, std::uint16_t v) {
        Data[at] = static_cast<char>(v & 0xFF);
        Data[at + 1] = static_cast<char>(v >> 8);
    }
    void Set32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            Data[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    // Code page 1251 text as UTF-16LE characters.
    void Chars(std::string_view text);
    // Short form: 8-bit character count, option byte 1, characters.
    void ShortText(std::string_view text);
    // Long form: 16-bit character count, option byte 1, characters.
    void LongText(std::string_view text);

private:
    std::size_t start_ = 0;
};

// OnProgress for one pass over `total` steps.
class TPassProgress {
public:
    TPassProgress(TXlsBook& book, std::int64_t total) : book_(book), total_(total) {}
    void Step() {
        if (!book_.OnProgress || total_ <= 0) return;
        ++counter_;
        if (counter_ > threshold_ || counter_ == total_ - 1) {
            const std::int64_t percent =
                counter_ == total_ - 1 ? 100 : std::min<std::int64_t>(100, counter_ * 100 / total_);
            book_.Progress(static_cast<int>(percent));
            threshold_ = (percent + 1) * total_ / 100;
        }
    }

private:
    TXlsBook& book_;
    std::int64_t total_, counter_ = 0, threshold_ = 0;
};

// Where a cell is, for messages: sheet, row and column counted from 1.
std::string CellPlace(const TXlsSheet& sheet, const TXlsCell& cell);

// The number of cells in the workbook: the steps of each pass.
std::int64_t CellTotal(const TXlsBook& book);

// What the globals leave for the sheets.
struct TGlobals {
    std::vector<std::size_t> BoundSheetPos; // the position field of each BOUNDSHEET record
};

// Workbook globals up to their EOF; fills in the cells' font, format, XF and string indices.
TGlobals WriteGlobals(TXlsBook& book, TBiffWriter& w);
// One worksheet substream, BOF to EOF.
void WriteSheet(const TXlsSheet& sheet, bool first, TBiffWriter& w, TPassProgress& progress);

void WriteBof(TBiffWriter& w, std::uint16_t type);

} // namespace zc::xls
