// The calculator page kept between runs: the session file round trip, damaged files set aside, the
// formula set's name, modified mark and recent list, the background writer, and kills during writing.
#include "calc/CalcSession.h"
#include "TestFiles.h"
#include "calc/CalcPage.h"
#include "common/BackgroundWriter.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zc {
namespace {

using test::ReadFile;
using test::TTempDir;
using test::WriteFile;
namespace fs = std::filesystem;

struct CalcSessionTest : ::testing::Test {
    TTempDir dir;
    TScopedDecimalSeparator sep{','};
    TCalcPage page{dir.File("z_calc.fns")};

    // A page as a user leaves it: a document with awkward lines, typed inputs, units, descriptions.
    void Fill() {
        page.Lines = {Ru("// расчёт трубы"),
                      "  d := 530 - 2*s =",
                      "F := PI*(d/1000)^2/4 = / m2  ",
                      "'quoted'",
                      "// \"dq\"",
                      "// [formula]",
                      "x := q*2 \\",
                      "  + 1 ="};
        page.BaseIndex = 2;
        page.AngleIndex = 0;
        page.EditorChanged();
        page.InputValueTyped("s", "7,5");
        page.InputValueTyped("q", "0,1");
        page.MeasureTyped("s", Ru("мм"));
        page.SetDescription("d", Ru("внутренний диаметр, мм"));
        page.FileName = "/home/инженер/Расчёты/труба 1.zcf"; // a path is UTF-8, as the system has it
        page.Modified = true;
    }
};

TEST_F(CalcSessionTest, EverythingComesBackOnAFreshPage) {
    Fill();
    const std::string bytes = page.SessionBytes(2, 7);
    const TCalcSessionResult parsed = ParseCalcSession(bytes);
    ASSERT_TRUE(parsed.Session) << parsed.ErrorText;
    EXPECT_EQ(parsed.Session->CaretLine, 2);
    EXPECT_EQ(parsed.Session->CaretColumn, 7);

    TCalcPage again{dir.File("z_calc.fns")};
    const TCalcPass pass = again.RestoreSession(*parsed.Session);
    EXPECT_EQ(again.Lines, page.Lines);
    EXPECT_EQ(again.AngleIndex, 0);
    EXPECT_EQ(again.BaseIndex, 2);
    EXPECT_EQ(again.FileName, "/home/инженер/Расчёты/труба 1.zcf");
    EXPECT_TRUE(again.Modified);
    EXPECT_EQ(pass.ResultText, page.Last().ResultText);
    EXPECT_EQ(again.Lines[1], "  d := 530 - 2*s =515 ");
    EXPECT_EQ(pass.ErrorText, "");
    EXPECT_EQ(again.InputValues.FindOther("s")->Measure, Ru("мм"));
    EXPECT_EQ(again.InputValues.FindOther("d")->Description, Ru("внутренний диаметр, мм"));
    EXPECT_DOUBLE_EQ(again.InputValues.Find("q")->Value.AsExtended(), 0.1);

    // Lines that look like the file's own sections stay lines.
    page.Lines = {"[vars]", "x=[end]", "[end]"};
    const TCalcSessionResult sections = ParseCalcSession(page.SessionBytes(0, 0));
    ASSERT_TRUE(sections.Session);
    EXPECT_EQ(sections.Session->Set.Lines, page.Lines);

    // A document in another base and never saved: no file name, not modified.
    page.BaseIndex = 3;
    page.FileName.clear();
    page.Modified = false;
    const TCalcSessionResult hex = ParseCalcSession(page.SessionBytes(0, 0));
    ASSERT_TRUE(hex.Session);
    EXPECT_EQ(hex.Session->BaseIndex, 3);
    EXPECT_TRUE(hex.Session->FileName.empty());
    EXPECT_FALSE(hex.Session->Modified);
}

TEST_F(CalcSessionTest, NoCutOfTheFileIsTakenForAWholeOne) {
    Fill();
    const std::string bytes = page.SessionBytes(1, 1);
    ASSERT_TRUE(ParseCalcSession(bytes).Session);
    // Every cut that loses a byte of the content is refused (only line-end bytes may go).
    const std::size_t whole = bytes.find_last_not_of("\r\n") + 1;
    for (std::size_t n = 0; n < whole; ++n)
        EXPECT_FALSE(ParseCalcSession(std::string_view(bytes).substr(0, n)).Session) << "cut at " << n;
}

TEST_F(CalcSessionTest, DamagedFileIsSetAsideAndReported) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"random bytes", std::string("\x01\xff\x00zz\r\n", 6)},
        {"no session section", "[formula]\r\nCount=1\r\n1=a\r\n[end]\r\n"},
        {"bad line count", "[session]\r\nBase=2\r\n[formula]\r\nCount=-4\r\n[end]\r\n"},
        {"value not a number", "[session]\r\nBase=2\r\n[vars]\r\nq=abc\r\n[end]\r\n"},
        {"cut short", "[session]\r\nBase=2\r\n[formula]\r\nCount=3\r\n1=a\r\n"},
        {"cut after a line that ends like the mark",
         "[session]\r\nBase=2\r\n[formula]\r\nCount=3\r\n1=[end]\r\n"},
    };
    const std::string path = dir.File("z_calc.ses");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, c.bytes);
        const TCalcSessionLoad load = LoadCalcSession(path);
        EXPECT_FALSE(load.Session);
        EXPECT_NE(load.Problem.find(Ru("не удалось прочитать")), std::string::npos)
            << Cp1251ToUtf8(load.Problem);
        EXPECT_NE(load.Problem.find("z_calc.ses.bak"), std::string::npos);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(ReadFile(path + ".bak"), c.bytes);
    }
    // A damaged file that cannot be put aside (a folder holds the backup's name) stays where it is and
    // says it will not be written over.
    fs::remove(path + ".bak");
    fs::create_directories(path + ".bak/x");
    WriteFile(path, "garbage");
    const TCalcSessionLoad stuck = LoadCalcSession(path);
    EXPECT_TRUE(stuck.Stuck);
    EXPECT_EQ(ReadFile(path), "garbage");
    EXPECT_NE(stuck.Problem.find(Ru("не сохраняется")), std::string::npos);
    fs::remove_all(path + ".bak");
    fs::remove(path);
    // A folder in the file's place cannot be read: reported, never a reason to stop.
    fs::create_directory(path);
    EXPECT_FALSE(LoadCalcSession(path).Problem.empty());
    fs::remove(path);
    // No file: the first start, nothing to report.
    fs::remove(path + ".bak");
    const TCalcSessionLoad none = LoadCalcSession(path);
    EXPECT_FALSE(none.Session);
    EXPECT_TRUE(none.Problem.empty());
}

