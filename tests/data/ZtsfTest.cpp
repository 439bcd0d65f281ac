// The tagged stream: header and item layout, key and length widths, every value type, typed getters,
// nested blocks as the function library uses them, and damaged data.
#include "common/Errors.h"
#include "data/uZTSF.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zc {
namespace {

using namespace std::string_literals;

const std::string kHeader = "ZTSF\x00"s + std::string(11, '\0');
const std::string kWideHeader = "ZTSF\x80"s + std::string(11, '\0');

TEST(Ztsf, HeaderAndAnEndItemAfterEveryWrite) {
    TZTSWriter w(0);
    // The writer holds a complete stream from the start: an empty writer already ends in the end
    // item, and each later write puts its item before a fresh end item.
    EXPECT_EQ(w.Bytes(), kHeader + "\x00\x00\x00"s); // key 0, type 0, length 0
    w.WriteByte(5, 7);
    // One-byte-key item layout: key 5, type 1 (ztsByte), a one-byte length of 1, then the value 7.
    EXPECT_EQ(w.Bytes(), kHeader + "\x05\x01\x01\x07"
                                   "\x00\x00\x00"s);
    w.WriteInteger(6, -2);
    // -2 is stored as four little-endian bytes FE FF FF FF under type 4 with length 4, and the
    // earlier end item is gone from between the two items.
    EXPECT_EQ(w.Bytes(), kHeader + "\x05\x01\x01\x07"
                                   "\x06\x04\x04\xFE\xFF\xFF\xFF"
                                   "\x00\x00\x00"s);

    TZTSWriter wide(kZTSWideKeys);
    // With wide keys the key takes two bytes, so the end item grows to four zero bytes.
    EXPECT_EQ(wide.Bytes(), kWideHeader + "\x00\x00\x00\x00"s);
    wide.WriteInteger(300, 42);
    // Key 300 = 0x012C is written low byte first as 2C 01, then type 4, length 4 and 42 = 0x2A.
    EXPECT_EQ(wide.Bytes(), kWideHeader + "\x2C\x01\x04\x04\x2A\x00\x00\x00"
                                          "\x00\x00\x00\x00"s);

    auto r = TZTSReader::Open(w.Bytes());
    ASSERT_EQ(r->Count(), 2);
    EXPECT_EQ(r->Flags(), 0);
    EXPECT_EQ(r->Tags(0).Key, 5);
    EXPECT_EQ(r->Tags(0).Type, ztsByte);
    EXPECT_EQ(r->Tags(0).Length, 1u);
    // ValuePos counts from the start of the whole stream: 16 header bytes plus key, type and
    // length bytes gives 19; the next item's value starts at 19 + 1 + 3 = 23.
    EXPECT_EQ(r->Tags(0).ValuePos, 19u);
    EXPECT_EQ(r->Tags(1).Key, 6);
    EXPECT_EQ(r->Tags(1).ValuePos, 23u);
    EXPECT_EQ(r->Tags(1).Value, "\xFE\xFF\xFF\xFF"s);

    auto rw = TZTSReader::Open(wide.Bytes());
    EXPECT_EQ(rw->Flags(), kZTSWideKeys);
    EXPECT_EQ(rw->GetInteger(300, 0), 42);
    // 44 is 0x2C, the low byte of 300; the lookup misses because both key bytes are compared, so
    // the default comes back.
    EXPECT_EQ(rw->GetInteger(44, -1), -1); // 300 is not read as its low byte

    // Nothing after the end item is read.
    auto after = TZTSReader::Open(w.Bytes() + "\x09\x01\x01\x05"s);
    // The appended bytes form a well-made item with key 9, yet reading stops at the end item, so
    // neither Count nor GetByte sees it.
    EXPECT_EQ(after->Count(), 2);
    EXPECT_EQ(after->GetByte(9, 77), 77);
}

TEST(Ztsf, LengthFieldGrowsWithTheValue) {
    struct TCase {
        std::size_t length;
        int fieldSize;
    };
    // Each pair sits on a width boundary: the length field takes 1 byte up to 255, 2 up to 65535,
    // 3 up to 16777215 and 4 above that; the last case builds a 16 MB string.
    for (const TCase& c : std::vector<TCase>{
             {1, 1}, {255, 1}, {256, 2}, {65535, 2}, {65536, 3}, {16777215, 3}, {16777216, 4}}) {
        const std::string text(c.length, 'q');
        TZTSWriter w(0);
        w.WriteString(7, text);
        const std::string& b = w.Bytes();
        // Header 16, key and type 2, the length field, the value, then the 3-byte end item; for
        // length 256 that is 16 + 2 + 2 + 256 + 3 = 279.
        ASSERT_EQ(b.size(), 16 + 2 + c.fieldSize + c.length + 3) << c.length;
        EXPECT_EQ(b[16], 7);
        // The field width is carried in the type byte: ztsString plus 64 per extra length byte, so
        // a 2-byte field adds 64.
        EXPECT_EQ(static_cast<unsigned char>(b[17]), ztsString + 64 * (c.fieldSize - 1)) << c.length;
        std::size_t stored = 0;
        // The length is little-endian; walking from the highest byte down and shifting left
        // rebuilds it, e.g. 256 is stored 00 01.
        for (int i = c.fieldSize - 1; i >= 0; --i)
            stored = stored << 8 | static_cast<unsigned char>(b[18 + i]);
        EXPECT_EQ(stored, c.length);
        auto r = TZTSReader::Open(b);
        EXPECT_TRUE(r->GetString(7, "") == text) << c.length;
    }
}

TEST(Ztsf, EveryTypeRoundTrips) {
    const TZTSFont font{10, 0x00FF00, 0x0B, 204, "Arial"};
    const TZTSPen pen{0x0000FF, 4, 2, -3};
    const TZTSBrush brush{0x123456, 7};
    // Both key widths are run to show that value encodings do not depend on the flags.
    for (const std::uint8_t flags : {std::uint8_t{0}, kZTSWideKeys}) {
        TZTSWriter w(flags);
        w.WriteByte(1, 200);
        w.WriteFlagByte(2, 1);
        // INT32_MIN is stored as 00 00 00 80, so the sign bit must survive the round trip.
        w.WriteInteger(3, INT32_MIN);
        w.WriteDouble(4, 2.5);
        // Bytes above 127 are kept byte for byte, with no text conversion.
        w.WriteString(5, "\xC4\xE0");
        w.WriteFont(6, font);
        w.WritePen(7, pen);
        w.WriteBrush(8, brush);
        auto r = TZTSReader::Open(w.Bytes());
        ASSERT_EQ(r->Count(), 8);
        struct TLayout {
            std::uint8_t type;
            std::string value;
        };
        // Fonts are size, colour, a style byte, a charset byte, then the name with no length or
        // terminator running to the item's end; pens are colour, mode, style, then a 32-bit width;
        // brushes are colour then a style byte.
        const std::vector<TLayout> layout = {
            {ztsByte, "\xC8"},
            {ztsFlagByte, "\x01"},
            {ztsInteger, "\x00\x00\x00\x80"s},
            {ztsDouble, "\x00\x00\x00\x00\x00\x00\x04\x40"s},
            {ztsString, "\xC4\xE0"},
            {ztsFont, "\x0A\x00\x00\x00" // size
                      "\x00\xFF\x00\x00" // colour
                      "\x0B\xCC"         // style, character set
                      "Arial"s},
            {ztsPen, "\xFF\x00\x00\x00" // colour
                     "\x04\x02"         // mode, style
                     "\xFD\xFF\xFF\xFF"s},
            {ztsBrush, "\x56\x34\x12\x00\x07"s},
        };
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(r->Tags(i).Key, i + 1);
            EXPECT_EQ(r->Tags(i).Type, layout[i].type) << i;
            // For the font, the length is 4 + 4 + 1 + 1 + 5 ("Arial") = 15.
            EXPECT_EQ(r->Tags(i).Length, layout[i].value.size()) << i;
            EXPECT_EQ(r->Tags(i).Value, layout[i].value) << i;
        }
        EXPECT_EQ(r->GetByte(1, 0), 200);
        EXPECT_EQ(r->GetFlagByte(2, 0), 1);
        EXPECT_EQ(r->GetInteger(3, 0), INT32_MIN);
        EXPECT_EQ(r->GetDouble(4, 0), 2.5);
        EXPECT_EQ(r->GetString(5, ""), "\xC4\xE0");
        TZTSFont f;
        r->GetFont(6, f);
        EXPECT_EQ(f.Size, 10);
        EXPECT_EQ(f.Color, 0x00FF00);
        EXPECT_EQ(f.Style, 0x0B);
        EXPECT_EQ(f.Charset, 204);
        EXPECT_EQ(f.Name, "Arial");
        TZTSPen p;
        r->GetPen(7, p);
        EXPECT_EQ(p.Color, 0x0000FF);
        EXPECT_EQ(p.Mode, 4);
        EXPECT_EQ(p.Style, 2);
        EXPECT_EQ(p.Width, -3);
        TZTSBrush b;
        r->GetBrush(8, b);
        EXPECT_EQ(b.Color, 0x123456);
        EXPECT_EQ(b.Style, 7);
    }

