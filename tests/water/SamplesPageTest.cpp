// The sample table: the line splitting with its quotes, the indicators of every sample (the worked
// example, a sample without pH, faults giving 0), the file read whole before the table changes, a
// decimal comma, index cells of an older export overwritten, a missing file.
#include "water/SamplesPage.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using namespace samples;

TEST(Samples, LineSplitting) {
    using V = std::vector<std::string>;
    const std::pair<const char*, V> cases[] = {
        {"a;b", {"a", "b"}},
        {"\"a;b\";c", {"a;b", "c"}},
        {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
        {"a;", {"a"}}, // an empty last cell is none
        {";", {""}},
        {"a;;b", {"a", "", "b"}},
        {"\"\";x", {"", "x"}},
        {"", {}},
        {"ab\"c;d\"e", {"abc;de"}}, // quotes open and close anywhere
    };
    for (const auto& [line, cells] : cases) EXPECT_EQ(SplitSampleLine(line), cells) << line;
}

// Header, then two samples: the worked example of the calcite indices (with a decimal comma and a quoted
// well name), and the same water without calcium and without the working pH.
constexpr char kFile[] =
    "Номер;Промысел;Куст;Скважина;...\r\n"
    "1;2;К-5;\"12;a\";50;40;20;5;1;1010;5000;300;100;400;50;3000;100;0,05;7;6.5;9000;25;0.2;111;222\r\n"
    "2;2;К-5;14;50;40;20;5;1;1010;5000;300;100;;50;3000;100;0.05;7;;9000;25;0.2\r\n";

TEST(Samples, IndicatorsOfEverySample) {
    TSolCsvPage page;
    page.UserAction([&] { page.LoadSamplesBytes(kFile); });
    EXPECT_EQ(page.Messages(), std::vector<std::string>{});
    ASSERT_EQ(page.Samples().RecordCount(), 2);
    const std::string text = page.GridText(kGrid);
    const std::size_t rowEnd = text.find("\\n");
    ASSERT_NE(rowEnd, std::string::npos);
    const std::string first = text.substr(0, rowEnd), second = text.substr(rowEnd + 2);
    // The index cells of the file (111, 222) are the page's to compute.
    EXPECT_EQ(first, Ru("1\t2\tК-5\t12;a\t50\t40\t20\t5\t1\t1010\t5000\t300\t100\t400\t50\t3000\t100\t0."
                        "05\t7\t6.5\t9000\t25\t0.2\t"
                        "0.063805321\t-0.352137\t0.0165766\t0.0303489"));
    // No calcium: its logarithm faults and the three indices show 0; no working pH: the last stays empty.
    EXPECT_EQ(second, Ru("2\t2\tК-5\t14\t50\t40\t20\t5\t1\t1010\t5000\t300\t100\t\t50\t3000\t100\t0."
                         "05\t7\t\t9000\t25\t0.2\t"
                         "-0.89020145\t0\t0\t"));

    // An edited cell recomputes its sample.
    page.UserAction([&] {
        TZeltaMemoryData& data = page.Samples();
        data.Last();
        data.Edit();
        data.FieldByName("pHrab").SetAsFloat(6.5);
        data.FieldByName("Ca").SetAsFloat(400);
        data.Post();
    });
    const std::string edited = page.GridText(kGrid);
    const std::string indices = "\t0.063805321\t-0.352137\t0.0165766\t0.0303489";
    EXPECT_EQ(edited.substr(edited.size() - indices.size()), indices);
}

// The same file saved by a Russian spreadsheet: code page 1251 with old Macintosh line ends (a lone CR),
// or UTF-8 with a byte-order mark and Unix line ends, gives the same table.
TEST(Samples, FilesOfEveryEncodingAndLineEnd) {
    TSolCsvPage utf8;
    utf8.UserAction([&] { utf8.LoadSamplesBytes(kFile); });
    const std::string expected = utf8.GridText(kGrid);
    std::string cp1251 = Ru(kFile), unix = std::string("\xEF\xBB\xBF") + kFile;
    for (std::size_t at; (at = cp1251.find("\r\n")) != std::string::npos;) cp1251.erase(at + 1, 1);
    for (std::size_t at; (at = unix.find("\r\n")) != std::string::npos;) unix.erase(at, 1);
    for (const std::string& bytes : {cp1251, unix}) {
        TSolCsvPage page;
        page.UserAction([&] { page.LoadSamplesBytes(bytes); });
        EXPECT_EQ(page.Messages(), std::vector<std::string>{});
        EXPECT_EQ(page.Samples().RecordCount(), 2);
        EXPECT_EQ(page.GridText(kGrid), expected);
    }
}

// A row with nothing in it is no sample: its indicators stay empty (not those of a water of nothing).
TEST(Samples, AnEmptyRowShowsNoIndicators) {
    TSolCsvPage page;
    page.UserAction([&] { page.LoadSamplesBytes("h\n;;;\n\n1\n"); });
    ASSERT_EQ(page.Samples().RecordCount(), 3);
    const std::string empty(26, '\t');
    EXPECT_EQ(page.GridText(kGrid).substr(0, 2 * empty.size() + 4), empty + "\\n" + empty + "\\n");
}

TEST(Samples, FileReadWholeBeforeTheTableChanges) {
    TSolCsvPage page;
    page.UserAction([&] { page.LoadSamplesBytes(kFile); });
    const std::string before = page.GridText(kGrid);
    const struct {
        std::string bytes;
        std::string message;
    } damaged[] = {
        {"h\n1;2;a;b;5x\n", Ru("Файл проб, строка 2, поле Obv: не число: \"5x\"")},
        {"h\n1.5;2\n", Ru("Файл проб, строка 2, поле Number: не целое число: \"1.5\"")},
        {"h\n1;2;a;b;1;2;3;4;5;6;7;8;9;10;11;12;13;0.5;15;16;17;18;1e999\n",
         Ru("Файл проб, строка 2, поле IonPower: не число: \"1e999\"")},
        // Values that have no meaning: a negative concentration or pressure, a water cut above 100 %, a
        // mole fraction above 1.
        {"h\n1;2;a;b;50;40;20;5;1;1010;5000;300;100;-400\n",
         Ru("Файл проб, строка 2, поле Ca: значение должно быть не меньше 0")},
        {"h\n1;2;a;b;50;40;20;-5\n", Ru("Файл проб, строка 2, поле Prab: значение должно быть не меньше 0")},
        {"h\n1;2;a;b;50\n3;2;a;b;100,5\n",
         Ru("Файл проб, строка 3, поле Obv: значение должно быть от 0 до 100")},
        {"h\n1;2;a;b;50;40;20;5;1;1010;5000;300;100;400;50;3000;100;5\n",
         Ru("Файл проб, строка 2, поле CO2g: значение должно быть от 0 до 1")},
    };
    for (const auto& d : damaged) {
        page.TakeMessages();
        page.UserAction([&] { page.LoadSamplesBytes(d.bytes); });
        EXPECT_EQ(page.Messages(), std::vector<std::string>{d.message});
        EXPECT_EQ(page.GridText(kGrid), before);
    }
    // A header alone is an empty table; so is nothing at all; text that is not UTF-8 is code page 1251.
    for (const char* bytes : {"Номер;Промысел\n", ""}) {
        page.UserAction([&] { page.LoadSamplesBytes(bytes); });
        EXPECT_EQ(page.Samples().RecordCount(), 0);
        EXPECT_EQ(page.GridText(kGrid), "");
    }
    page.TakeMessages();
    page.UserAction([&] { page.LoadSamplesBytes("h\n1;2;\xFF\xFE;\xC0\n"); });
    EXPECT_EQ(page.Messages(), std::vector<std::string>{});
    EXPECT_EQ(page.GridText(kGrid).substr(0, 8), "1\t2\t\xFF\xFE\t\xC0");

    // A missing file: said, and the table emptied.
    page.UserAction([&] { page.LoadSamplesBytes(kFile); });
    page.UserAction([&] { page.LoadSamples(::testing::TempDir() + "no-such-samples.csv"); });
    ASSERT_EQ(page.Messages().size(), 1u);
    EXPECT_EQ(page.Messages()[0].rfind(TextByKey("dzsFail_ne_naiden_"), 0), 0u);
    EXPECT_EQ(page.Samples().RecordCount(), 0);
}

// A value typed into the grid is refused as a file's would be, and the sample stays as it was.
TEST(Samples, ValuesOutOfTheirRangesAreRefusedInTheGrid) {
    TSolCsvPage page;
    page.UserAction([&] { page.LoadSamplesBytes(kFile); });
    const std::string before = page.GridText(kGrid);
    const struct {
        const char* field;
        double value;
        const char* message;
    } cases[] = {
        {"Ca", -5, "Ca: значение должно быть не меньше 0"},
        {"Obv", 120, "Обводненность: значение должно быть от 0 до 100"},
        {"CO2g", 1.5, "Концентрация CO2 в газе: значение должно быть от 0 до 1"},
        {"Pizm", -1, "Давление измерения, атм: значение должно быть не меньше 0"},
    };
    for (const auto& c : cases) {
        page.TakeMessages();
        page.UserAction([&] {
            TZeltaMemoryData& data = page.Samples();
            data.First();
            data.Edit();
            try {
                data.FieldByName(c.field).SetAsFloat(c.value);
                data.Post();
            } catch (...) {
                data.Cancel();
                throw;
            }
        });
        EXPECT_EQ(page.Messages(), std::vector<std::string>{Ru(c.message)}) << c.field;
        EXPECT_EQ(page.GridText(kGrid), before) << c.field;
    }
}

// A row without any of the sample's data has no indicators: from zeros they would describe no water.
TEST(Samples, AnEmptyRowHasNoIndicators) {
    TSolCsvPage page;
    page.UserAction([&] { page.LoadSamplesBytes(std::string(kFile) + ";\r\n7;2;К-9;31\r\n"); });
    ASSERT_EQ(page.Messages(), std::vector<std::string>{});
    const std::string text = page.GridText(kGrid);
    const std::string empty(kFields - 1, '\t');
    EXPECT_NE(text.find("\\n" + empty + "\\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(Ru("\\n7\t2\tК-9\t31") + std::string(kFields - 4, '\t'))) << text;
    // A row added in the grid shows nothing until it has data; then its indicators come.
    page.UserAction([&] {
        TZeltaMemoryData& data = page.Samples();
        data.Append();
        data.FieldByName("Number").SetAsInteger(8);
        data.Post();
    });
    EXPECT_TRUE(page.GridText(kGrid).ends_with("\\n8" + std::string(kFields - 1, '\t')));
    page.UserAction([&] {
        TZeltaMemoryData& data = page.Samples();
        data.Last();
        data.Edit();
        data.FieldByName("Ca").SetAsFloat(400);
        data.Post();
    });
    EXPECT_FALSE(page.GridText(kGrid).ends_with("\t\t\t"));
}

} // namespace
} // namespace zc
