// The calculator page without its window: the pass after each change, the variable panel's rows,
// typed inputs, marks, the editing commands, the function library's edits, formula sets and options.
#include "calc/CalcPage.h"
#include "TestFiles.h"
#include "calc/CalcEditing.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using test::ReadFile;
using test::TTempDir;
using test::WriteFile;
using V = std::vector<std::string>;

V Ru1251(std::initializer_list<const char*> lines) {
    V out;
    for (const char* l : lines) out.push_back(Ru(l));
    return out;
}

struct CalcPageTest : ::testing::Test {
    TTempDir dir;
    TCalcPage page{dir.File("z_calc.fns")};
    TScopedDecimalSeparator sep{','};

    TCalcPass Type(std::initializer_list<const char*> lines) {
        page.Lines = Ru1251(lines);
        return page.EditorChanged();
    }
    // Returns null when no panel row has that name. The match is exact, so "X" would not find row
    // "x".
    const TCalcVarRow* Row(std::string_view name) const {
        for (const TCalcVarRow& r : page.Rows())
            if (r.Name == name) return &r;
        return nullptr;
    }
};

// "a;=1.5" becomes "a:=1,5": the ";" in front of "=" turns into ":" and the point becomes the ','
// separator. "b := a*2 =" gets its value written after the "=" as "3 " (1,5*2 = 3, then a space).
// The third line is left as typed, so ChangedLines lists only the first two. The pass result is
// the last line's string, given without its quotes and flagged as a string.
TEST_F(CalcPageTest, EveryChangeNormalisesAndCalculates) {
    TCalcPass pass = Type({"a;=1.5", "b := a*2 =", "'x.y' // 1.5"});
    EXPECT_EQ(page.Lines[0], "a:=1,5");
    EXPECT_EQ(page.Lines[1], "b := a*2 =3 ");
    EXPECT_EQ(page.Lines[2], "'x.y' // 1.5"); // a point in a string or a comment stays
    EXPECT_EQ(pass.ChangedLines, (std::vector<int>{0, 1}));
    EXPECT_EQ(pass.ResultText, "x.y");
    EXPECT_TRUE(pass.ResultIsString);
    EXPECT_TRUE(pass.ErrorText.empty());
    EXPECT_TRUE(page.PanelVisible());
}

// With BaseIndex 3 the sum is hexadecimal: 0FF+1 = 255+1 = 256, which is written as 100. The
// leading 0 makes FF a number; EngineTest shows that a bare FF is a variable.
TEST_F(CalcPageTest, BaseAndAngleGroups) {
    page.BaseIndex = 3;
    TCalcPass pass = Type({"0FF+1 ="});
    EXPECT_EQ(page.Lines[0], "0FF+1 =100 ");
    EXPECT_EQ(pass.ResultText, "100");
    // BaseIndex 2 returns to decimal. The page's angle indices do not follow the engine's
    // AngleUnit numbers: on the page, index 0 gives SIN(30) = 0,5 and index 2 gives SIN(100) = 1,
    // while in EngineTest unit 0 is grads and unit 2 is degrees.
    page.BaseIndex = 2;
    page.AngleIndex = 0; // "Градусы"
    pass = Type({"SIN(30) ="});
    EXPECT_EQ(pass.ResultText, "0,5");
    page.AngleIndex = 2; // "Рады": a right angle is 100 grads
    pass = Type({"SIN(100) ="});
    EXPECT_EQ(pass.ResultText, "1");
}

// An unclosed bracket on the second line fails the parse. It sets ParseFailed and an error, leaves
// no result and hides the panel. ErrorLine counts from 1, so the second line is 2.
TEST_F(CalcPageTest, ParseErrorHidesThePanelAndEvaluationErrorKeepsIt) {
    TCalcPass pass = Type({"a := 2", "b := (a"});
    EXPECT_TRUE(pass.ParseFailed);
    EXPECT_FALSE(pass.ErrorText.empty());
    EXPECT_EQ(page.ErrorLine, 2);
    EXPECT_FALSE(page.PanelVisible());
    EXPECT_TRUE(pass.ResultText.empty());

    pass = Type({"a := 2", "b := a/0 ="});
    EXPECT_FALSE(pass.ParseFailed);
    EXPECT_NE(pass.ErrorText.find(Ru("(Строка 2)")), std::string::npos) << Cp1251ToUtf8(pass.ErrorText);
    EXPECT_EQ(page.ErrorLine, 2);
    EXPECT_TRUE(pass.ResultText.empty());
    EXPECT_TRUE(page.PanelVisible());
}

