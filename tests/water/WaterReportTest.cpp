// The report of the water model: the tag replacement rules on the bytes of the written file, the
// program's own template filled with a model's values, and the button's ways to end — a template
// missing from the pack, a cancelled dialog, a file that cannot be written.
#include "water/WaterReport.h"
#include "TestFiles.h"
#include "common/Files.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"
#include "data/ZeltaPack.h"
#include "water/WaterModelPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace zc {
namespace {

using namespace watermodel;

std::string SourceTemplate() {
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" /
                      "pack" / "vd.rtf";
    const std::string bytes = test::ReadFile(path);
    if (bytes.empty()) ADD_FAILURE() << "no template at " << path;
    return bytes;
}

TEST(WaterReport, LinesEndAtCrLfLfOrCr) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\n\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR: two line ends
        {"a\r\r\nb\r", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (std::string_view line : ReportLines(c.text)) lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.text);
    }
}

// The rules on whole files: line ends become CR LF (one after the last line too), each tag in its order
// replaces its first occurrence in every line.
TEST(WaterReport, TagReplacementRules) {
    const std::vector<TReportTag> tags = {{"tag02", "0,00"}, {"tag03", "40,08"}, {"tag19", "\xD2\xE8\xEF"}};
    const struct {
        const char* what;
        std::string templ;
        std::string filled;
    } cases[] = {
        {"no tags: unchanged but the line ends", "{\\rtf1\n\\par x}\r\ny\rz",
         "{\\rtf1\r\n\\par x}\r\ny\r\nz\r\n"},
        {"an empty template", "", ""},
        {"a tag in two lines", "a tag03 b\ntag03\n", "a 40,08 b\r\n40,08\r\n"},
        {"twice in one line: the first only", "tag03 tag03\n", "40,08 tag03\r\n"},
        {"each tag in its line", "tag02|tag03|tag19\n", "0,00|40,08|\xD2\xE8\xEF\r\n"},
        {"a tag at a control word", "\\fs20 tag02\\cell\n", "\\fs20 0,00\\cell\r\n"},
        {"a tag without value stays", "tag04 tag190\n",
         "tag04 \xD2\xE8\xEF"
         "0\r\n"},
        {"a tag across a line end stays", "ta\ng03\n", "ta\r\ng03\r\n"},
        {"bytes outside ASCII pass", "\xC0\xFF tag02 \x01\n", "\xC0\xFF 0,00 \x01\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillReportTemplate(c.templ, tags), c.filled) << c.what;
    // A value that holds a later tag is not a tag: the order of the tags decides.
    EXPECT_EQ(FillReportTemplate("tag02 tag03\n", {{"tag02", "tag03"}, {"tag03", "x"}}), "x tag03\r\n");
    EXPECT_EQ(FillReportTemplate("tag03 tag02\n", {{"tag02", "tag03"}, {"tag03", "x"}}), "x tag03\r\n");
}

TEST(WaterReport, TagsOfTheModelInOrder) {
    TWaterModel model;
    model.Mg = {1, 2, 3, 4, 5, 6, 7};
    model.NaMg = -8.125;
    model.NaCl = 9;
    model.CaCl2 = 10;
    model.CaCl2_6H2O = 11;
    model.MgCl2 = 12;
    model.MgCl2_6H2O = 13;
    model.NaHCO3 = 14;
    model.Na2SO4 = 15;
    model.Na2SO4_10H2O = 16.125;
    model.FeCl3 = 17;
    model.CaCl2_2H2O = 99; // not in the report
    model.WaterType = TextByKey("dzcalc117");
    const std::vector<TReportTag> expected = {
        {"tag02", "0,00"},  {"tag03", "2,00"},  {"tag04", "3,00"},
        {"tag05", "-8,13"}, {"tag06", "1,00"},  {"tag07", "4,00"},
        {"tag08", "7,00"},  {"tag09", "5,00"},  {"tag10", "9,00"},
        {"tag11", "10,00"}, {"tag12", "11,00"}, {"tag13", "12,00"},
        {"tag14", "13,00"}, {"tag15", "14,00"}, {"tag16", "15,00"},
        {"tag17", "16,13"}, {"tag18", "17,00"}, {"tag19", TextByKey("dzcalc117")},
    };
    EXPECT_EQ(WaterReportTags(model), expected);
}

// The program's template keeps every tag once, whole, on a line of its own.
TEST(WaterReport, TheTemplateHoldsEveryTagOnce) {
    const std::string templ = SourceTemplate();
    for (const TReportTag& tag : WaterReportTags(TWaterModel{})) {
        const std::size_t at = templ.find(tag.first);
        ASSERT_NE(at, std::string::npos) << tag.first;
        EXPECT_EQ(templ.find(tag.first, at + 1), std::string::npos) << tag.first;
        const char after = templ[at + tag.first.size()];
        EXPECT_FALSE(after >= '0' && after <= '9') << tag.first;
    }
}

// The page with a pack of its own and a file asker that answers as the test says.
class WaterReportPage : public testing::Test {
protected:
    void SetUp() override { UsePack({{kWaterReportResource, SourceTemplate()}}); }

    void UsePack(const std::vector<std::pair<std::string, std::string>>& resources) {
        test::WriteFile(dir_.File("z_calc.dat"), BuildPack(resources));
        page_.SetPackPath(dir_.File("z_calc.dat"));
        page_.SetFileAsker([this](const TFileRequest& request) -> std::optional<std::string> {
            ++asked_;
            EXPECT_TRUE(request.Save);
            return answer_;
        });
        page_.SetReportOpener([this](const std::string& path) { opened_.push_back(path); });
    }

    test::TTempDir dir_;
    TWaterModelPage page_;
    std::optional<std::string> answer_;
    int asked_ = 0;
    std::vector<std::string> opened_;
};

// The file is the template with the values of the last recompute in their places, CR LF after every
// line, the water type in code page 1251; then it is opened.
TEST_F(WaterReportPage, ButtonWritesTheFilledTemplateAndOpensIt) {
    page_.Enter("sv_a1_2", "10");
    page_.Enter("sv_a4_2", "4");
    page_.Enter("sv_k2_2", "2");
    answer_ = dir_.File("отчет.rtf");
    EXPECT_TRUE(page_.ClickFileAction(kExport));
    EXPECT_EQ(asked_, 1);
    EXPECT_TRUE(page_.Messages().empty());
    ASSERT_EQ(opened_, std::vector<std::string>{*answer_});

    const std::vector<std::pair<std::string, std::string>> values = {
        {"tag02", "0,00"},   {"tag03", "40,08"},  {"tag04", "0,00"},
        {"tag05", "275,89"}, {"tag06", "0,00"},   {"tag07", "354,20"},
        {"tag08", "192,13"}, {"tag09", "0,00"},   {"tag10", "465,12"},
        {"tag11", "110,98"}, {"tag12", "218,63"}, {"tag13", "0,00"},
        {"tag14", "0,00"},   {"tag15", "0,00"},   {"tag16", "284,00"},
        {"tag17", "644,68"}, {"tag18", "0,00"},   {"tag19", Ru("Сульфатно-натриевый")},
    };
    // The template's lines end in LF; each tag stands once in it.
    std::string expected;
    std::string templ = SourceTemplate();
    for (const auto& [tag, value] : values) templ.replace(templ.find(tag), tag.size(), value);
    for (char c : templ) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string written = test::ReadFile(*answer_);
    EXPECT_EQ(written, expected);
    EXPECT_NE(
        written.find("{\\b \xD1\xF3\xEB\xFC\xF4\xE0\xF2\xED\xEE-\xED\xE0\xF2\xF0\xE8\xE5\xE2\xFB\xE9}\\par"),
        std::string::npos);
    EXPECT_EQ(written.find("tag"), std::string::npos);
}

// Nothing computed but the entries at start: every number reads zero, the type is magnesium chloride.
TEST_F(WaterReportPage, AllIonsZero) {
    answer_ = dir_.File("zero.rtf");
    page_.ClickFileAction(kExport);
    const std::string written = test::ReadFile(*answer_);
    for (const TReportTag& tag : WaterReportTags(page_.Model())) {
        if (tag.first == "tag19") continue;
        EXPECT_EQ(tag.second, "0,00");
        EXPECT_EQ(written.find(tag.first), std::string::npos);
    }
    EXPECT_NE(written.find("\\fs20 0,00\\cell"), std::string::npos);
    EXPECT_NE(written.find("{\\b " + Ru("Хлоридно-магниевый") + "}"), std::string::npos);
}

// The report is the model of the entries as they stand, or none: after an entry without a number, one
// out of its range, or a fault, the save is refused with the reason, before anything is asked; mended,
// the report is written.
TEST_F(WaterReportPage, AReportOfEntriesWithoutTheirModelIsRefused) {
    const struct {
        const char* name;
        const char* text;
        const char* reason;
    } cases[] = {
        {"sv_k3_1", "x", "Ошибка ввода (Mg^2+, мг/л)"},
        {"sv_a2_2", "-3", "HCO3-, мг-экв/л: значение должно быть не меньше 0"},
        {"sv_a4_1", "1.7e308", "ошибка вычислений (переполнение)"},
        {"sv_a1_2", "1e307", "ошибка вычислений (переполнение)"}, // in the conversion to mg/l
        {"sv_a1_1", "1e400", ""},                                 // past the range of a double
    };
    for (const auto& c : cases) {
        page_.Enter("sv_a1_2", "10");
        page_.Enter("sv_k2_2", "2");
        page_.Enter(c.name, c.text);
        page_.TakeMessages();
        answer_ = dir_.File("refused.rtf");
        EXPECT_FALSE(page_.ClickFileAction(kExport)) << c.name;
        EXPECT_EQ(asked_, 0) << c.name;
        const std::vector<std::string> told = page_.TakeMessages();
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_TRUE(Cp1251ToUtf8(told[0]).starts_with(std::string("Отчет не записан: ") + c.reason))
            << Cp1251ToUtf8(told[0]);
        EXPECT_FALSE(std::filesystem::exists(*answer_)) << c.name;
        EXPECT_TRUE(opened_.empty());
        page_.Enter(c.name, "0");
        EXPECT_TRUE(page_.ClickFileAction(kExport)) << c.name;
        EXPECT_TRUE(std::filesystem::exists(*answer_)) << c.name;
        std::filesystem::remove(*answer_);
        opened_.clear();
        asked_ = 0;
    }
}

TEST_F(WaterReportPage, MissingTemplateIsToldBeforeAnythingIsAsked) {
    UsePack({{"steel.dat", "x"}});
    answer_ = dir_.File("r.rtf");
    EXPECT_FALSE(page_.ClickFileAction(kExport)) << "a save that did not happen";
    EXPECT_EQ(asked_, 0);
    EXPECT_EQ(page_.TakeMessages(), std::vector<std::string>{TextByKey("dzcalc122")});
    EXPECT_EQ(Cp1251ToUtf8(TextByKey("dzcalc122")), "ресурс vd.rtf не найден в z_calc.dat");
    EXPECT_FALSE(std::filesystem::exists(*answer_));
    EXPECT_TRUE(opened_.empty());
    // No pack at all: the same.
    page_.SetPackPath(dir_.File("none.dat"));
    page_.ClickFileAction(kExport);
    EXPECT_EQ(asked_, 0);
    EXPECT_EQ(page_.TakeMessages(), std::vector<std::string>{TextByKey("dzcalc122")});
}

TEST_F(WaterReportPage, CancelWritesAndOpensNothing) {
    answer_.reset();
    page_.ClickFileAction(kExport);
    EXPECT_EQ(asked_, 1);
    EXPECT_TRUE(page_.Messages().empty());
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1); // the pack alone
}

// A file that cannot be written is the file error, told; nothing is opened and an old file stays.
TEST_F(WaterReportPage, SaveThatFailsOpensNothing) {
    answer_ = dir_.File("no/such/folder/r.rtf");
    page_.ClickFileAction(kExport);
    std::vector<std::string> told = page_.TakeMessages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(Cp1251ToUtf8(told[0]).find("no/such/folder/r.rtf"), std::string::npos) << Cp1251ToUtf8(told[0]);
    EXPECT_TRUE(opened_.empty());

    const std::string old = dir_.File("old.rtf");
    test::WriteFile(old, "old");
    std::filesystem::permissions(dir_.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    answer_ = old;
    page_.ClickFileAction(kExport);
    std::filesystem::permissions(dir_.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    if (::geteuid() != 0) { // the superuser writes anyway
        EXPECT_EQ(page_.TakeMessages().size(), 1u);
        EXPECT_EQ(test::ReadFile(old), "old");
        EXPECT_TRUE(opened_.empty());
    }
}

} // namespace
} // namespace zc
