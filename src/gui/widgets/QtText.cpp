/*
 * Converts Qt text to code page 1251 one UTF-16 unit at a time, so the output always has exactly
 * text.size() bytes.
 */
#include "widgets/QtText.h"

#include <array>

namespace zc {
namespace {

// The code page's upper half as UTF-16, for the reverse lookup.
struct TUpperHalf {
    // Built once, on the first call, by decoding each byte 0x80..0xFF through Qs; a byte that
    // decodes to nothing is stored as '?'.
    std::array<char16_t, 128> units{};
    TUpperHalf() {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString s = Qs(std::string(1, static_cast<char>(b)));
            units[b - 0x80] = s.isEmpty() ? u'?' : s.at(0).unicode();
        }
    }
};

} // namespace

std::string FromQsChars(const QString& text) {
    static const TUpperHalf half;
    std::string out;
    out.resize(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        char b = '?';
        if (u < 0x80) {
            b = static_cast<char>(u);
        } else if (u >= 0x410 && u <= 0x44F) { // А..я, the bulk of any Russian text
            // Offset from the first letter: U+0410 gives 0xC0 and U+044F gives 0xFF.
            b = static_cast<char>(0xC0 + (u - 0x410));
        } else {
            // Other units are searched for linearly in the upper half; with no match the byte
            // stays '?'.
            for (int k = 0; k < 128; ++k)
                if (half.units[k] == u) {
                    b = static_cast<char>(0x80 + k);
                    break;
                }
        }
        out[static_cast<std::size_t>(i)] = b;
    }
    return out;
}

} // namespace zc
