// Typed tables: the record layout by column type, odd counts and type strings, cut-short data, saving,
// and reading cells as text or numbers.
#include "common/Errors.h"
#include "common/Numbers.h"
#include "data/ZeltaCVSTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace zc {
namespace {

using namespace std::string_literals;

// Types "FSI", two records: (1.5, "abc", -2) and (-0.25, "", 0x12345678).
const std::string kFsi = "\x03"
                         "FSI"                              // column types
                         "\x02\x00\x00\x00"                 // two records
                         "\x00\x00\x00\x00\x00\x00\xF8\x3F" // 1.5
                         "\x03"
                         "abc"
                         "\xFE\xFF\xFF\xFF"                 // -2
                         "\x00\x00\x00\x00\x00\x00\xD0\xBF" // -0.25
                         "\x00"                             // an empty string: its length byte alone
                         "\x78\x56\x34\x12"s;
// Byte offsets where each record ends. The header takes 4 bytes (the length byte and three
// letters), then 4 more for the count. A record is an 8-byte double, a string as one length byte
// plus its characters, and a 4-byte integer. The first record ends at 4+4+8+4+4 = 24 and the
// second at 24+8+1+4 = 37.
const std::size_t kFsiRowEnds[] = {4 + 4 + 8 + 4 + 4, 4 + 4 + 8 + 4 + 4 + 8 + 1 + 4};

TEST(CvsTable, ReadsRecordsByColumnType) {
    // Ties the offsets to the fixture: its length must equal the end of the last record.
    ASSERT_EQ(kFsi.size(), kFsiRowEnds[1]);
    TZeltaCVSTable t;
    EXPECT_TRUE(t.LoadFromBytes(kFsi));
    EXPECT_EQ(t.ColumnTypes(), "FSI");
    ASSERT_EQ(t.Count(), 2);
    const TZeltaCVSLine& a = t.Lines(0);
    ASSERT_EQ(a.Size(), 3u);
    EXPECT_EQ(a.GetValue(0).Kind, TZtValue::TKind::Number);
    EXPECT_EQ(a.GetValue(0).Number, 1.5);
    EXPECT_EQ(a.GetValue(1).Kind, TZtValue::TKind::String);
    EXPECT_EQ(a.GetValue(1).Str, "abc");
    EXPECT_EQ(a.GetValue(2).Kind, TZtValue::TKind::Integer);
    EXPECT_EQ(a.GetValue(2).Int, -2);
    const TZeltaCVSLine& b = t.Lines(1);
    EXPECT_EQ(b.GetValue(0).Number, -0.25);
    EXPECT_TRUE(b.GetValue(1).IsString());
    EXPECT_EQ(b.GetValue(1).Str, "");
    EXPECT_EQ(b.GetValue(2).Int, 0x12345678);
    // Asking for the record past the count throws rather than returning an empty line.
    EXPECT_THROW(t.Lines(2), std::out_of_range);

    // Saving reproduces the loaded bytes exactly, including the little-endian count and values.
    EXPECT_EQ(t.SaveToBytes(), kFsi);
}

TEST(CvsTable, CountsOfNothing) {
    // The count is read as a signed 32-bit little-endian value, so these are 0, -1 and INT32_MIN.
    // None yields rows. The load still succeeds, and the bytes after the count are ignored.
    for (const std::string& count : {"\x00\x00\x00\x00"s, "\xFF\xFF\xFF\xFF"s, "\x00\x00\x00\x80"s}) {
        TZeltaCVSTable t;
        EXPECT_TRUE(t.LoadFromBytes("\x03"
                                    "FSI"s +
                                    count + "garbage"));
        EXPECT_EQ(t.ColumnTypes(), "FSI");
        EXPECT_EQ(t.Count(), 0);
    }
}

TEST(CvsTable, RowsWithoutBytes) {
    // No columns: the count alone makes the rows.
    TZeltaCVSTable t;
    // Zero columns and a count of 3 give three empty rows, with no cell bytes needed for a
    // successful load.
    EXPECT_TRUE(t.LoadFromBytes("\x00\x03\x00\x00\x00"s));
    EXPECT_EQ(t.ColumnTypes(), "");
    ASSERT_EQ(t.Count(), 3);
    EXPECT_EQ(t.Lines(2).Size(), 0u);

    // Letters other than F, I and S (case matters) are columns that take no bytes.
    EXPECT_TRUE(t.LoadFromBytes("\x02xf\x02\x00\x00\x00"s));
    // The column types "xf" consume nothing, so the count alone makes two rows of two empty cells.
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.Lines(1).Size(), 2u);
    EXPECT_TRUE(t.Lines(1).GetValue(0).IsEmpty());
    EXPECT_TRUE(t.Lines(1).GetValue(1).IsEmpty());

