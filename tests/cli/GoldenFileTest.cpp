// The golden file format and its runner: every byte of an input or an expectation survives a write and a
// read, an update touches nothing but the expectations that changed, and a wrong case fails by name.
#include "GoldenFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zc::golden {
namespace {

using namespace std::string_literals;
using test::ReadFile;
using test::TTempDir;
using test::WriteFile;

// Every line gets a '\n', so a file built with this always ends in a newline, whatever the bytes.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A one-case file whose standard output is the given bytes.
std::string CaseWithOutput(const std::string& bytes) {
    // With empty bytes the stdout: header has no lines under it, which parses as empty output.
    return "=== c\n$ zcalc eval\nstdout:\n" + Join(RenderBlock(bytes));
}

struct TBytesCase {
    std::string bytes;
    std::vector<std::string> shown; // empty: only the round trip is checked
};

// Each byte string must render as the given lines where they are given, and a file holding it must
// parse back to exactly those bytes. The strings cover trailing blanks and bars that need a
// closing bar, a missing final newline, CR, a byte-order mark, bytes that are not UTF-8, NUL, and
// text that looks like a marker.
TEST(GoldenFile, EveryByteSurvivesAWriteAndARead) {
    const TBytesCase cases[] = {
        {"", {}},
        {"\n", {"|"}},
        {"\n\n", {"|", "|"}},
        {"x := 2 // длина\n", {"| x := 2 // длина"}},
        {"x*3 =6 \n", {"| x*3 =6 |"}}, // a result is followed by a blank
        {"a\tb\t\n", {"| a\tb\t|"}},
        {"   \n", {"|    |"}},
        {"ends in a bar|\n", {"| ends in a bar||"}},
        {"|\n", {"| ||"}},
        {"no newline", {"| no newline", "\\ no newline at end"}},
        {"a\nb", {"| a", "| b", "\\ no newline at end"}},
        {"x := 2\r\n", {"~ x := 2\\r"}},
        {"\xEF\xBB\xBFx\r\n", {"~ \\xEF\\xBB\\xBFx\\r"}},                       // byte-order mark
        {"\xE4\xEB\xE8\xED\xE0 \xEC\n", {"~ \\xE4\\xEB\\xE8\\xED\\xE0 \\xEC"}}, // code page 1251
        {"\\ no newline at end\n", {"| \\ no newline at end"}},
        {"~ a\\tb\r\n", {"~ ~ a\\\\tb\\r"}},
        {"| x\n", {"| | x"}},
        {"a\0b\n"s, {"~ a\\x00b"}},
        {"\x7F\x01\x1B[0m\n", {}},
        {"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xD0\n", {}}, // overlong, surrogate, too large, cut short
        {"µm 😀 中文\n", {"| µm 😀 中文"}},
        {"\r \n", {"~ \\r |"}},
        {"mixed\nlines\r\nend ", {}},
    };
    for (const TBytesCase& c : cases) {
        // Prints the bytes of the case being checked, so a failure says which one it was.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        if (!c.shown.empty()) {
            EXPECT_EQ(RenderBlock(c.bytes), c.shown);
        }
        const std::vector<TCase> parsed = ParseGolden(CaseWithOutput(c.bytes));
        // An ASSERT failure inside the loop ends the whole test, not just this case.
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_EQ(parsed[0].expected.out, c.bytes);
    }
}

TEST(GoldenFile, ReadsCasesWithTheirArgumentsAndBlocks) {
    // The blocks of the first case come as status, stderr and then stdin, away from the usual
    // order, and a comment sits inside the case; the second case has extra blanks and a tab around
    // its words.
    const std::vector<TCase> cases =
        ParseGolden("# comment\n"
                    "\n"
                    "=== first\n"
                    "# why this case\n"
                    "$ zcalc run batch 'a b' \"c \\\" d\" e\\ f '' 'it'\"'\"'s' @GOLDEN@/x\n"
                    "status: 2\n"
                    "stderr:\n"
                    "| bad\n"
                    "stdin:\n"
                    "| 1\n"
                    "=== second\n"
                    "$   zcalc\tdict   k  \n");
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].name, "first");
    // The header is the third line of the text, counted from 1.
    EXPECT_EQ(cases[0].line, 3);
    // These cover the quoting rules: 'a b' is one word, the escaped quote inside "...", a
    // backslash before a blank, an empty '', the joined 'it'"'"'s, and @GOLDEN@ left as written.
    EXPECT_EQ(cases[0].args,
              (std::vector<std::string>{"run", "batch", "a b", "c \" d", "e f", "", "it's", "@GOLDEN@/x"}));
    EXPECT_EQ(cases[0].input, "1\n");
    EXPECT_EQ(cases[0].expected, (TOutcome{"", "bad\n", 2}));
    EXPECT_EQ(cases[1].args, (std::vector<std::string>{"dict", "k"}));
    // A case with no blocks expects empty output and error and status 0.
    EXPECT_EQ(cases[1].expected, TOutcome{});
}