TEST_F(CalcSessionTest, ValuesAtTheEndsOfTheRangeComeBack) {
    page.Lines = {"y := a + b ="};
    page.EditorChanged();
    EXPECT_FALSE(page.InputValueTyped("a", "1e400")); // no double: refused, kept as 0
    EXPECT_EQ(page.InputValues.Find("a")->Value.AsExtended(), 0);
    EXPECT_TRUE(page.InputValueTyped("b", "-1.7976931348623157e308"));
    const TCalcSessionResult back = ParseCalcSession(page.SessionBytes(0, 0));
    ASSERT_TRUE(back.Session) << Cp1251ToUtf8(back.ErrorText);
    TCalcPage again{dir.File("z_calc.fns")};
    again.RestoreSession(*back.Session);
    EXPECT_EQ(again.InputValues.Find("b")->Value.AsExtended(), -std::numeric_limits<double>::max());
}

TEST_F(CalcSessionTest, OutOfRangeSettingsKeepTheStartValues) {
    const TCalcSessionResult r = ParseCalcSession(
        "[session]\r\nCaret=x,3\r\nBase=9\r\nAngle=-1\r\nModified=yes\r\n[formula]\r\nCount=0\r\n[end]\r\n");
    ASSERT_TRUE(r.Session);
    EXPECT_EQ(r.Session->CaretLine, 0);
    EXPECT_EQ(r.Session->BaseIndex, 2);
    EXPECT_EQ(r.Session->AngleIndex, 1);
    EXPECT_FALSE(r.Session->Modified);
}