    // A font saved without a name leaves the reader's name alone.
    TZTSWriter w(0);
    w.WriteFont(1, TZTSFont{8, 0, 1, 0, ""});
    auto r = TZTSReader::Open(w.Bytes());
    EXPECT_EQ(r->Tags(0).Length, 10u);
    TZTSFont f{0, 0, 0, 0, "Courier New"};
    r->GetFont(1, f);
    EXPECT_EQ(f.Size, 8);
    EXPECT_EQ(f.Style, 1);
    EXPECT_EQ(f.Name, "Courier New");
}

TEST(Ztsf, TypedGetters) {
    TZTSWriter w(0);
    w.WriteInteger(1, 77);
    w.WriteByte(2, 9);
    w.WriteFlagByte(3, 1);
    w.WriteDouble(4, 2.5);
    w.WriteString(5, "x");
    // An empty string writes no item at all, so the count is 6: keys 1 to 5 plus the second key 1.
    w.WriteString(6, "");  // not recorded
    w.WriteInteger(1, 78); // a second item under a key: the first is found
    auto r = TZTSReader::Open(w.Bytes());
    EXPECT_EQ(r->Count(), 6);

    // Absent: the default.
    EXPECT_EQ(r->GetByte(99, 5), 5);
    EXPECT_EQ(r->GetFlagByte(99, 6), 6);
    EXPECT_EQ(r->GetInteger(99, -7), -7);
    EXPECT_EQ(r->GetDouble(99, 1.25), 1.25);
    EXPECT_EQ(r->GetString(99, "def"), "def");
    EXPECT_EQ(r->GetString(6, "def"), "def");
    EXPECT_EQ(r->FindTag(99), nullptr);
    TZTSFont f{1, 2, 3, 4, "n"};
    TZTSPen p{1, 2, 3, 4};
    TZTSBrush b{1, 2};
    // For an absent key the font, pen and brush getters leave the caller's struct untouched, which
    // works as their default.
    r->GetFont(99, f);
    r->GetPen(99, p);
    r->GetBrush(99, b);
    EXPECT_EQ(f.Size, 1);
    EXPECT_EQ(f.Name, "n");
    EXPECT_EQ(p.Width, 4);
    EXPECT_EQ(b.Style, 2);

    // Present with another type: zero or empty, not the default.
    EXPECT_EQ(r->GetByte(1, 55), 0);
    EXPECT_EQ(r->GetByte(3, 55), 0); // the two byte kinds do not accept each other
    EXPECT_EQ(r->GetFlagByte(2, 55), 0);
    EXPECT_EQ(r->GetInteger(4, 55), 0);
    EXPECT_EQ(r->GetDouble(5, 55), 0.0);
    EXPECT_EQ(r->GetString(1, "def"), "");

    EXPECT_EQ(r->GetInteger(1, 0), 77);
    ASSERT_NE(r->FindTag(1), nullptr);
    // FindTag points into the Tags array at the first match; key 1 was written first, so it is
    // index 0 and holds 77.
    EXPECT_EQ(r->FindTag(1), &r->Tags(0));
}