// The measure and description are stored for x before any formula names it, and the x row built
// later picks them up. The panel lists the assigned names (b, y) and the input x together. Each
// caption is the name followed by " = ". x has no value yet, so it shows "0", and y = 0*2 = 0.
TEST_F(CalcPageTest, PanelRowsInputsAndOutputs) {
    page.InputValues.FindOrAddOther("x").Measure = Ru("м");
    page.InputValues.FindOrAddOther("x").Description = Ru("длина");
    Type({"y := x*2 =", "b := 1"});
    ASSERT_EQ(page.Rows().size(), 3u); // b, x, y in name order
    EXPECT_EQ(page.Rows()[0].Name, "b");
    EXPECT_EQ(page.Rows()[1].Caption, "x = ");
    EXPECT_EQ(Row("x")->ValueText, "0");
    EXPECT_EQ(Row("x")->Measure, Ru("м"));
    EXPECT_EQ(Row("x")->Description, Ru("длина"));
    EXPECT_FALSE(Row("x")->Assigned);
    EXPECT_TRUE(Row("y")->Assigned);
    EXPECT_EQ(Row("y")->ValueText, "0");

    TCalcPass pass;
    // A leading space and a point are both accepted in a typed value. The call returns true and
    // recomputes, so x = 2,5 gives y = 5 in the first line.
    EXPECT_TRUE(page.InputValueTyped("x", " 2.5", &pass));
    EXPECT_EQ(page.Lines[0], "y := x*2 =5 ");
    EXPECT_EQ(Row("y")->ValueText, "5");
    EXPECT_EQ(pass.ResultText, "1"); // the last line with a value

    // Letters count as 0 and the edit is marked.
    EXPECT_FALSE(page.InputValueTyped("x", "abc"));
    EXPECT_EQ(page.Lines[0], "y := x*2 =0 ");
    EXPECT_EQ(Row("x")->ValueText, "abc"); // what was typed stays in the edit

    // A rebuild shows the stored value; without intermediate variables only the inputs are listed.
    page.InputValueTyped("x", "7,25");
    // The value stored earlier is 7,25. With intermediate variables hidden, Recompute keeps only
    // the input row, shows that value and writes y = 7,25*2 = 14,5 with the comma separator.
    page.ShowIntermediate = false;
    page.Recompute();
    ASSERT_EQ(page.Rows().size(), 1u);
    EXPECT_EQ(page.Rows()[0].ValueText, "7,25");
    EXPECT_EQ(page.Lines[0], "y := x*2 =14,5 ");
}

// MarkVariable takes a row's caption ("a = "), not the bare name. The first four marks fill slots
// 1 to 4 in order. A fifth mark takes slot 1 back, so a loses its colour. Marking a name that is
// already marked clears its mark, and its slot reads 0 again.
TEST_F(CalcPageTest, MarksFillFourSlotsThenReplaceTheFirst) {
    Type({"s := a+b+c+d+e"});
    for (const char* name : {"a", "b", "c", "d"}) EXPECT_FALSE(page.MarkVariable(std::string(name) + " = ").Replaced);
    EXPECT_EQ(Row("d")->MarkSlot, 4);
    const TSynMarkChange fifth = page.MarkVariable("e = ");
    EXPECT_TRUE(fifth.Replaced);
    EXPECT_EQ(fifth.Slot, 1);
    EXPECT_EQ(Row("e")->MarkSlot, 1);
    EXPECT_EQ(Row("a")->MarkSlot, 0); // the rebuilt panel no longer colours a
    const TSynMarkChange again = page.MarkVariable("e = ");
    EXPECT_FALSE(again.Marked);
    EXPECT_EQ(Row("e")->MarkSlot, 0);
}

