/*
 * Converts between code page 1251 and Unicode, and does the code page's case mapping, trimming and
 * line splitting. Decoding to 1251 runs through FromCodePoint and the kHigh table; encoding to
 * UTF-8 runs through Char1251ToUnicode and AppendUtf8. The case tables are built once, on first
 * use, as a function-local static. RestoreUtf8Line ties the two directions together: it writes an
 * edited 1251 line back as UTF-8 and keeps the original bytes of every character the edit left
 * alone.
 */
#include "common/Text1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zc {
namespace {

// Unicode code points of bytes 0x80..0xFF; 0 marks a byte the code page leaves undefined (0x98).
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Code points below U+0080 pass through. The main Cyrillic block maps linearly, so U+0410 becomes
// 0xC0 and U+044F becomes 0xFF. Anything else is searched for in the table and becomes "?" when
// the code page lacks it.
char FromCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(cp - 0x0410 + 0xC0);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// Both tables start as the identity, so every byte that is not a letter maps to itself; the paired
// upper and lower case letters of ASCII and of 0xC0..0xFF lie exactly 32 apart.
struct TCaseTables {
    std::array<unsigned char, 256> up{}, low{};
    TCaseTables() {
        for (int i = 0; i < 256; ++i) up[i] = low[i] = static_cast<unsigned char>(i);
        for (int c = 'a'; c <= 'z'; ++c) {
            up[c] = static_cast<unsigned char>(c - 32);
            low[c - 32] = static_cast<unsigned char>(c);
        }
        for (int c = 0xE0; c <= 0xFF; ++c) {
            up[c] = static_cast<unsigned char>(c - 32);
            low[c - 32] = static_cast<unsigned char>(c);
        }
        // Letters outside the main block: ё/Ё, ђ/Ђ, ѓ/Ѓ, љ/Љ, њ/Њ, ќ/Ќ, ћ/Ћ, џ/Џ, ў/Ў, ј/Ј, ґ/Ґ, є/Є, ї/Ї,
        // і/І, ѕ/Ѕ
        const unsigned char pairs[][2] = {{0xB8, 0xA8}, {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A},
                                          {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},
                                          {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5}, {0xBA, 0xAA},
                                          {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD}};
        for (const auto& p : pairs) {
            up[p[0]] = p[1];
            low[p[1]] = p[0];
        }
    }
};

const TCaseTables& CaseTables() {
    static const TCaseTables tables;
    return tables;
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

// Cp1251ToUtf8 passes only values below U+10000 here, and these need at most three bytes.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8To1251(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Bytes 0x80..0xBF and 0xF8..0xFF cannot start a sequence, and a sequence that would run
        // past the end is cut short; each such case gives one "?" and consumes only that byte.
        int len = c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (len == 0 || i + len > s.size()) {
            out += '?';
            ++i;
            continue;
        }
        // The lead byte keeps its low bits: 0x1F for two bytes, 0x0F for three and 0x07 for four.
        char32_t cp = c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // On a bad continuation only the lead byte is consumed and the following bytes are read
        // again, so byte C3 followed by "(" gives "?(".
        if (!ok || cp < kShortest[len]) { // over-long forms are malformed
            out += '?';
            ++i;
            continue;
        }
        out += FromCodePoint(cp);
        i += len;
    }
    return out;
}

// The one undefined byte maps to U+FFFD, the replacement character.
char16_t Char1251ToUnicode(unsigned char c) {
    if (c < 0x80) return c;
    return kHigh[c - 0x80] ? kHigh[c - 0x80] : char16_t(0xFFFD);
}

std::string Cp1251ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else
            AppendUtf8(out, Char1251ToUnicode(c));
    }
    return out;
}

unsigned char UpCase1251(unsigned char c) {
    return CaseTables().up[c];
}
unsigned char LowCase1251(unsigned char c) {
    return CaseTables().low[c];
}

std::string UpperCase1251(std::string_view text) {
    const auto& t = CaseTables().up;
    std::string out(text);
    for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return out;
}

std::string LowerCase1251(std::string_view text) {
    const auto& t = CaseTables().low;
    std::string out(text);
    for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return out;
}

// Compares without regard to case by the upper-case byte values, not in alphabetical order; when
// one text is a prefix of the other, the shorter one sorts first.
int CompareText1251(std::string_view a, std::string_view b) {
    const auto& t = CaseTables().up;
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = t[static_cast<unsigned char>(a[i])], y = t[static_cast<unsigned char>(b[i])];
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Only LF ends a line, and one CR just before it is dropped, so a lone CR stays inside the line; a
// final LF adds no line.
std::vector<std::string_view> SplitTextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(pos, stop - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return lines;
}

// Every byte up to the space, control characters included, counts as a blank; bytes from 0x80
// upward never do.
std::string TrimBlanks(std::string_view s) {
    return TrimLeftBlanks(TrimRightBlanks(s));
}

std::string TrimRightBlanks(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

std::string TrimLeftBlanks(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && IsBlank(s[b])) ++b;
    return std::string(s.substr(b));
}

// Takes before as the 1251 form of originalUtf8, one byte for each character. For example, with
// original "ёж" (four bytes), before "ёж" and after "ёжик", head is 2 and tail is 0, so both
// letters keep their original bytes and only "ик" is converted.
std::string RestoreUtf8Line(std::string_view originalUtf8, std::string_view before, std::string_view after) {
    // The original's characters, each as its bytes.
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < originalUtf8.size();) {
        const unsigned char c = static_cast<unsigned char>(originalUtf8[i]);
        // A stray continuation byte counts as one character, and a sequence cut short at the end
        // keeps only the bytes that remain.
        const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        chars.push_back(originalUtf8.substr(i, std::min(len, originalUtf8.size() - i)));
        i += len;
    }
    if (chars.size() != before.size()) return Cp1251ToUtf8(after); // not taken one byte a character
    // The unchanged head and tail keep their characters; what lies between is the change's.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    // The tail never overlaps the head: with before "aa" and after "aaa", head is 2 and tail is 0.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    std::string out;
    for (std::size_t i = 0; i < head; ++i) out += chars[i];
    out += Cp1251ToUtf8(after.substr(head, after.size() - head - tail));
    for (std::size_t i = before.size() - tail; i < before.size(); ++i) out += chars[i];
    return out;
}

// Quotes at most the first 40 bytes, turns each control byte into "?" and adds "..." when the text
// is longer.
std::string QuotedForMessage(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < 40; ++i)
        out += static_cast<unsigned char>(text[i]) < ' ' ? '?' : text[i];
    if (text.size() > 40) out += "...";
    return out + "\"";
}

} // namespace zc