// The function library file: two-byte keys, one record per function under keys 1, 2, 3, with strings
// under 10, 11, 12 and a list of strings, all under key 2, under 13.
TEST(Ztsf, NestedRecordsAndLists) {
    // Each block writer comes from NewRecord or NewList and is filled before WriteBlock puts it
    // into its parent: the list first, then the record that holds it, then the record goes into w.
    TZTSWriter w(kZTSWideKeys);
    for (int i = 1; i <= 3; ++i) {
        auto rec = w.NewRecord();
        rec->WriteString(10, "f" + std::to_string(i));
        rec->WriteString(11, "comment " + std::to_string(i));
        rec->WriteString(12, "x*" + std::to_string(i));
        auto list = rec->NewList();
        for (int k = 0; k < i; ++k) list->WriteString(2, "line " + std::to_string(k));
        rec->WriteBlock(13, *list);
        w.WriteBlock(static_cast<std::uint16_t>(i), *rec);
    }
    const std::string& bytes = w.Bytes();
    // The first record: key 1 in two bytes, type 32, its length, then its own items and end item.
    EXPECT_EQ(bytes.substr(16, 4), "\x01\x00\x20\x30"s); // 48 bytes: 3 strings, the list, the end
    // The first inner item: key 10 as 0A 00, type 09 for a string with a one-byte length, length
    // 2, "f1".
    EXPECT_EQ(bytes.substr(20, 6), "\x0A\x00\x09\x02"
                                   "f1"s);
    // The record's value ends with its own four-byte end item, at 20 + 48 - 4.
    EXPECT_EQ(bytes.substr(20 + 48 - 4, 4), std::string(4, '\0'));

    auto r = TZTSReader::Open(bytes);
    ASSERT_EQ(r->Count(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r->Tags(i - 1).Type, ztsRecord);
        auto rec = r->OpenBlock(static_cast<std::uint16_t>(i));
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->Count(), 4);
        EXPECT_EQ(rec->GetString(10, ""), "f" + std::to_string(i));
        EXPECT_EQ(rec->GetString(11, ""), "comment " + std::to_string(i));
        EXPECT_EQ(rec->GetString(12, ""), "x*" + std::to_string(i));
        // Lists carry their own type, ztsList, yet OpenBlock opens them just like records.
        EXPECT_EQ(rec->FindTag(13)->Type, ztsList);
        auto list = rec->OpenBlock(13);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Count(), i);
        for (int k = 0; k < i; ++k) {
            // Every list item shares key 2, so the items are read by position through Tags rather
            // than by key.
            EXPECT_EQ(list->Tags(k).Key, 2);
            EXPECT_EQ(list->Tags(k).AsString(), "line " + std::to_string(k));
        }
    }
    EXPECT_EQ(r->OpenBlock(4), nullptr);
}