// Each text must throw EGoldenFormat with a message that contains the given words, line number
// first.
TEST(GoldenFile, AMistakeInTheFileIsToldWithItsLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"=== a\n$ zcalc eval\r\n", "line 2: the line ends in CR"},
        {"$ zcalc eval\n", "line 1: a case starts with"},
        {"=== a b\n", "line 1: a case name"},
        {"=== a\n$ zcalc x\n=== a\n$ zcalc y\n", "line 3: a second case named a"},
        {"=== a\nstdout:\n", "line 1: case a has no \"$ zcalc"},
        {"=== a\n$ zcalc x\n=== b\n", "line 3: case b has no"},
        {"=== a\n$ zcalc x\n$ zcalc y\n", "line 3: a second \"$ zcalc\""},
        {"=== a\n$ calc x\n", "line 2: the command is"},
        {"=== a\n$ zcalc 'x\n", "line 2: a quote ' is not closed"},
        {"=== a\n$ zcalc x\n| text\n", "line 3: a content line outside"},
        {"=== a\n$ zcalc x\nstdout: text\n", "line 3: the block's lines go below"},
        {"=== a\n$ zcalc x\nstdout:\n|text\n", "line 4: a space comes after '|'"},
        {"=== a\n$ zcalc x\nstdout:\n~ a\\q\n", "line 4: unknown escape"},
        {"=== a\n$ zcalc x\nstdout:\n~ a\\x4\n", "line 4: unknown escape"},
        {"=== a\n$ zcalc x\nstdout:\n\\ no newline at end\n",
         "line 4: \"\\ no newline at end\" follows no line"},
        {"=== a\n$ zcalc x\nstdout:\n| a\n\\ no newline at end\n| b\n", "line 6: nothing may follow"},
        {"=== a\n$ zcalc x\nstdout:\n| a\n\\ no newline\n", "line 5: the only line starting with '\\'"},
        {"=== a\n$ zcalc x\nstdout:\n| a\nstdout:\n", "line 5: a second stdout:"},
        {"=== a\n$ zcalc x\nstatus: 256\n", "line 3: the status is a number"},
        {"=== a\n$ zcalc x\nstatus: -1\n", "line 3: the status is a number"},
        {"=== a\n$ zcalc x\nexit: 1\n", "line 3: not a comment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A throw of any other type would leave the loop and fail the test too.
        try {
            ParseGolden(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EGoldenFormat& e) {
            // A substring match, so a message may carry more than the words checked.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(GoldenFile, AnUpdateRewritesOnlyTheExpectationsThatChanged) {
    // "kept" already matches; "changed" has comments and blocks out of the usual order; "grows"
    // has only its command.
    const std::string text = "# top comment\n"
                             "\n"
                             "=== kept\n"
                             "$ zcalc dict k\n"
                             "stdout:\n"
                             "| same\n"
                             "status: 0\n"
                             "\n"
                             "=== changed\n"
                             "# the case's own comment\n"
                             "$ zcalc eval\n"
                             "stdin:\n"
                             "~ 1 =\\r\n"
                             "status: 1\n"
                             "stdout:\n"
                             "| old\n"
                             "# trailing comment\n"
                             "\n"
                             "=== grows\n"
                             "$ zcalc eval\n"
                             "\n"
                             "# end\n";
    // An outcome equal to what the file expects yields the text byte for byte, status: 0 line
    // included.
    EXPECT_EQ(UpdateGolden(text, {{"kept", {"same\n", "", 0}}}), text);
    // For "changed", stdout changes and the status drops to 0; "grows" gains stdout without a
    // final newline, stderr and a status.
    const std::string updated = UpdateGolden(
        text, {{"kept", {"same\n", "", 0}}, {"changed", {"new \n", "", 0}}, {"grows", {"out", "err\n", 3}}});
    // status: 1 is removed rather than rewritten, "new " gets a closing bar, and the new blocks of
    // "grows" go straight after its command, in the usual order and ahead of the blank line.
    EXPECT_EQ(updated, "# top comment\n"
                       "\n"
                       "=== kept\n"
                       "$ zcalc dict k\n"
                       "stdout:\n"
                       "| same\n"
                       "status: 0\n"
                       "\n"
                       "=== changed\n"
                       "# the case's own comment\n"
                       "$ zcalc eval\n"
                       "stdin:\n"
                       "~ 1 =\\r\n"
                       "stdout:\n"
                       "| new |\n"
                       "# trailing comment\n"
                       "\n"
                       "=== grows\n"
                       "$ zcalc eval\n"
                       "stdout:\n"
                       "| out\n"
                       "\\ no newline at end\n"
                       "stderr:\n"
                       "| err\n"
                       "status: 3\n"
                       "\n"
                       "# end\n");
    // Parsing the result again shows the escaped CR of the input and the new expectations read
    // back whole.
    const std::vector<TCase> cases = ParseGolden(updated);
    EXPECT_EQ(cases[1].input, "1 =\r\n");
    EXPECT_EQ(cases[1].expected, (TOutcome{"new \n", "", 0}));
    EXPECT_EQ(cases[2].expected, (TOutcome{"out", "err\n", 3}));
}

// The runner as ctest runs it, on a file of its own.
class GoldenRunner : public testing::Test {
protected:
    // Whoever runs the suite may have asked for expectations to be rewritten; these cases check the runs.
    GoldenRunner() { ::unsetenv("ZC_GOLDEN_UPDATE"); }

    // The runner and zcalc paths come from the ZC_GOLDEN_RUNNER and ZC_ZCALC macros; options are
    // pasted in unquoted so they may be several words, and 2>&1 puts the runner's errors into
    // output as well. Returns the exit code, or -1 if the shell cannot start or is ended by a
    // signal.
    int Run(const std::string& options, std::string& output) {
        const std::string command =
            "'" ZC_GOLDEN_RUNNER "' --zcalc '" ZC_ZCALC "' " + options + " '" + file_ + "' 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return -1;
        output.clear();
        char buf[4096];
        // The pipe is read to its end before pclose waits, so the runner never blocks on a full
        // pipe.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
        const int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // dir_ is declared before file_, so it is built first, as file_'s initializer needs it.
    TTempDir dir_;
    std::string file_ = dir_.File("cases.golden");
};

TEST_F(GoldenRunner, AWrongCaseFailsByNameAndAnUpdateMendsIt) {
    // "right" must pass; "wrong" expects 3 where the test expects zcalc to give 2; "missing"
    // expects an error text and status 0.
    const std::string text = "# Cases for the runner.\n"
                             "\n"
                             "=== right\n"
                             "$ zcalc eval --sep .\n"
                             "stdin:\n"
                             "| 2+3 =\n"
                             "stdout:\n"
                             "| 2+3 =5 |\n"
                             "\n"
                             "=== wrong\n"
                             "$ zcalc eval --sep .\n"
                             "stdin:\n"
                             "| a := 1\n"
                             "| 2*a =\n"
                             "stdout:\n"
                             "| a := 1\n"
                             "| 2*a =3 |\n"
                             "\n"
                             "=== missing\n"
                             "# the message names the file as @GOLDEN@, wherever the folder is\n"
                             "$ zcalc set @GOLDEN@/none.zcf\n"
                             "stderr:\n"
                             "| something else\n";
    WriteFile(file_, text);
    std::string output;
    // Exit status 1 means some case failed while the file itself was read.
    EXPECT_EQ(Run("", output), 1);
    EXPECT_EQ(output.find("FAIL right"), std::string::npos) << output;
    EXPECT_NE(output.find(file_ + ":10: FAIL wrong\n"), std::string::npos) << output;
    // Diff lines are indented four: two blanks mark context, '-' expected, '+' got.
    EXPECT_NE(output.find("      | a := 1\n    - | 2*a =3 |\n    + | 2*a =2 |\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find(file_ + ":19: FAIL missing\n"), std::string::npos) << output;
    EXPECT_NE(output.find("exit status: expected 0, got 1"), std::string::npos) << output;
    EXPECT_NE(output.find("2 of 3 cases failed"), std::string::npos) << output;

    // --case runs one case by name; a name no case has exits with 2, and runs without --update
    // leave the file as it was.
    EXPECT_EQ(Run("--case right", output), 0) << output;
    EXPECT_EQ(Run("--case wrong", output), 1) << output;
    EXPECT_EQ(Run("--case nosuch", output), 2) << output;
    EXPECT_EQ(ReadFile(file_), text);

    // With --update the differing cases are written, not counted as failures, so the run exits 0.
    EXPECT_EQ(Run("--update", output), 0) << output;
    const std::string updated = ReadFile(file_);
    // Everything before the first changed line must be kept byte for byte.
    EXPECT_EQ(updated.substr(0, updated.find("| 2*a =")), text.substr(0, text.find("| 2*a =")));
    EXPECT_NE(updated.find("| 2*a =2 |\n"), std::string::npos) << updated;
    // The command keeps @GOLDEN@, and the new status line follows it directly.
    EXPECT_NE(updated.find(" @GOLDEN@/none.zcf\nstatus: 1\n"), std::string::npos) << updated;
    // The runner maps the case's folder back to @GOLDEN@, so the temporary folder's path never
    // enters the file.
    EXPECT_EQ(updated.find(dir_.Path().string()), std::string::npos) << updated;
    // After the update, the same file must pass.
    EXPECT_EQ(Run("", output), 0) << output;
}

// A file that cannot be parsed must make the runner exit 2 rather than report zero cases as a
// pass.
TEST_F(GoldenRunner, AFileItCannotReadIsAnErrorNotAPass) {
    WriteFile(file_, "=== a\nstdout:\n| x\n");
    std::string output;
    EXPECT_EQ(Run("", output), 2);
    // The parse message is prefixed with the file's path before its "line N: " part.
    EXPECT_NE(output.find(file_ + ": line 1: case a has no"), std::string::npos) << output;
}

} // namespace
} // namespace zc::golden