// The column is 0-based. Splitting "abc+def" at column 3 leaves "abc" with a "\" added on the
// first line and puts "+def" on a new line after it. A split on the backslash itself is refused,
// and so is one at column 4 of the 4-character "+def".
TEST(CalcEditingTest, SplitLine) {
    V lines{"abc+def", "x"};
    EXPECT_TRUE(SplitCalcLine(lines, 0, 3));
    EXPECT_EQ(lines, (V{"abc\\", "+def", "x"}));
    EXPECT_FALSE(SplitCalcLine(lines, 0, 3)); // on the "\"
    EXPECT_FALSE(SplitCalcLine(lines, 1, 4)); // past the end
    EXPECT_TRUE(SplitCalcLine(lines, 2, 0));  // at column 1 the whole line moves down
    EXPECT_EQ(lines, (V{"abc\\", "+def", "\\", "x"}));
}

// The fragment is 14 characters, so the line is 30*14 = 420 characters. Each piece may exceed
// AutoSplitWidth only by its trailing "\". Dropping those backslashes and joining the pieces must
// give the original line back exactly.
TEST(CalcEditingTest, AutoSplitKeepsNamesAndNumbersWhole) {
    std::string line;
    for (int i = 0; i < 30; ++i) line += "alpha1+2,5E-3*";
    const V parts = AutoSplitLine(line);
    ASSERT_GT(parts.size(), 1u);
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_LE(parts[i].size(), AutoSplitWidth + 1);
        if (i + 1 < parts.size()) {
            ASSERT_EQ(parts[i].back(), '\\');
            joined += parts[i].substr(0, parts[i].size() - 1);
        } else {
            joined += parts[i];
        }
        // Every piece starts where a name, number or sign starts.
        const char first = parts[i][0];
        // The fragment's tokens start with 'a', '+', '2' or '*'. The ',', 'E' and '-' inside
        // 2,5E-3 are part of the number, so no piece may begin with them.
        EXPECT_TRUE(first == 'a' || first == '+' || first == '2' || first == '*') << parts[i];
    }
    EXPECT_EQ(joined, line);
    // A piece longer than a line starts after a line holding only "\".
    EXPECT_EQ(AutoSplitLine(std::string(100, 'x')), (V{"\\", std::string(100, 'x')}));
    // An empty line gives no pieces at all, not one empty piece.
    EXPECT_TRUE(AutoSplitLine("").empty());

    // A comment is never cut into formula text: it stays whole on the first line, behind the "\".
    const std::string withComment = line + "1 = // " + std::string(120, 'c') + " 'q'";
    // The formula is closed by "1 =" and followed by a 120-character comment that holds a quote.
    // The quote must stay part of the comment on the first line. No later piece may hold "//".
    const V split = AutoSplitLine(withComment);
    ASSERT_GT(split.size(), 1u);
    EXPECT_EQ(split[0].substr(split[0].find("\\ //")), "\\ // " + std::string(120, 'c') + " 'q'");
    for (std::size_t i = 1; i < split.size(); ++i) EXPECT_EQ(split[i].find("//"), std::string::npos);
    // The split document calculates as the line did.
    TZtCalculator engine;
    TZtMultiCalc multi(engine);
    TZtVarList inputs;
    engine.Variables.FindOrAdd("alpha1");
    V one{"alpha1 := 2", withComment};
    V many{"alpha1 := 2"};
    for (const std::string& l : AutoSplitLine(withComment)) many.push_back(l);
    const TZtCalcOutcome a = multi.Recompute(one, inputs);
    const TZtCalcOutcome b = multi.Recompute(many, inputs);
    EXPECT_EQ(a.ErrorText, "");
    EXPECT_EQ(b.ErrorText, "");
    EXPECT_FALSE(a.ResultText.empty());
    EXPECT_EQ(b.ResultText, a.ResultText);
}

// The second argument is the character that decimal separators turn into, so both "1.5" and "2,25"
// come out with ';'. Spaces between digits go away, and so does the space between a name and a
// digit. A space in front of a word such as a unit stays. Trailing spaces are trimmed and leading
// spaces are kept.
TEST(CalcEditingTest, PasteNormalisation) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1 000 000", "1000000"},
        {"x 2", "x2"},
        {"5 мм", "5 мм"},
        {"a = 1.5 + 2,25", "a = 1;5 + 2;25"},
        {"(1+2)*3", "(1+2)*3"},
        {"12  ", "12"},
        {"  7", "  7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp1251ToUtf8(NormalizePastedText(Ru(c.in), ';')), c.out) << c.in;
}