TEST(Ztsf, AnEmptyBlockDisappears) {
    TZTSWriter w(0);
    w.WriteBlock(7, *w.NewRecord());
    w.WriteBlock(8, *w.NewList());
    // An empty block is written as key, type (0x20 record, 0x21 list) and length 0, with no inner
    // end item.
    EXPECT_EQ(w.Bytes(), kHeader + "\x07\x20\x00"
                                   "\x08\x21\x00"
                                   "\x00\x00\x00"s);
    auto r = TZTSReader::Open(w.Bytes());
    // The reader keeps neither zero-length block, so the count is 0 and OpenBlock finds nothing.
    EXPECT_EQ(r->Count(), 0);
    EXPECT_EQ(r->OpenBlock(7), nullptr);
    EXPECT_EQ(r->OpenBlock(8), nullptr);
}

TEST(Ztsf, DataWithoutTheHeaderIsRefused) {
    // Empty data, the magic alone, a 15-byte header, lowercase or wrong magic, and a longer
    // foreign signature are all refused.
    for (const std::string& bytes :
         {""s, "ZTSF"s, "ZTSF"s + std::string(11, '\0'), "ztsf"s + std::string(15, '\0'),
          "XTSF"s + std::string(15, '\0'), "ZeltaPak"s + std::string(24, '\0')})
        EXPECT_THROW(TZTSReader::Open(bytes), EDataError) << bytes.size();
    // The dump refuses data too short for a header in the same way.
    EXPECT_THROW(DumpZTSF("ZTS"), EDataError);

    // The header alone is an empty stream.
    EXPECT_EQ(TZTSReader::Open(kHeader)->Count(), 0);
}

