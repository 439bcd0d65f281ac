// zcalc run's forms for the components that have no page of their own yet: a grid loaded from a file
// (NAME=@FILE) and printed on one line, a file action named by its argument (report=FILE), a radio
// group chosen by number, a date typed as text; the tool's help listing every kind; and the water page's
// report written by report=FILE byte for byte as its button writes it.
#include "CliCommon.h"

#include "app/PageModel.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/Text1251.h"
#include "data/ZeltaPack.h"
#include "pages/PageRegistry.h"
#include "water/SamplesPage.h"
#include "water/WaterModelPage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace zc {
namespace {

class TProbePage : public TPageModel {
public:
    TProbePage() {
        AddTextGrid("sgPoints", "Точки", 1, 3, 1, 1, [this](const std::string& path) {
            std::ifstream in(path);
            if (!in) throw EZeltaError(Ru("файл не найден: ") + path);
            std::vector<std::vector<std::string>> cells{{"N", "X", "Y"}};
            std::string x, y;
            while (in >> x >> y) {
                if (y == "x")
                    throw EZeltaError(Ru("строка ") + std::to_string(cells.size()) + Ru(": не число"));
                cells.push_back({std::to_string(cells.size()), x, y});
            }
            SetCells("sgPoints", std::move(cells));
        });
        AddRadioGroup("rgMode", "Режим", {"первый", "второй"}, nullptr);
        AddDateEdit("edDate", "Дата", [this] {
            int y = 0, m = 0, d = 0;
            SetText("lbStatus", ParseDateText(Text("edDate"), y, m, d) ? "" : Ru("Неверная дата"));
        });
        TFileRequest request;
        request.Save = true;
        request.Argument = "report";
        AddFileAction("btnSave", "Сохранить...", request,
                      [this](const std::string& path) { WriteFileAtomically(path, GridText("sgPoints")); });
        AddStatus("lbStatus");
    }
};

const TPageInfo kInfo{"tsProbe", "tsProbe", "Проба", 1, "probe", "пробная страница", "", nullptr};

struct TRun {
    int Status = 0;
    std::string Out, Err;
};

TRun RunProbe(const std::vector<std::string>& args) {
    TProbePage page;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    TRun run;
    run.Status = cli::RunPageArgs(kInfo, page, args);
    run.Out = testing::internal::GetCapturedStdout();
    run.Err = testing::internal::GetCapturedStderr();
    return run;
}

class CliRun : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zc_cli_run_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(CliRun, GridsFileActionsRadioGroupsAndDates) {
    {
        std::ofstream points(Path("points.txt"));
        points << "1 2\n3,5 4\n";
    }
    const TRun run = RunProbe(
        {"sgPoints=@" + Path("points.txt"), "rgMode=1", "edDate=31.04.2008", "report=" + Path("out.txt")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "sgPoints=1\t2\\n3,5\t4\n"
                       "rgMode=второй\n"
                       "edDate=31.04.2008\n"
                       "lbStatus=Неверная дата\n");
    const auto saved = ReadWholeFile(Path("out.txt"), 1000);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, "1\t2\\n3,5\t4");
}

// A load or a save that fails ends the run there with status 1: its message is printed with the fields,
// and what came after it is not done, so that no complaint of its own can hide the failure.
TEST_F(CliRun, AFailedLoadOrSaveEndsTheRunWithStatusOne) {
    {
        std::ofstream bad(Path("bad.txt"));
        bad << "1 2\n3 x\n";
    }
    const TRun load = RunProbe({"sgPoints=@" + Path("bad.txt"), "rgMode=1", "report=" + Path("out.txt")});
    EXPECT_EQ(load.Status, 1);
    EXPECT_EQ(load.Out, "sgPoints=\n"
                        "rgMode=\n" // not chosen: the run ended before

                        "edDate=\n"
                        "lbStatus=\n"
                        "message=строка 2: не число\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));

    const TRun save = RunProbe({"report=" + Path("no-such-folder/out.txt"), "rgMode=1"});
    EXPECT_EQ(save.Status, 1);
    EXPECT_NE(save.Out.find("rgMode=\n"), std::string::npos) << save.Out;
    EXPECT_NE(save.Out.find("message="), std::string::npos) << save.Out;
    EXPECT_EQ(save.Err, "");
}

// A spreadsheet holds 65 536 rows: a table of more samples than fit under its two title rows is not
// saved, and the run says so with status 1.
TEST_F(CliRun, ASpreadsheetTooLongForItsFormatIsAFailedSave) {
    std::string lines = "header\n";
    for (int i = 0; i < 65535; ++i) lines += "1\n";
    {
        std::ofstream samples(Path("many.csv"), std::ios::binary);
        samples << lines;
    }
    TSolCsvPage page;
    testing::internal::CaptureStdout();
    const int status = cli::RunPageArgs(*FindTool("samples"), page,
                                        {"DBGridEh1=@" + Path("many.csv"), "xls=" + Path("many.xls")});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("message=Ячейка вне листа Excel"), std::string::npos)
        << out.substr(out.size() > 300 ? out.size() - 300 : 0);
    EXPECT_FALSE(std::filesystem::exists(Path("many.xls")));
}

// Each wrong form is a usage error that names the argument, before the page sees anything.
TEST_F(CliRun, WrongFormsAreUsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* told;
    } cases[] = {
        {{"sgPoints=1 2"}, "таблица загружается из файла: sgPoints"},
        {{"sgPoints=@-"}, "таблица загружается из файла: sgPoints"},
        {{"report="}, "не указан файл: report"},
        {{"rgMode=x"}, "неверный номер элемента списка rgMode"},
        {{"rgMode=2"}, "неверный номер элемента списка rgMode"},
        {{"press=btnSave"}, "нет такой кнопки: btnSave"},
        {{"lbStatus=x"}, "поле не для ввода: lbStatus"},
    };
    for (const auto& c : cases) {
        const TRun run = RunProbe(c.args);
        EXPECT_EQ(run.Status, 2) << c.args[0];
        EXPECT_NE(run.Err.find(c.told), std::string::npos) << c.args[0] << ": " << run.Err;
        EXPECT_EQ(run.Out, "") << c.args[0];
    }
    // A grid file that cannot be found stops the run before the page sees anything, as for an edit.
    TProbePage page;
    EXPECT_THROW(cli::RunPageArgs(kInfo, page, {"rgMode=1", "sgPoints=@" + Path("none.txt")}), EZeltaError);
    EXPECT_EQ(page.ItemIndex("rgMode"), -1);
}

