#pragma once
// Reading back what the spreadsheet writer wrote: BIFF8 records and little-endian fields.
#include "common/Text1251.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zc::test {

inline std::uint32_t Le16(std::string_view s, std::size_t at) {
    return static_cast<unsigned char>(s.at(at)) | static_cast<unsigned char>(s.at(at + 1)) << 8;
}
inline std::uint32_t Le32(std::string_view s, std::size_t at) {
    return Le16(s, at) | Le16(s, at + 2) << 16;
}

struct TRecord {
    std::uint32_t Type = 0;
    std::size_t Pos = 0; // stream offset of the record header
    std::string Data;
};

// Every record of a stream, in order; stops at the zero padding after the last EOF.
inline std::vector<TRecord> ReadRecords(std::string_view stream) {
    std::vector<TRecord> out;
    std::size_t at = 0;
    while (at + 4 <= stream.size()) {
        const std::uint32_t type = Le16(stream, at);
        const std::uint32_t length = Le16(stream, at + 2);
        if (type == 0 && length == 0) break;
        if (at + 4 + length > stream.size()) throw std::runtime_error("record past the end");
        out.push_back({type, at, std::string(stream.substr(at + 4, length))});
        at += 4 + length;
    }
    return out;
}

inline std::vector<TRecord> OfType(const std::vector<TRecord>& records, std::uint32_t type) {
    std::vector<TRecord> out;
    for (const TRecord& r : records)
        if (r.Type == type) out.push_back(r);
    return out;
}

// The records of the workbook globals (up to and with the first EOF) or of sheet `n` (0-based).
inline std::vector<TRecord> Substream(const std::vector<TRecord>& records, int n) {
    std::vector<TRecord> out;
    int index = -1;
    for (const TRecord& r : records) {
        if (r.Type == 0x809) ++index;
        if (index == n + 1) out.push_back(r);
        if (r.Type == 0x0A && index == n + 1) break;
    }
    return out;
}

// Code page 1251 text written as UTF-16LE, for comparing with what a record holds.
inline std::string Utf16(std::string_view text1251) {
    std::string out;
    for (char c : text1251) {
        const char16_t u = Char1251ToUnicode(static_cast<unsigned char>(c));
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

} // namespace zc::test