TEST(Ztsf, CutShortDataKeepsTheItemsBeforeTheCut) {
    TZTSWriter w(kZTSWideKeys);
    w.WriteInteger(1, 5);
    w.WriteString(2, std::string(300, 's'));
    auto rec = w.NewRecord();
    rec->WriteDouble(1, 0.5);
    rec->WriteString(2, "inner");
    w.WriteBlock(3, *rec);
    w.WriteFont(4, TZTSFont{9, 0, 0, 204, "Arial"});
    w.WriteString(5, "last");
    const std::string full = w.Bytes();
    auto whole = TZTSReader::Open(full);
    ASSERT_EQ(whole->Count(), 5);

    // Every prefix is tried, from empty to the full stream.
    for (std::size_t len = 0; len <= full.size(); ++len) {
        const std::string prefix = full.substr(0, len);
        // Under 16 bytes the header itself is incomplete.
        if (len < 16) {
            EXPECT_THROW(TZTSReader::Open(prefix), EDataError);
            continue;
        }
        auto r = TZTSReader::Open(prefix);
        int expected = 0;
        for (int i = 0; i < whole->Count(); ++i)
            expected += whole->Tags(i).ValuePos + whole->Tags(i).Length <= len;
        ASSERT_EQ(r->Count(), expected) << len;
        for (int i = 0; i < r->Count(); ++i) {
            EXPECT_EQ(r->Tags(i).Key, whole->Tags(i).Key);
            EXPECT_EQ(r->Tags(i).Value, whole->Tags(i).Value);
        }
        // The record under key 3 is present only when it is whole, and then its inner string must
        // read back.
        if (auto block = r->OpenBlock(3)) {
            EXPECT_EQ(block->GetString(2, ""), "inner");
        }
        // Dumping any prefix must not throw, even when it stops in the middle of an item.
        EXPECT_NO_THROW(DumpZTSF(prefix));
    }
}

TEST(Ztsf, Dump) {
    TZTSWriter w(0);
    w.WriteByte(1, 7);
    w.WriteInteger(2, -5);
    w.WriteDouble(3, 2.5);
    w.WriteString(4, "abc");
    auto rec = w.NewRecord();
    rec->WriteInteger(1, 9);
    w.WriteBlock(5, *rec);
    w.WriteBrush(6, TZTSBrush{0x123456, 7});
    // Each line reads key, type name, [length], then the value; a record shows its items indented
    // by two spaces, and its length 10 is the 7-byte integer item plus its 3-byte end item.
    // Brushes are shown as hex bytes.
    EXPECT_EQ(DumpZTSF(w.Bytes()), "flags 0 (one-byte keys)\n"
                                   "1 byte [1] = 7\n"
                                   "2 integer [4] = -5\n"
                                   "3 double [8] = 2.5\n"
                                   "4 string [3] = \"abc\"\n"
                                   "5 record [10]\n"
                                   "  1 integer [4] = 9\n"
                                   "6 brush [5] = 56 34 12 00 07\n");
}

TEST(Ztsf, DeepNestingIsDumpedToABoundedDepth) {
    std::unique_ptr<TZTSWriter> inner = std::make_unique<TZTSWriter>(0, TZTSWriter::TKind::Record);
    inner->WriteInteger(1, 42);
    // Forty wrappings around the innermost record, plus the block in w, make 41 OpenBlock calls to
    // reach 42.
    for (int depth = 0; depth < 40; ++depth) {
        auto outer = std::make_unique<TZTSWriter>(0, TZTSWriter::TKind::Record);
        outer->WriteBlock(1, *inner);
        inner = std::move(outer);
    }
    TZTSWriter w(0);
    w.WriteBlock(1, *inner);
    auto r = TZTSReader::Open(w.Bytes());
    std::unique_ptr<TZTSReader> block = r->OpenBlock(1);
    for (int depth = 0; depth < 40 && block; ++depth) block = block->OpenBlock(1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetInteger(1, 0), 42);
    const std::string dump = DumpZTSF(w.Bytes());
    // The reader goes through every level, but the dump stops at a depth limit and prints a
    // marker, so "= 42" never appears.
    EXPECT_NE(dump.find("(nested too deep)"), std::string::npos);
    EXPECT_EQ(dump.find("= 42"), std::string::npos);
}

} // namespace
} // namespace zc