TEST_F(CliRun, ToolHelpListsEveryKind) {
    const TRun run = RunProbe({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "probe: пробная страница\n"
                       "  sgPoints      grid    input   Точки\n"
                       "  rgMode        radio   input   Режим\n"
                       "                                  0 первый\n"
                       "                                  1 второй\n"
                       "  edDate        date    input   Дата\n"
                       "  btnSave       file    other   Сохранить...; report=ФАЙЛ\n"
                       "  lbStatus      label   status\n");
}

// report=FILE writes the report the water page's button writes, byte for byte, and opens nothing.
TEST_F(CliRun, WaterReportAsTheButtonWritesIt) {
    const auto source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" /
                        "pack" / "vd.rtf";
    std::ifstream in(source, std::ios::binary);
    const std::string templ((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(templ.empty()) << source;
    {
        std::ofstream pack(Path("z_calc.dat"), std::ios::binary);
        pack << BuildPack({{"vd.rtf", templ}});
    }
    const std::vector<std::string> entries = {"sv_k2_1=1840", "sv_a1_1=12760,5", "sv_a4_2=26", "sv_a2_1=427"};

    TWaterModelPage byButton;
    byButton.SetPackPath(Path("z_calc.dat"));
    for (const std::string& entry : entries) {
        const std::size_t eq = entry.find('=');
        byButton.Enter(entry.substr(0, eq), entry.substr(eq + 1));
    }
    int opened = 0;
    byButton.SetReportOpener([&opened](const std::string&) { ++opened; });
    byButton.SetFileAsker(
        [this](const TFileRequest&) { return std::optional<std::string>(Path("button.rtf")); });
    byButton.ClickFileAction(watermodel::kExport);
    EXPECT_EQ(opened, 1);

    TWaterModelPage byRun;
    byRun.SetPackPath(Path("z_calc.dat"));
    std::vector<std::string> args = entries;
    args.push_back("report=" + Path("run.rtf"));
    testing::internal::CaptureStdout();
    const int status = cli::RunPageArgs(*FindTool("water"), byRun, args);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.find("message="), std::string::npos) << out;
    const auto button = ReadWholeFile(Path("button.rtf"), 1 << 20);
    const auto run = ReadWholeFile(Path("run.rtf"), 1 << 20);
    ASSERT_TRUE(button && run);
    EXPECT_EQ(*run, *button);
    EXPECT_NE(run->find("\\fs20 1840,00\\cell"), std::string::npos);
}

} // namespace
} // namespace zc