TEST(CalcEditingTest, FunctionNameChecks) {
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Требуется ввести имя функции"},
        {"my f", "Имя функции не может содержать пробелы"},
        {"1f", "Имя функции должно начинаться с буквы или знака подчеркивания"},
        {"f-2", "Имя функции не может содержать символ -"},
        {"_f2", ""},
        {"площадь", ""},
    };
    // An empty message means the name is valid. Underscores and Cyrillic letters (converted by Ru)
    // count as allowed first characters.
    for (const Case& c : cases) EXPECT_EQ(Cp1251ToUtf8(CheckFunctionName(Ru(c.name))), c.message) << c.name;
}

TEST(CalcEditingTest, FunctionInfoAndCall) {
    TZtFuncInfo f;
    f.Kind = 1;
    f.Name = "F";
    f.Params = {"$S", "X"};
    f.Description = Ru("описание");
    // Each run holds its text, a colour and three flags. The flags set apart the leading kind run,
    // the name run and the description run. The "$" of parameter "$S" is dropped from its run,
    // which gets a colour of its own, while X keeps colour 0. Parameters are separated by ';'.
    const std::vector<TFuncInfoRun> runs = FunctionInfoRuns(f);
    const std::vector<TFuncInfoRun> expected = {
        {Ru("число "), 0xFF0000, false, true, false}, {"F", 0x008000, true, false, false},
        {"(", 0xFF0000, false, false, false},         {"S", 0x0000FF, false, false, false},
        {";", 0xFF0000, false, false, false},         {"X", 0, false, false, false},
        {")", 0xFF0000, false, false, false},         {Ru("описание"), 0, false, false, true},
    };
    EXPECT_EQ(runs, expected);
    std::size_t caret = 0;
    // The call text keeps the "$". The caret lands at 2, just after "F(", on the first parameter.
    EXPECT_EQ(FunctionCallText(f, &caret), "F($S;X)");
    EXPECT_EQ(caret, 2u);
    f.Params.clear();
    EXPECT_EQ(FunctionCallText(f, &caret), "F"); // complete at its name
    EXPECT_EQ(caret, 1u);
}

TEST_F(CalcPageTest, FunctionsSavedEditedDeleted) {
    Type({"x*2", "+k"});
    // VariableNames lists the document's variables in name order.
    EXPECT_EQ(page.VariableNames(), (V{"k", "x"}));
    // SaveFunction joins the document's lines with a space, so the body is "x*2 +k". Its
    // parameters are x then k.
    const TZtFuncInfo& f = page.SaveFunction("dbl", {"x", "k"}, Ru("удвоение"));
    EXPECT_EQ(f.Body, "x*2 +k");
    // Read as the page reads the document: continuations joined, results behind "=" left out.
    page.Lines = Ru1251({"IF(x=1;2;3)*k + \\", "  x =17 / м", "k*2 = 4 // удвоение"});
    // A trailing "\" joins a line to the next: "... + " plus "  x" gives three spaces. The "=" in
    // "x =17 / м" starts a written result, so that result and its unit are dropped. The same goes
    // for "= 4", while the comment after it is kept. The "=" inside the IF brackets is a
    // comparison and stays.
    EXPECT_EQ(page.DocumentBody(), Ru("IF(x=1;2;3)*k +   x k*2 // удвоение"));
    page.Lines = Ru1251({"x*2", "+k"});
    Type({"DBL(3;1) ="});
    // With x = 3 and k = 1, DBL gives 3*2+1 = 7. The name was saved as "dbl" and is called as
    // "DBL".
    EXPECT_EQ(page.Lines[0], "DBL(3;1) =7 ");

    // The file holds the function; a fresh page reads it back.
    TCalcPage other(dir.File("z_calc.fns"));
    // A second page with the same library file reads the saved function back, with its
    // description.
    EXPECT_EQ(other.LoadLibrary().Loaded, 1);
    ASSERT_NE(other.Engine.Functions.FindUser("dbl"), nullptr);
    EXPECT_EQ(other.Engine.Functions.FindUser("dbl")->Description, Ru("удвоение"));

    // Editing loads the body as a single line and records the stored name, lower case. The
    // built-in SIN can be neither edited nor deleted. After the delete, a fresh page loads no
    // functions from the file.
    EXPECT_TRUE(page.EditFunction("DBL"));
    EXPECT_EQ(page.Lines, (V{"x*2 +k"}));
    EXPECT_EQ(page.EditedName, "dbl");
    EXPECT_FALSE(page.EditFunction("SIN"));
    EXPECT_FALSE(page.DeleteFunction("SIN"));
    EXPECT_TRUE(page.DeleteFunction("dbl"));
    TCalcPage empty(dir.File("z_calc.fns"));
    EXPECT_EQ(empty.LoadLibrary().Loaded, 0);
}

