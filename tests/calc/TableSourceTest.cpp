// The readable source of typed tables: the !types line, comments, number expressions and errors that
// name their line.
#include "calc/TableSource.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

TEST(TableSource, ParsesTypesCommentsAndCells) {
    for (const char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep); // the source always writes numbers with a point
        const TZeltaCVSTable t = ParseTableSource("# pounds-force in newtons\n"
                                                  "\n"
                                                  "!types\tSFIx\r\n"
                                                  "Давление\t0.45359237*9.80665\t-12\n"
                                                  "# a comment between rows\n"
                                                  "фунт-сила\t1.5e3\n"
                                                  "\t\t\t\n"
                                                  "last\t(1+2)/4\t2147483647");
        ASSERT_EQ(t.ColumnTypes(), "SFIx");
        ASSERT_EQ(t.Count(), 4);
        EXPECT_EQ(t.Lines(0).GetValue(0).Str, Ru("Давление")); // stored in code page 1251
        EXPECT_EQ(t.Lines(0).GetValue(1).Kind, TZtValue::TKind::Number);
        EXPECT_DOUBLE_EQ(t.Lines(0).GetValue(1).Number, 0.45359237 * 9.80665);
        EXPECT_EQ(t.Lines(0).GetValue(2).Kind, TZtValue::TKind::Integer);
        EXPECT_EQ(t.Lines(0).GetValue(2).Int, -12);
        EXPECT_TRUE(t.Lines(0).GetValue(3).IsEmpty());
        // Cells left out are empty text, 0 and 0.
        EXPECT_EQ(t.Lines(1).GetValue(1).Number, 1500.0);
        EXPECT_EQ(t.Lines(1).GetValue(2).Int, 0);
        EXPECT_TRUE(t.Lines(2).GetValue(0).IsString());
        EXPECT_EQ(t.Lines(2).GetValue(0).Str, "");
        EXPECT_EQ(t.Lines(2).GetValue(1).Number, 0.0);
        EXPECT_EQ(t.Lines(3).GetValue(1).Number, 0.75);
        EXPECT_EQ(t.Lines(3).GetValue(2).Int, 2147483647);
    }
    EXPECT_EQ(ParseTableSource("!types\tSS\n").Count(), 0);
}

TEST(TableSource, ErrorsNameTheLine) {
    struct TCase {
        std::string source;
        const char* where;
    };
    const std::vector<TCase> cases = {
        {"!types\tSF\na\t1\tb\n", "line 2"},         // too many cells
        {"# c\n!types\tSF\n\na\t1.5.5\n", "line 4"}, // comments and empty lines count
        {"!types\tSF\na\t1e\n", "line 2"},           // an exponent without digits
        {"!types\tSF\na\t(1\n", "line 2"},           // an unclosed bracket
        {"!types\tSF\na\t'x'\n", "line 2"},          // text is no number
        {"!types\tSF\na\t1\nb\tabc\n", "line 3"},    // not a number
        {"!types\tSF\na\tX*2\n", "line 2"},          // a variable
        {"!types\tSF\na\t1/0\n", "line 2"},          // cannot be evaluated
        {"!types\tSI\na\t1.5\n", "line 2"},          // not an integer
        {"!types\tSI\na\t99999999999\n", "line 2"},  // out of range
        {"!types\tSI\na\t12a\n", "line 2"},          // trailing text
        {"!types\tSx\na\tdata\n", "line 2"},         // a column that holds no data
        {"# no types\n\nrow\t1\n", "line 3"},        // a row before the types
        {"!types SF\n", "line 1"},                   // the types need a tab
        {"!types\tSF\textra\n", "line 1"},
        {"!types\tS\n" + std::string(256, 'w') + "\n", "line 2"} // longer than a short string
    };
    for (const TCase& c : cases) {
        try {
            ParseTableSource(c.source);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const EDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos)
                << e.what() << " / " << c.source;
        }
    }
    // Nothing but comments: no types at all.
    EXPECT_THROW(ParseTableSource("# only a comment\n\n"), EDataError);
    EXPECT_THROW(ParseTableSource(""), EDataError);
}

} // namespace
} // namespace zc