TEST_F(CalcSessionTest, FormulaSetNameModifiedMarkAndRecentList) {
    page.Lines = {"a := 2", "b := a*3 ="};
    page.EditorChanged();
    EXPECT_TRUE(page.Modified);
    const std::string first = dir.File("первый.zcf");
    page.SaveFormulaSet(first);
    EXPECT_EQ(page.FileName, first);
    EXPECT_FALSE(page.Modified);
    ASSERT_TRUE(fs::exists(fs::u8path(first))); // the name as the user gave it, not re-encoded

    page.MeasureTyped("a", "kg");
    EXPECT_TRUE(page.Modified);
    page.LoadFormulaSet(first);
    EXPECT_FALSE(page.Modified);

    // Newest first, each file once, eight at most.
    for (int i = 0; i < 9; ++i) page.SaveFormulaSet(dir.File("set" + std::to_string(i) + ".zcf"));
    page.LoadFormulaSet(dir.File("set3.zcf"));
    ASSERT_EQ(page.RecentFiles.size(), 8u);
    EXPECT_EQ(page.RecentFiles[0], dir.File("set3.zcf"));
    EXPECT_EQ(page.RecentFiles[1], dir.File("set8.zcf"));
    EXPECT_EQ(std::count(page.RecentFiles.begin(), page.RecentFiles.end(), dir.File("set3.zcf")), 1);

    // Kept in the options; a file gone from the disk leaves the list when it fails to load.
    TZeltaCalcOptions options;
    page.SaveOptions(options);
    TCalcPage other{dir.File("z_calc.fns")};
    other.ApplyOptions(options);
    EXPECT_EQ(other.RecentFiles, page.RecentFiles);
    fs::remove(dir.File("set8.zcf"));
    EXPECT_FALSE(other.LoadFormulaSet(dir.File("set8.zcf")).empty());
    EXPECT_EQ(other.RecentFiles.size(), 7u);
    other.SaveOptions(options);
    EXPECT_EQ(options.Get("Calc_RecentSet8"), "");
    TCalcPage third{dir.File("z_calc.fns")};
    third.ApplyOptions(options);
    EXPECT_EQ(third.RecentFiles, other.RecentFiles);

    // Keeping the document between runs is on unless switched off.
    EXPECT_TRUE(third.KeepSession);
    options.Set("Calc_KeepDocument", "false");
    third.ApplyOptions(options);
    EXPECT_FALSE(third.KeepSession);
}

TEST(BackgroundWriterTest, NewestBytesWinAndFailuresAreCounted) {
    TTempDir dir;
    {
        TBackgroundWriter writer(dir.File("f"));
        for (int i = 0; i < 200; ++i) writer.Post("version " + std::to_string(i));
        EXPECT_EQ(writer.Flush(), "");
        EXPECT_EQ(ReadFile(dir.File("f")), "version 199");
        writer.Post("at the end");
    } // the destructor writes what is pending
    EXPECT_EQ(ReadFile(dir.File("f")), "at the end");

    TBackgroundWriter nowhere(dir.File("no/such/folder/f"));
    nowhere.Post("x");
    EXPECT_NE(nowhere.Flush(), "");
    EXPECT_EQ(nowhere.Failures(), 1);
}

// A program killed while it writes its session never leaves a file that fails to load.
TEST_F(CalcSessionTest, KilledWhileWritingLeavesALoadableFile) {
    Fill();
    const std::string path = dir.File("z_calc.ses");
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TBackgroundWriter writer(path);
            for (int i = 0;; ++i) {
                page.Lines[0] =
                    "// version " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 4000), 'x');
                writer.Post(page.SessionBytes(i, 0));
                writer.Flush();
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 1500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (!fs::exists(path)) continue; // killed before its first write
        const TCalcSessionLoad load = LoadCalcSession(path);
        ASSERT_TRUE(load.Session) << "round " << round << ": " << Cp1251ToUtf8(load.Problem);
        EXPECT_TRUE(load.Session->Set.Lines[0].starts_with("// version "));
    }
}

} // namespace
} // namespace zc