TEST_F(CalcPageTest, FormulaSetRoundTripAndRefusal) {
    Type({"s := a*b =", "", "// площадь"});
    page.InputValueTyped("a", "2,5");
    page.InputValueTyped("b", "4");
    page.InputValues.FindOrAddOther("a").Measure = Ru("м");
    const std::string path = dir.File("set.zcf");
    page.SaveFormulaSet(path);

    TCalcPage loaded(dir.File("other.fns"));
    // The set is loaded into a page with a different library file. It brings back the lines with
    // the written result (2,5*4 = 10) and the measure of a. An empty string means the load
    // succeeded.
    EXPECT_EQ(loaded.LoadFormulaSet(path), "");
    EXPECT_EQ(loaded.Lines, (V{"s := a*b =10 ", "", Ru("// площадь")}));
    EXPECT_EQ(loaded.InputValues.FindOther("a")->Measure, Ru("м"));

    // A set with a bad value changes nothing on the page.
    WriteFile(dir.File("bad.zcf"), "[formula]\r\nCount=1\r\n1=q\r\n[vars]\r\nq=abc\r\n");
    // The file uses the set's layout: a [formula] section with Count and numbered lines, then
    // [vars] with name=value. The value "abc" is not a number, so the load reports an error. The
    // page keeps its lines and a stays 2,5.
    EXPECT_NE(loaded.LoadFormulaSet(dir.File("bad.zcf")), "");
    EXPECT_EQ(loaded.Lines[0], "s := a*b =10 ");
    EXPECT_EQ(loaded.InputValues.Find("a")->Value.Number, 2.5);
}

TEST_F(CalcPageTest, OptionsReadAndWritten) {
    TZeltaCalcOptions options;
    options.Set("Calc_ViewGutter", "False"); // only "false" is false
    options.Set("Calc_ViewMainVars", "false");
    options.Set("UnCompW", "900"); // ignored without Compact
    // The options are applied before any Compact key exists. "False" with a capital letter still
    // counts as true. UnCompW is stored but not applied, and CompactKnown stays false.
    page.ApplyOptions(options);
    EXPECT_TRUE(page.ViewGutter);
    EXPECT_FALSE(page.ShowIntermediate);
    EXPECT_FALSE(page.CompactKnown);
    EXPECT_EQ(page.UnCompW, 0);

    options.Set("Compact", "true");
    options.Set("UnCompH", "700");
    // Once Compact is present, the UnCompW given earlier is applied too.
    page.ApplyOptions(options);
    EXPECT_TRUE(page.CompactKnown);
    EXPECT_TRUE(page.Compact);
    EXPECT_EQ(page.UnCompW, 900);
    EXPECT_EQ(page.UnCompH, 700);

    TZeltaCalcOptions saved;
    // Saving writes the booleans in lower case.
    page.SaveOptions(saved);
    EXPECT_EQ(saved.Find("Calc_ViewMainVars")->Value, "false");
    EXPECT_EQ(saved.Find("Calc_ViewGutter")->Value, "true");
    EXPECT_EQ(saved.Find("Compact")->Value, "true");
    EXPECT_EQ(saved.Find("UnCompH")->Value, "700");
}

} // namespace
} // namespace zc
