/*
 * Turns the raw bytes of a table file into code page 1251 text and cuts that text into lines.
 * TableText strips a UTF-8 byte-order mark, returns pure ASCII and non-UTF-8 bytes as they are,
 * and converts valid UTF-8 through Utf8To1251. TableLines then splits the result without copying,
 * so its views live only as long as the text they point into.
 */
#include "common/TableText.h"

#include "common/Text1251.h"

#include <algorithm>

namespace zc {

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0, least = 0;
        // C0 and C1 are left out because any two-byte form they start is over-long; leads above F4
        // could only encode values past U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
            least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
            least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (bytes.size() - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

std::string_view TableText(std::string_view bytes, std::string& storage) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // The ASCII scan comes first so plain files skip validation; bytes that fail validation are
    // kept as they are, taken to be code page 1251 already.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || !IsValidUtf8(bytes)) return bytes;
    storage = Utf8To1251(bytes);
    return storage;
}

std::string TableText(std::string_view bytes) {
    std::string storage;
    const std::string_view text = TableText(bytes, storage);
    return storage.empty() ? std::string(text) : storage;
}

std::vector<std::string_view> TableLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        // A CR followed by LF is consumed as one line end, so the text a CR LF CR b gives the
        // lines "a", "" and "b"; the loop stops when pos reaches the end, so empty text gives no
        // lines.
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

} // namespace zc