    // The '-' column sits between typed columns without shifting them: the string and integer are
    // read from the bytes straight after the double.
    EXPECT_TRUE(t.LoadFromBytes("\x04"
                                "F-SI\x01\x00\x00\x00"
                                "\x00\x00\x00\x00\x00\x00\x00\x40" // 2.0
                                "\x01z"
                                "\x07\x00\x00\x00"s));
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Lines(0).GetValue(0).Number, 2.0);
    EXPECT_TRUE(t.Lines(0).GetValue(1).IsEmpty());
    EXPECT_EQ(t.Lines(0).GetValue(2).Str, "z");
    EXPECT_EQ(t.Lines(0).GetValue(3).Int, 7);

    // A count no data has to back is capped by the cells the bytes given allow, whatever the columns:
    // 255 columns of no bytes and 2^31 - 1 rows in 260 bytes once took gigabytes.
    EXPECT_FALSE(t.LoadFromBytes("\x00\xFF\xFF\xFF\x7F"s));
    // This load fails, yet keeps as many rows as the budget for five input bytes allows.
    EXPECT_EQ(t.Count(), static_cast<int>(TZeltaCVSTable::CellBudget(5)));
    const std::string wide = "\xFF"s + std::string(255, 'x') + "\xFF\xFF\xFF\x7F"s;
    // With 255 empty columns, the same cap bounds rows times columns, not rows alone.
    EXPECT_FALSE(t.LoadFromBytes(wide));
    EXPECT_GT(t.Count(), 0);
    EXPECT_LE(static_cast<std::size_t>(t.Count()) * 255, TZeltaCVSTable::CellBudget(wide.size()));
}

// A second load drops the earlier rows and types completely.
TEST(CvsTable, LoadingAgainReplacesEverything) {
    TZeltaCVSTable t;
    ASSERT_TRUE(t.LoadFromBytes(kFsi));
    EXPECT_TRUE(t.LoadFromBytes("\x01S\x01\x00\x00\x00\x02hi"s));
    EXPECT_EQ(t.ColumnTypes(), "S");
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Lines(0).Size(), 1u);
    EXPECT_EQ(t.Lines(0).GetValue(0).Str, "hi");

    // Clear empties the rows but leaves the column types in place.
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.ColumnTypes(), "S");
}

// Every prefix of the fixture is tried. Only records whose last byte is present survive. For
// example, length 23 keeps none and length 24 keeps one.
TEST(CvsTable, CutShortDataKeepsTheWholeRows) {
    for (std::size_t len = 0; len < kFsi.size(); ++len) {
        TZeltaCVSTable t;
        EXPECT_FALSE(t.LoadFromBytes(kFsi.substr(0, len))) << len;
        int whole = 0;
        for (std::size_t end : kFsiRowEnds) whole += end <= len;
        ASSERT_EQ(t.Count(), whole) << len;
        if (whole >= 1) {
            EXPECT_EQ(t.Lines(0).GetValue(1).Str, "abc");
            EXPECT_EQ(t.Lines(0).GetValue(2).Int, -2);
        }
        // From four bytes on, the type length and all three letters are present, so the types are
        // known even with no rows.
        if (len >= 4) {
            EXPECT_EQ(t.ColumnTypes(), "FSI") << len;
        }
    }

    // A count far beyond the data: the rows present stay.
    std::string many = kFsi;
    // Bytes 4 and 5 are the low bytes of the count, giving 0x2710 = 10000 records claimed against
    // two present.
    many[4] = '\x10';
    many[5] = '\x27'; // 10000 records
    TZeltaCVSTable t;
    EXPECT_FALSE(t.LoadFromBytes(many));
    EXPECT_EQ(t.Count(), 2);
    // Byte 7 is the count's high byte, so the claim becomes 0x7F002710: still positive, and the
    // two present rows still stay.
    many[7] = '\x7F';
    EXPECT_FALSE(t.LoadFromBytes(many));
    EXPECT_EQ(t.Count(), 2);
}

