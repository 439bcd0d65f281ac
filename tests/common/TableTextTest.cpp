// The text of table files: byte-order mark, the three kinds of line end, UTF-8 against code page 1251.
#include "common/TableText.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

using V = std::vector<std::string_view>;

TEST(TableText, LineEndsOfEveryKind) {
    const struct {
        const char* text;
        V lines;
    } cases[] = {
        {"a;1\r\nb;2\r\n", {"a;1", "b;2"}},
        {"a;1\nb;2", {"a;1", "b;2"}},
        {"a;1\rb;2\r", {"a;1", "b;2"}}, // old spreadsheet exports
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb\r\n\r\n", {"a", "", "b", ""}},
        {"a\r", {"a"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(TableLines(c.text), c.lines) << c.text;
}

TEST(TableText, Utf8OrCodePage1251) {
    const std::string cyrillic1251 = Ru("Куст Ёлка");
    // UTF-8, with or without its byte-order mark, comes into the program's code page.
    EXPECT_EQ(TableText("\xEF\xBB\xBF"
                        "1;\xD0\x9A\xD1\x83\xD1\x81\xD1\x82"),
              "1;" + Ru("Куст"));
    EXPECT_EQ(TableText("\xD0\x9A\xD1\x83\xD1\x81\xD1\x82 \xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0"), cyrillic1251);
    // A character the code page lacks becomes "?", the rest is kept.
    EXPECT_EQ(TableText("a\xE2\x82\xAC"
                        "b\xF0\x9F\x98\x80"),
              "a\x88"
              "b?");                             // € is in the code page
    EXPECT_EQ(TableText("a\xE2\x88\x9A"), "a?"); // √ is not
    // Bytes that are no UTF-8: a code page 1251 file, as a Russian spreadsheet saves it.
    EXPECT_EQ(TableText(cyrillic1251), cyrillic1251);
    EXPECT_EQ(TableText("12;" + cyrillic1251 + "\r\n"), "12;" + cyrillic1251 + "\r\n");
    EXPECT_EQ(TableText("plain;1.5"), "plain;1.5");
}

TEST(TableText, Utf8Validity) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"ascii", true},
        {"\xD0\x9A", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xD0", false},             // cut short
        {"\xC0\xAF", false},         // over-long
        {"\xE0\x80\xAF", false},     // over-long
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xCA\xF3\xF1\xF2", false}, // "Куст" in code page 1251
        {"\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

} // namespace
} // namespace zc
