#pragma once
// The text of a table file (points, thickness readings, coupons, water samples) as every loader reads
// it, whatever program saved it: with or without a byte-order mark, in UTF-8 or in code page 1251, with
// Windows, Unix or old Macintosh line ends.
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// Whether the bytes are well-formed UTF-8 (no over-long forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The file's text in code page 1251: a UTF-8 byte-order mark is skipped; valid UTF-8 is converted
// (a character the code page lacks becomes "?"); anything else is taken as code page 1251 itself, the
// encoding a Russian spreadsheet saves its ";" files in.
std::string TableText(std::string_view bytes);
// The same without a copy where none is needed (plain ASCII, or code page 1251 already): the text is
// a view of `bytes`, or of `storage` when it had to be converted.
std::string_view TableText(std::string_view bytes, std::string& storage);

// The lines of such a text: CR LF, LF and a lone CR each end a line; a final line end adds no line.
std::vector<std::string_view> TableLines(std::string_view text);

} // namespace zc