TEST(CvsTable, SavesWhatItLoads) {
    TZeltaCVSTable t;
    // The trailing 'x' column gets a cell in each new line but is never written with bytes.
    t.SetColumnTypes("SFIx");
    const std::vector<std::tuple<std::string, double, std::int32_t>> rows = {
        {"\xCC\xCF\xE0", 1e6, 1}, {"", -1.0 / 3, INT32_MIN}, {std::string(255, 'w'), 5e-324, INT32_MAX}};
    for (const auto& [s, f, i] : rows) {
        TZeltaCVSLine& line = t.AddLine();
        ASSERT_EQ(line.Size(), 4u);
        line.SetValue(0, TZtValue::FromString(s));
        line.SetValue(1, TZtValue::FromNumber(f));
        line.SetValue(2, TZtValue::FromInteger(i));
    }
    const std::string bytes = t.SaveToBytes();
    // Header check: length byte 4, the four letters, then the count 3 in little-endian.
    EXPECT_EQ(bytes.substr(0, 9), "\x04SFIx\x03\x00\x00\x00"s);
    TZeltaCVSTable back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    ASSERT_EQ(back.Count(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(back.Lines(r).GetValue(0).Str, std::get<0>(rows[r]));
        EXPECT_EQ(back.Lines(r).GetValue(1).Number, std::get<1>(rows[r]));
        EXPECT_EQ(back.Lines(r).GetValue(2).Int, std::get<2>(rows[r]));
        EXPECT_TRUE(back.Lines(r).GetValue(3).IsEmpty());
    }
    EXPECT_EQ(back.SaveToBytes(), bytes);

    // Cells of another kind are converted to the column's type.
    TScopedDecimalSeparator sep('.');
    // Cells are converted to the column's type on saving. A number in an S column becomes its text
    // under the current '.' separator, and text in an F column is parsed as a number.
    TZeltaCVSTable mixed;
    mixed.SetColumnTypes("SF");
    TZeltaCVSLine& line = mixed.AddLine();
    line.SetValue(0, TZtValue::FromNumber(2.5));
    line.SetValue(1, TZtValue::FromString("7.25"));
    ASSERT_TRUE(back.LoadFromBytes(mixed.SaveToBytes()));
    EXPECT_EQ(back.Lines(0).GetValue(0).Str, "2.5");
    EXPECT_EQ(back.Lines(0).GetValue(1).Number, 7.25);

    // A 256-character string cannot fit a one-byte length, so saving refuses with EDataError.
    TZeltaCVSLine& tooLong = mixed.AddLine();
    tooLong.SetValue(0, TZtValue::FromString(std::string(256, 'x')));
    EXPECT_THROW(mixed.SaveToBytes(), EDataError);
}

// CellText follows the current decimal separator. Numbers use at most fifteen significant digits
// and an E exponent without a plus sign, while integers, strings and empty cells are unaffected.
TEST(CvsTable, CellsAsTextAndNumbers) {
    struct TCase {
        TZtValue cell;
        const char* dot;
        const char* comma;
    };
    const std::vector<TCase> cases = {
        {TZtValue::FromNumber(1.5), "1.5", "1,5"},       {TZtValue::FromNumber(-0.25), "-0.25", "-0,25"},
        {TZtValue::FromNumber(0.1 + 0.2), "0.3", "0,3"}, // fifteen significant digits
        {TZtValue::FromNumber(1e20), "1E20", "1E20"},    {TZtValue::FromNumber(1.5e-7), "1.5E-7", "1,5E-7"},
        {TZtValue::FromNumber(100), "100", "100"},       {TZtValue::FromInteger(-7), "-7", "-7"},
        {TZtValue::FromString("a.b"), "a.b", "a.b"},     {TZtValue(), "", ""},
    };
    for (const TCase& c : cases) {
        {
            TScopedDecimalSeparator sep('.');
            EXPECT_EQ(CellText(c.cell), c.dot);
        }
        TScopedDecimalSeparator sep(',');
        EXPECT_EQ(CellText(c.cell), c.comma);
    }

    TScopedDecimalSeparator sep(',');
    // CellNumber parses with the current separator: surrounding spaces and an exponent are
    // accepted. Under ',', the text "2.5" is rejected, and an empty cell reads as 0.
    EXPECT_EQ(CellNumber(TZtValue::FromString("2,5")), 2.5);
    EXPECT_EQ(CellNumber(TZtValue::FromString(" -1E3 ")), -1000.0);
    EXPECT_EQ(CellNumber(TZtValue::FromNumber(0.125)), 0.125);
    EXPECT_EQ(CellNumber(TZtValue::FromInteger(12)), 12.0);
    EXPECT_EQ(CellNumber(TZtValue()), 0.0);
    EXPECT_THROW(CellNumber(TZtValue::FromString("2.5")), EConvertError);
    EXPECT_THROW(CellNumber(TZtValue::FromString("abc")), EConvertError);
}

} // namespace
} // namespace zc
