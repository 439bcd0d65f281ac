/*
 * Console helpers for the zcalc commands. Code page 1251 text is converted to UTF-8 on its way to
 * standard output or error, and input is read whole as bytes. IsUtf8 decides how DocumentText
 * treats a file. LocaleDecimalSeparator asks the C library first, then the language named in the
 * environment.
 */
#include "CliCommon.h"

#include "common/Errors.h"
#include "common/Text1251.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace zc::cli {

void Out(std::string_view cp1251) {
    std::string u = Cp1251ToUtf8(cp1251);
    std::fwrite(u.data(), 1, u.size(), stdout);
}

void OutUtf8(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

void Err(std::string_view cp1251) {
    std::string u = Cp1251ToUtf8(cp1251);
    std::fwrite(u.data(), 1, u.size(), stderr);
}

std::string ReadInput(const std::string& path) {
    if (path == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        return ss.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EZeltaError(Ru("не удаётся открыть файл ") + Utf8To1251(path));
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EZeltaError(Ru("ошибка чтения файла ") + Utf8To1251(path));
    return data;
}

bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte sets the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four. Any other lead, such as a stray continuation byte 10xxxxxx,
        // rejects the text; e.g. 0xD0 >> 5 is 6, so 0xD0 starts a two-byte sequence.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

std::string DocumentText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return IsUtf8(bytes) ? Utf8To1251(bytes) : std::string(bytes);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitTextLines(text)) lines.emplace_back(line);
    return lines;
}

char LocaleDecimalSeparator() {
    char sep = 0;
    if (std::setlocale(LC_NUMERIC, "")) {
        const char* dp = std::localeconv()->decimal_point;
        // Only a one-character separator that is ',' or '.' is taken; anything else leaves sep
        // zero and falls through to the environment.
        if (dp && (dp[0] == ',' || dp[0] == '.') && dp[1] == 0) sep = dp[0];
        // LC_NUMERIC is set back to "C" after reading, so C library number conversions after this
        // call use '.' again.
        std::setlocale(LC_NUMERIC, "C");
    }
    if (sep) return sep;
    // The locale is named but not installed: tell by its language.
    const char* names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (!v || !*v) continue;
        // Only the first two letters of the first non-empty variable count: "ru_RU.UTF-8" gives
        // "ru" and so ','. A language not in the list gives '.' without looking at the later
        // variables.
        std::string lang(v, std::min<std::size_t>(std::char_traits<char>::length(v), 2));
        static const char* comma[] = {"ru", "uk", "be", "kk", "de", "fr", "es", "it", "pt", "nl", "pl", "cs",
                                      "sk", "sv", "fi", "da", "nb", "nn", "tr", "el", "hu", "ro", "bg", "sr",
                                      "hr", "sl", "lt", "lv", "et", "id", "az", "uz", "ka", "hy"};
        for (const char* c : comma)
            if (lang == c) return ',';
        return '.';
    }
    return '.';
}

} // namespace zc::cli
