/*
 * Turns the dictionary source into (key, text) pairs in file order. Each line is checked and
 * unescaped, and only then is the text converted with Utf8To1251. The first malformed line stops
 * the parse with an EDataError.
 */
#include "app/DictSource.h"

#include "common/Errors.h"
#include "common/Text1251.h"

#include <set>

namespace zc {

std::vector<std::pair<std::string, std::string>> ParseDictSource(std::string_view src) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::set<std::string> seen;
    // Counts every line, comments and blank lines included, so error messages point at the real
    // line of the file.
    int lineNo = 0;
    for (std::string_view line : SplitTextLines(src)) {
        ++lineNo;
        // A comment needs "#" in the first column; a line starting with a blank and then "#" is
        // parsed as an entry.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line[0] == '#') continue;
        auto fail = [&](const std::string& what) {
            throw EDataError("line " + std::to_string(lineNo) + ": " + what);
        };
        std::size_t tab = line.find('\t');
        // tab == 0 is an empty key. Only the first tab splits the line, so later tabs stay in the
        // text.
        if (tab == std::string_view::npos || tab == 0) fail("expected a key, a tab and the text");
        std::string key(line.substr(0, tab));
        // Every byte must be printable ASCII above the space; bytes of 0x80 and up, i.e. any UTF-8
        // multibyte character, are refused.
        for (char c : key)
            if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x80)
                fail("a key is ASCII without blanks");
        // The set of seen keys makes a second use of a key an error rather than letting it
        // silently replace the first.
        if (!seen.insert(key).second) fail("key " + key + " appears twice");
        std::string text;
        std::string_view raw = line.substr(tab + 1);
        // Unescaping runs on UTF-8 before conversion. Bytes of multibyte characters are all 0x80
        // or above, so they never match the backslash or the letters n and t. Example: a\\b gives
        // a\b, and a\tb gives "a", a tab, then "b".
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                text += raw[i];
                continue;
            }
            // A backslash as the last character has nothing to escape.
            if (i + 1 >= raw.size()) fail("a lone backslash ends the text");
            char e = raw[++i];
            if (e == 'n')
                text += "\\n";
            else if (e == 't')
                text += '\t';
            else if (e == '\\')
                text += '\\';
            else
                fail(std::string("unknown escape \\") + e);
        }
        // The conversion happens once per entry, after unescaping, so escapes never see code page
        // 1251 bytes.
        entries.emplace_back(std::move(key), Utf8To1251(text));
    }
    return entries;
}

} // namespace zc
