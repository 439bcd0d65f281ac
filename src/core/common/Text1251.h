#pragma once
// Code page 1251 text: the program's own character set. Conversion to and from UTF-8 happens only at
// the edges (terminal, widgets, source literals).
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// UTF-8 to code page 1251; a character the code page lacks, or a malformed sequence, becomes "?".
std::string Utf8To1251(std::string_view utf8);
// Code page 1251 to UTF-8.
std::string Cp1251ToUtf8(std::string_view text);
// The Unicode character of one code page 1251 byte; U+FFFD for the byte the code page leaves undefined.
char16_t Char1251ToUnicode(unsigned char c);
// A line of valid UTF-8 taken into code page 1251 one byte per character (`before`: a character the
// code page lacks became "?") and changed there (`after`), back in UTF-8: what the change left as it
// was keeps its own characters, so nothing outside the code page is lost where nothing was written.
std::string RestoreUtf8Line(std::string_view originalUtf8, std::string_view before, std::string_view after);
// Appends a character of the Basic Multilingual Plane (code point below 0x10000) in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// A field of a file as a message quotes it: in double quotes, at most 40 characters (then "..."),
// control characters as "?".
std::string QuotedForMessage(std::string_view text);

// A UTF-8 source literal in code page 1251, for Russian texts written in the code.
inline std::string Ru(std::string_view utf8) {
    return Utf8To1251(utf8);
}

unsigned char UpCase1251(unsigned char c);
unsigned char LowCase1251(unsigned char c);
std::string UpperCase1251(std::string_view text);
std::string LowerCase1251(std::string_view text);
// Case-insensitive comparison in code page 1251 (upper-cased bytes, then byte order).
int CompareText1251(std::string_view a, std::string_view b);
inline bool SameText1251(std::string_view a, std::string_view b) {
    return CompareText1251(a, b) == 0;
}

// Bytes 0xC0..0xFF: the Cyrillic letters А..я (without Ё and ё).
inline bool IsCyrillic1251(unsigned char c) {
    return c >= 0xC0;
}

// The lines of a text: "\n" or "\r\n" ends a line; a final line end adds no empty line.
std::vector<std::string_view> SplitTextLines(std::string_view text);

std::string TrimBlanks(std::string_view s);      // spaces and control characters at both ends
std::string TrimRightBlanks(std::string_view s); // spaces and control characters at the end
std::string TrimLeftBlanks(std::string_view s);  // spaces and control characters at the start

} // namespace zc
